#pragma once

// --- Project ---------------------------------------------------------------
#include "text/CodePoint.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

/// The rules every codec but Shift_JIS shares; a codec adds only how one
/// character is decoded. Decoding runs through the page from its first
/// byte:
///  - a character that starts in a row is shown whole in that row, even
///    when its later bytes lie in the next row (the text column may then
///    run past the row's cells); the next row shows those bytes as ".";
///  - a byte that starts no valid character shows as "." and the next
///    byte is read afresh, so an invalid sequence never swallows the byte
///    after it (an encoding of two-byte units moves on by a unit, one "."
///    per byte);
///  - a control character shows as ".", and so does one without a width
///    of its own (see cellsOf);
///  - a character too long for the data left is no character.
/// The text column is the characters' UTF-8: a wide character takes two
/// cells of the text grid, every other one cell.
class UnicodeColumnCodec : public TextCodec {
public:
    void layoutRow(const std::uint8_t* data, std::int64_t i, std::int64_t count, int carry,
                   RowLayout& row) const override;
    char* rowUtf8(const RowLayout& row, char* out) const override;
    void characters(std::string_view text, std::vector<TextChar>& out) const override;
    std::string unicode(std::string_view character) const override;
    bool columnIsUtf8() const override { return true; }

    /// The bytes the encoding moves by after bytes that make no character.
    virtual int unit() const { return 1; }
};

} // namespace text
