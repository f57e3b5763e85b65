#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/Utf8Table.h"
#include "dump/PageWalker.h"
#include "dump/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cli {

namespace detail {

/// " XY" for each byte, padded to four for a fixed-size copy.
struct CellTable {
    char d[256][4];
    constexpr CellTable() : d()
    {
        const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            d[i][0] = ' ';
            d[i][1] = digits[i >> 4];
            d[i][2] = digits[i & 15];
            d[i][3] = ' ';
        }
    }
    constexpr const char* operator[](std::uint8_t b) const { return d[b]; }
};
inline constexpr CellTable kCells{};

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
/// of a page.
template <bool Utf8, bool Colour>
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
        *o++ = ' ';
        o = writeAddress(o, static_cast<std::uint64_t>(address));
        *o++ = ':';
        o = Colour ? colouredCells(o, bytes, row.cells) : cells(o, bytes, row.cells);
        if constexpr (Colour)
            o = setColour(o, kPlain);
        // A partial row is padded so its text column lines up.
        o = spaces(o, static_cast<std::size_t>((16 - row.cells) * 3 + 2));
        o = Utf8 ? utf8Column(o, row) : cp932Column(o, row);
        if (!row.full())
            o = spaces(o, 18);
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
    static constexpr std::size_t kSlack = 32;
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

    /// At least seven upper-case hex digits, more when the address needs them.
    static char* writeAddress(char* o, std::uint64_t v)
    {
        int digits = 7;
        while (digits < 16 && (v >> (4 * digits)) != 0)
            ++digits;
        char* p = o + digits;
        for (int k = digits; k >= 2; k -= 2) {
            p -= 2;
            std::memcpy(p, detail::kCells[static_cast<std::uint8_t>(v)] + 1, 2);
            v >>= 8;
        }
        if (p != o)
            *--p = detail::kCells[static_cast<std::uint8_t>(v)][2];
        return o + digits;
    }

    /// " XY" per cell: four bytes copied, three kept, the next covers the fourth.
    static char* cells(char* o, const std::uint8_t* bytes, int n)
    {
        if (n == 16) {
            for (int k = 0; k < 16; ++k)
                std::memcpy(o + 3 * k, detail::kCells[bytes[k]], 4);
            return o + 48;
        }
        for (int k = 0; k < n; ++k)
            std::memcpy(o + 3 * k, detail::kCells[bytes[k]], 4);
        return o + 3 * n;
    }
    char* colouredCells(char* o, const std::uint8_t* bytes, int n)
    {
        for (int k = 0; k < n; ++k) {
            o = setColour(o, cellSgr(rowIndex_ + k, bytes[k]));
            std::memcpy(o, detail::kCells[bytes[k]], 4);
            o += 3;
        }
        return o;
    }

    static char* cp932Column(char* o, const dump::RowLayout& row)
    {
        std::memcpy(o, row.text, 17);
        return o + row.textLength;
    }

    /// The text column decoded one character (or byte) at a time as the
    /// layout groups it, each a fixed-size copy from the table's pieces.
    /// Decoding is in step with the layout up to the first contextual piece
    /// (a refused byte that may pair with what follows); from there on the
    /// rest of the column is decoded byte by byte.
    char* utf8Column(char* o, const dump::RowLayout& row) const
    {
        // Locals, not the row's members: a store through o may alias them.
        const std::uint8_t* t = row.text;
        const std::uint32_t pairs = row.pairs;
        const std::uint32_t trails = row.trails;
        const int length = row.textLength;
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::memcpy(&lo, t, 8);
        std::memcpy(&hi, t + 8, 8);
        if (pairs == 0 && ((lo | hi) & 0x8080808080808080u) == 0 && table_->asciiIsItself()) {
            std::memcpy(o, t, 16);
            return o + length;
        }
        const Utf8Table::Piece* pieces = table_->pieces();
        if (row.full()) {
            // Every cell in turn, choosing by masks rather than branches (a
            // row's pairing is as unpredictable as its bytes): a cell that
            // starts a character takes the pair's piece, a trail cell's
            // piece is copied but not kept.
#pragma GCC unroll 16
            for (int k = 0; k < 16; ++k) {
                const std::size_t alone = Utf8Table::aloneIndex(t[k]);
                const std::size_t pair = Utf8Table::togetherIndex(t[k], t[k + 1]);
                const std::size_t first = std::size_t{0} - ((pairs >> k) & 1u);
                const Utf8Table::Piece& p = pieces[alone ^ ((alone ^ pair) & first)];
                std::memcpy(o, p.bytes, 8);
                const unsigned kept = p.length & (0u - (((trails >> k) & 1u) ^ 1u));
                if (kept & Utf8Table::kContextual) [[unlikely]]
                    return table_->decode(t + k, static_cast<std::size_t>(length - k), o);
                o += kept;
            }
            return o;
        }
        for (int k = 0; k < length;) {
            const bool first = (pairs >> k) & 1u;
            const Utf8Table::Piece& p = first ? table_->together(t[k], t[k + 1]) : table_->alone(t[k]);
            if (p.length & Utf8Table::kContextual)
                return table_->decode(t + k, static_cast<std::size_t>(length - k), o);
            std::memcpy(o, p.bytes, 8);
            o += p.length;
            k += 1 + static_cast<int>(first);
        }
        return o;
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
