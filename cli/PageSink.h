#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/HexCells.h"
#include "cli/Utf8Table.h"
#include "dump/PageWalker.h"
#include "dump/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cli {

namespace detail {

// A pair's second byte is a trail byte, which the piece table holds pairs for.
static_assert(dump::kTrailRanges[0].first >= Utf8Table::kLowestSecond
              && dump::kTrailRanges[1].first >= Utf8Table::kLowestSecond);

} // namespace detail

/// How a printed page is encoded and coloured.
struct PageStyle {
    /// Decode the text column to UTF-8; null keeps the CP932 bytes.
    const Utf8Table* utf8 = nullptr;
    /// Mark the hex cells and row addresses with ANSI colours.
    bool colour = false;
};

/// A page walk's sink that writes the page's text image straight into an
/// output buffer: the same lines as dump::TextImage (row address, hex cells,
/// two spaces, text column; a partial row padded to line up; an empty line
/// per blank row), optionally decoded to UTF-8 (Utf8) and coloured (Colour).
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
/// of a page. Shuffle writes full rows' cells with byte shuffles, which only
/// a processor with SSSE3 can run (hex::shuffleAvailable()).
template <bool Utf8, bool Colour, bool Shuffle = false>
class PageSink {
public:
    PageSink(char* out, const Utf8Table* table) : out_(out), table_(table) {}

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
    void row(std::int64_t address, const std::uint8_t* bytes, const dump::RowLayout& row)
    {
        char* o = out_;
        if constexpr (Colour)
            o = setColour(o, kBlue);
        o = writeLabel(o, static_cast<std::uint64_t>(address));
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

    /// Slack past a page's end for the fixed-size copies, and for a text
    /// column that meets contextual pieces (each moves the cursor on by
    /// kContextual) before it is written again.
    static constexpr std::size_t kSlack = 16 * Utf8Table::kContextual + 64;
    /// Bytes one page may take at most, whatever its content and style:
    /// 18 lines of address (up to 17), 16 cells with a colour switch each,
    /// gap and padding (up to 50), 17 text bytes as UTF-8, 18 spaces, CR LF.
    static constexpr std::size_t kMaxBytes =
        18 * (2 + 17 + 16 * (3 + 5) + 50 + 17 * Utf8Table::kMaxGrowth + 18 + 2 + 2 * 5) + kSlack;

private:
    // ANSI SGR sequences; index 0 is the terminal's own colour.
    enum Sgr : std::uint8_t { kPlain, kBlue, kRed, kGray, kMagenta };

    Sgr cellSgr(std::int64_t k, std::uint8_t b) const
    {
        if (other_ && k < common_)
            return self_[k] != other_[k] ? kRed : kPlain;
        switch (dump::CellColour(b)) {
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

    /// A space, the address in at least seven upper-case hex digits (more
    /// when it needs them), a colon.
    static char* writeLabel(char* o, std::uint64_t v)
    {
        auto digitPair = [](std::uint64_t byte) { return hex::digitPair(static_cast<std::uint8_t>(byte)); };
        if (v < (std::uint64_t{1} << 28)) {
            // Eight digits, the first always 0: the space goes over it.
            for (int k = 0; k < 4; ++k)
                std::memcpy(o + 2 * k, digitPair(v >> (24 - 8 * k)), 2);
            o[0] = ' ';
            o[8] = ':';
            return o + 9;
        }
        int digits = 8;
        while (digits < 16 && (v >> (4 * digits)) != 0)
            ++digits;
        *o++ = ' ';
        char* p = o + digits;
        for (int k = digits; k >= 2; k -= 2) {
            p -= 2;
            std::memcpy(p, digitPair(v), 2);
            v >>= 8;
        }
        if (p != o)
            *--p = digitPair(v)[1];
        o[digits] = ':';
        return o + digits + 1;
    }

    /// " XY" per cell.
    static char* cells(char* o, const std::uint8_t* bytes, int n)
    {
        if (n == 16) {
#if defined(DUOSCOPE_HEX_SHUFFLE)
            if constexpr (Shuffle)
                return hex::sixteenCellsShuffled(o, bytes);
#endif
            return hex::cellsByTable(o, bytes, 16);
        }
        return hex::cellsByTable(o, bytes, n);
    }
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
    char* fullRow(char* o, const std::uint8_t* bytes, const dump::RowLayout& row)
    {
        o = Colour ? colouredCells(o, bytes, 16) : cells(o, bytes, 16);
        if constexpr (Colour)
            o = setColour(o, kPlain);
        o[0] = ' ';
        o[1] = ' ';
        o += 2;
        if constexpr (!Utf8) {
            std::memcpy(o, row.text, 17);
            return o + row.textLength;
        }
        const std::uint8_t* t = row.text;
        if (plainAscii(row)) {
            std::memcpy(o, t, 16);
            return o + 16;
        }
        // Indices made for all cells at once, so nothing below branches on
        // how the row pairs up (as unpredictable as its bytes).
        std::uint16_t index[16];
        Utf8Table::pieceIndices(t, row.pairs, Utf8Table::kAloneSlot, index);
        const Utf8Table::Piece* pieces = table_->pieces();
        char* const start = o;
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k) {
            const Utf8Table::Piece& p = pieces[index[k]];
            // The whole piece copied, its length kept: the next covers the rest.
            std::memcpy(o, &p, sizeof p);
            o += p.length;
        }
        static_assert(17 * Utf8Table::kMaxGrowth < Utf8Table::kContextual);
        if (o - start >= Utf8Table::kContextual) [[unlikely]] {
            // A contextual piece (a refused byte that may pair with what
            // follows) puts decoding out of step with the layout. Up to the
            // first one the pieces stand; from there the column is decoded
            // afresh, finding its own pairs.
            int k = 0;
            for (o = start; pieces[index[k]].length != Utf8Table::kContextual; ++k)
                o = Utf8Table::put(o, pieces[index[k]]);
            return table_->decodeShort(t + k, row.textLength - k, o);
        }
        return o;
    }

    /// Cells, padding and text column of the data's last row, when it holds
    /// fewer than sixteen cells: padded so its text column lines up.
    char* partialRow(char* o, const std::uint8_t* bytes, const dump::RowLayout& row)
    {
        o = Colour ? colouredCells(o, bytes, row.cells) : cells(o, bytes, row.cells);
        if constexpr (Colour)
            o = setColour(o, kPlain);
        o = spaces(o, static_cast<std::size_t>((16 - row.cells) * 3 + 2));
        if constexpr (Utf8) {
            o = plainAscii(row) ? copyText(o, row) : table_->decodeShort(row.text, row.textLength, o);
        } else {
            o = copyText(o, row);
        }
        return spaces(o, 18);
    }

    static char* copyText(char* o, const dump::RowLayout& row)
    {
        std::memcpy(o, row.text, 17);
        return o + row.textLength;
    }

    /// The text column is its own UTF-8: no pairs, every byte below $80.
    bool plainAscii(const dump::RowLayout& row) const
    {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::memcpy(&lo, row.text, 8);
        std::memcpy(&hi, row.text + 8, 8);
        return row.pairs == 0 && ((lo | hi) & 0x8080808080808080u) == 0 && table_->asciiIsItself();
    }

    char* out_;
    const Utf8Table* table_;
    const std::uint8_t* self_ = nullptr;
    const std::uint8_t* other_ = nullptr;
    std::int64_t common_ = 0;
    std::int64_t rowIndex_ = 0; ///< the page index of the row's first cell
    Sgr current_ = kPlain;
};

} // namespace cli
