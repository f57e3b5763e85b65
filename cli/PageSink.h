#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/Utf8Table.h"
#include "dump/PageWalker.h"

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
/// per blank row), optionally decoded to UTF-8 and coloured.
///
/// Colours follow the window: row addresses blue; a hex cell by its byte's
/// class (NUL gray, CR and LF magenta, other control bytes red) except where
/// a comparison page is given: there each cell that both pages hold is red
/// when the two bytes differ and plain when they are equal, as the window's
/// comparison redraws them.
///
/// The caller guarantees room for maxBytes() at the start of a page.
class PageSink {
public:
    /// Bytes one page may take at most, whatever its content and style.
    static constexpr std::size_t maxBytes()
    {
        // 18 lines; per line: address (up to 17), 16 cells with a colour
        // switch each, gap, 17 text bytes as UTF-8, padding, CR LF.
        return 18 * (32 + 16 * (3 + kSgrMax) + 2 + 17 * Utf8Table::kMaxGrowth + 48 + 18 + 2 + 2 * kSgrMax);
    }

    PageSink(char* out, PageStyle style) : out_(out), style_(style) {}

    /// Compare against the other file's page (count bytes) when colouring.
    void compareWith(const std::uint8_t* self, const std::uint8_t* other, std::int64_t common)
    {
        self_ = self;
        other_ = other;
        common_ = common;
    }

    char* end() const { return out_; }

    // --- dump::walkPage's sink ------------------------------------------
    void rowStart(std::int64_t address)
    {
        if (style_.colour)
            setColour(kBlue);
        *out_++ = ' ';
        writeAddress(static_cast<std::uint64_t>(address));
        *out_++ = ':';
        textLen_ = 0;
    }
    void cell(int, std::uint8_t b, dump::Colour colour)
    {
        if (style_.colour)
            setColour(cellSgr(colour));
        // Four bytes copied, three kept: the table's fourth is overwritten.
        std::memcpy(out_, detail::kCells[b], 4);
        out_ += 3;
        ++cellIndex_;
    }
    void text(std::uint8_t b) { textCol_[textLen_++] = b; }
    void text(std::uint8_t lead, std::uint8_t trail)
    {
        textCol_[textLen_++] = lead;
        textCol_[textLen_++] = trail;
    }
    void fullRowEnd()
    {
        plain();
        out_ = spaces(out_, 2);
        writeTextColumn();
        *out_++ = '\r';
        *out_++ = '\n';
    }
    void partialRowEnd(int n)
    {
        plain();
        out_ = spaces(out_, static_cast<std::size_t>((16 - n) * 3 + 2));
        writeTextColumn();
        out_ = spaces(out_, 18);
        *out_++ = '\r';
        *out_++ = '\n';
    }
    void blankRows(int count)
    {
        for (int r = 0; r < count; ++r) {
            *out_++ = '\r';
            *out_++ = '\n';
        }
    }

private:
    static constexpr std::size_t kSgrMax = 5; // "\x1b[90m"
    // ANSI SGR sequences; index 0 is the terminal's own colour.
    enum Sgr : std::uint8_t { kPlain, kBlue, kRed, kGray, kMagenta };
    static constexpr const char* kSgrText[] = {"\x1b[0m", "\x1b[34m", "\x1b[31m", "\x1b[90m", "\x1b[35m"};


    Sgr cellSgr(dump::Colour colour) const
    {
        const std::int64_t k = cellIndex_;
        if (other_ && k < common_)
            return self_[k] != other_[k] ? kRed : kPlain;
        switch (colour) {
        case dump::Colour::Gray: return kGray;
        case dump::Colour::Fuchsia: return kMagenta;
        case dump::Colour::Red: return kRed;
        default: return kPlain;
        }
    }
    void setColour(Sgr sgr)
    {
        if (sgr == current_)
            return;
        const char* s = kSgrText[sgr];
        const std::size_t n = std::strlen(s);
        std::memcpy(out_, s, n);
        out_ += n;
        current_ = sgr;
    }
    void plain()
    {
        if (style_.colour)
            setColour(kPlain);
    }

    static char* spaces(char* p, std::size_t n)
    {
        std::memset(p, ' ', n);
        return p + n;
    }

    /// At least seven upper-case hex digits, more when the address needs them.
    void writeAddress(std::uint64_t v)
    {
        int digits = 7;
        while (digits < 16 && (v >> (4 * digits)) != 0)
            ++digits;
        for (int k = digits - 1; k >= 0; --k)
            *out_++ = "0123456789ABCDEF"[(v >> (4 * k)) & 15];
    }

    void writeTextColumn()
    {
        const auto n = static_cast<std::size_t>(textLen_);
        if (style_.utf8) {
            out_ = style_.utf8->decode(textCol_, n, out_);
        } else {
            std::memcpy(out_, textCol_, n);
            out_ += n;
        }
    }

    char* out_;
    PageStyle style_;
    const std::uint8_t* self_ = nullptr;
    const std::uint8_t* other_ = nullptr;
    std::int64_t common_ = 0;
    std::int64_t cellIndex_ = 0;
    Sgr current_ = kPlain;
    std::uint8_t textCol_[18] = {};
    int textLen_ = 0;
};

} // namespace cli
