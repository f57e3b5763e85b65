#pragma once

// --- Project ---------------------------------------------------------------
#include "text/CodePoint.h"
#include "text/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

/// One character of a text in a codec's bytes.
struct TextChar {
    int first = 0;  ///< its first byte in the text
    int length = 1; ///< its bytes
    int column = 0; ///< its first cell, counted from the text's start
    int span = 1;   ///< cells it stands on: 1 narrow, 2 wide
};

/// How the text column reads a file's bytes: which bytes of a row form one
/// character, which show as ".", and the Unicode text of each character.
/// Every character is decoded on its own, so a character without a mapping
/// never takes its neighbours with it.
///
/// A row's text column is written in the codec's column bytes: Shift_JIS
/// keeps the file's own bytes (a byte not shown is "."), followed by the
/// bytes after the row when its last cell starts a character; every other
/// codec writes the characters it decoded as UTF-8. That is the text the
/// page's text image carries and the panel draws. In every codec's column
/// bytes printable ASCII is itself, one narrow character a byte, so the
/// fixed texts drawn beside a text column (captions, addresses, hex cells,
/// spaces) read the same whatever the codec.
class TextCodec {
public:
    /// UTF-8 of U+FFFD, what a character without a mapping shows as.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    /// Most bytes one row's text column takes as UTF-8.
    static constexpr std::size_t kMaxRowUtf8 = 17 * 3;
    /// Bytes a codec may write past the end of a row's UTF-8 (fixed-size copies).
    static constexpr std::size_t kUtf8Slack = 8;

    virtual ~TextCodec() = default;

    /// Lays out the row that starts at data[i] (i < count) of count bytes:
    /// its cells (the rest of the data, at most 16), which of them form
    /// characters, and its text column. carry is the row before's spill: its
    /// last character's bytes that begin this row (0 for a page's first row).
    virtual void layoutRow(const std::uint8_t* data, std::int64_t i, std::int64_t count, int carry,
                           RowLayout& row) const = 0;

    /// Writes the UTF-8 of a laid-out row's text column at out, which has
    /// room for kMaxRowUtf8 + kUtf8Slack bytes; returns the end.
    virtual char* rowUtf8(const RowLayout& row, char* out) const = 0;

    /// Splits text in the codec's column bytes (a text column, or any text
    /// the codec can carry) into characters, each on its own cells.
    virtual void characters(std::string_view text, std::vector<TextChar>& out) const = 0;

    /// The UTF-8 of one character's bytes taken alone; kReplacement when the
    /// codec maps them to nothing.
    virtual std::string unicode(std::string_view character) const = 0;

    /// The character whose bytes begin at p (avail >= 1 bytes readable),
    /// read from there alone: its bytes and code point, a control character
    /// included; length 0 when the bytes there begin no character (an
    /// invalid or unfinished sequence, or bytes the encoding maps to nothing).
    virtual Decoded decode(const std::uint8_t* p, std::int64_t avail) const = 0;

    /// The text column is UTF-8 (true for every codec but Shift_JIS, whose
    /// column keeps the file's bytes).
    virtual bool columnIsUtf8() const { return false; }

    /// A whole text as UTF-8, character by character.
    std::string toUtf8(std::string_view text) const;
};

} // namespace text
