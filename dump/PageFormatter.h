#pragma once

#include "dump/ByteClass.h"
#include "dump/HexCells.h"
#include "text/RowLayout.h"
#include "text/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace dump {

/// The heading over an exported or printed page (77 bytes, ending in two spaces).
extern const char* const kExportHeading;
/// The rule under it: 76 hyphens and a space.
extern const char* const kExportRule;

/// What stands over a page's text image on the clipboard and in a printed
/// page: the path, an empty line, the heading and the rule, every line
/// ended by CR LF. path is native bytes; its line is UTF-8 with every
/// character of the name (see platform::pathDisplayText), which code page
/// 932 need not hold. The other lines are ASCII.
std::string exportHead(const std::string& path);

/// A page as plain text for the clipboard: the export's head, then the
/// page's text image.
inline std::string exportText(const std::string& path, const std::string& textImage)
{
    return exportHead(path) + textImage;
}

/// The one writer of a page's text: a page walk's sink that writes the
/// lines straight into an output buffer (row address, hex cells, two
/// spaces, text column; a partial row padded to line up; an empty line per
/// blank row). Plain, it is the text image that the panel keeps and the
/// clipboard exports (TextImage); printed pages may have the text column
/// as UTF-8 (Utf8) and the cells coloured (Colour).
///
/// Colours follow the window: row addresses blue; a hex cell by its byte's
/// class (NUL gray, CR and LF magenta, other control bytes red) except where
/// a comparison page is given: there each cell that both pages hold is red
/// when the two bytes differ and plain when they are equal, as the window's
/// comparison redraws them.
///
/// A row is written through a local cursor with fixed-size copies from
/// tables; a copy may run a few bytes past the row's end, into room the
/// next write covers. The caller guarantees room for kMaxBytes at the start
/// of a page. Codec decides the text column (a TextCodec, or a final codec
/// class whose calls then inline).
template <class Codec, bool Utf8, bool Colour>
class PageFormatter {
public:
    PageFormatter(char* out, const Codec& codec) : out_(out), codec_(codec) {}

    /// Compare against the other file's page when colouring: common is the
    /// number of bytes both pages hold.
    void compareWith(const std::uint8_t* self, const std::uint8_t* other, std::int64_t common)
    {
        self_ = self;
        other_ = other;
        common_ = common;
    }

    char* end() const { return out_; }

    // --- dump::walkPage's sink ------------------------------------------
    void row(std::int64_t address, const std::uint8_t* bytes, const text::RowLayout& row)
    {
        char* o = out_;
        if constexpr (Colour)
            o = setColour(o, kBlue);
        o = hex::writeLabel(o, static_cast<std::uint64_t>(address));
        o = row.full() ? fullRow(o, bytes, row) : partialRow(o, bytes, row);
        o[0] = '\r';
        o[1] = '\n';
        out_ = o + 2;
        rowIndex_ += 16;
    }
    void blankRows(int count)
    {
        char* o = out_;
        for (int r = 0; r < count; ++r) {
            o[0] = '\r';
            o[1] = '\n';
            o += 2;
        }
        out_ = o;
    }

    /// Slack past a page's end for the fixed-size copies.
    static constexpr std::size_t kSlack = text::TextCodec::kUtf8Slack + 64;
    /// Bytes one line may take at most, whatever its content and style:
    /// address (up to 17), 16 cells with a colour switch each, gap and
    /// padding (up to 50), 17 text bytes as UTF-8, 18 spaces, CR LF.
    static constexpr std::size_t kMaxLineBytes =
        2 + 17 + 16 * (3 + 5) + 50 + text::TextCodec::kMaxRowUtf8 + 18 + 2 + 2 * 5;
    /// Bytes a page of `lines` lines (its rows and the blank rows after
    /// them) may take at most.
    static constexpr std::size_t maxBytes(std::size_t lines) { return lines * kMaxLineBytes + kSlack; }
    /// Bytes a page of sixteen rows may take at most: 18 lines.
    static constexpr std::size_t kMaxBytes = maxBytes(18);

private:
    // ANSI SGR sequences; index 0 is the terminal's own colour.
    enum Sgr : std::uint8_t { kPlain, kBlue, kRed, kGray, kMagenta };

    Sgr cellSgr(std::int64_t k, std::uint8_t b) const
    {
        if (other_ && k < common_)
            return self_[k] != other_[k] ? kRed : kPlain;
        switch (CellColour(b)) {
        case dump::Colour::Gray: return kGray;
        case dump::Colour::Fuchsia: return kMagenta;
        case dump::Colour::Red: return kRed;
        default: return kPlain;
        }
    }
    char* setColour(char* o, Sgr sgr)
    {
        static constexpr const char* kText[] = {"\x1b[0m", "\x1b[34m", "\x1b[31m", "\x1b[90m", "\x1b[35m"};
        if (sgr == current_)
            return o;
        const std::size_t n = std::strlen(kText[sgr]);
        std::memcpy(o, kText[sgr], n);
        current_ = sgr;
        return o + n;
    }

    static char* spaces(char* p, std::size_t n)
    {
        std::memset(p, ' ', n);
        return p + n;
    }

    /// " XY" per cell.
    static char* cells(char* o, const std::uint8_t* bytes, int n) { return hex::cellsByTable(o, bytes, n); }
    char* colouredCells(char* o, const std::uint8_t* bytes, int n)
    {
        for (int k = 0; k < n; ++k) {
            o = setColour(o, cellSgr(rowIndex_ + k, bytes[k]));
            std::memcpy(o, hex::kCells[bytes[k]], 4);
            o += 3;
        }
        return o;
    }

    /// Cells, gap and text column of a row of sixteen cells.
    char* fullRow(char* o, const std::uint8_t* bytes, const text::RowLayout& row)
    {
        o = Colour ? colouredCells(o, bytes, 16) : cells(o, bytes, 16);
        if constexpr (Colour)
            o = setColour(o, kPlain);
        o[0] = ' ';
        o[1] = ' ';
        o += 2;
        return Utf8 ? codec_.rowUtf8(row, o) : copyText(o, row);
    }

    /// Cells, padding and text column of the data's last row, when it holds
    /// fewer than sixteen cells: padded so its text column lines up.
    char* partialRow(char* o, const std::uint8_t* bytes, const text::RowLayout& row)
    {
        o = Colour ? colouredCells(o, bytes, row.cells) : cells(o, bytes, row.cells);
        if constexpr (Colour)
            o = setColour(o, kPlain);
        o = spaces(o, static_cast<std::size_t>((16 - row.cells) * 3 + 2));
        o = Utf8 ? codec_.rowUtf8(row, o) : copyText(o, row);
        return spaces(o, 18);
    }

    static char* copyText(char* o, const text::RowLayout& row)
    {
        std::memcpy(o, row.text, 17);
        // Only a codec that writes its column as UTF-8 needs more.
        if (row.textLength > 17) [[unlikely]]
            std::memcpy(o + 17, row.text + 17, static_cast<std::size_t>(row.textLength - 17));
        return o + row.textLength;
    }

    char* out_;
    const Codec& codec_;
    const std::uint8_t* self_ = nullptr;
    const std::uint8_t* other_ = nullptr;
    std::int64_t common_ = 0;
    std::int64_t rowIndex_ = 0; ///< the page index of the row's first cell
    Sgr current_ = kPlain;
};

} // namespace dump
