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
/// per blank row), optionally decoded to UTF-8 (Utf8) and coloured (Colour).
///
/// Colours follow the window: row addresses blue; a hex cell by its byte's
/// class (NUL gray, CR and LF magenta, other control bytes red) except where
/// a comparison page is given: there each cell that both pages hold is red
/// when the two bytes differ and plain when they are equal, as the window's
/// comparison redraws them.
///
/// The caller guarantees room for kMaxBytes at the start of a page.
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
    void rowStart(std::int64_t address)
    {
        if constexpr (Colour)
            setColour(kBlue);
        *out_++ = ' ';
        writeAddress(static_cast<std::uint64_t>(address));
        *out_++ = ':';
        // Without colours every row's text column starts 50 bytes on: write
        // it in place. Colours shift it, so it waits in a scratch line.
        text_ = Colour ? scratch_ : out_ + 50;
        textLen_ = 0;
        rawLen_ = 0;
        refused_ = false;
    }
    void cell(int, std::uint8_t b, dump::Colour colour)
    {
        if constexpr (Colour)
            setColour(cellSgr(colour));
        // Four bytes copied, three kept: the next write covers the fourth.
        std::memcpy(out_, detail::kCells[b], 4);
        out_ += 3;
        if constexpr (Colour)
            ++cellIndex_;
    }
    void text(std::uint8_t b)
    {
        if constexpr (Utf8) {
            raw_[rawLen_++] = b;
            const Utf8Table::Unit& u = table_->single(b);
            // A refused byte that can start no pair is simply U+FFFD.
            put(u.length != 0 || table_->startsPairs(b) ? u : Utf8Table::replacement());
        } else {
            text_[textLen_++] = static_cast<char>(b);
        }
    }
    void text(std::uint8_t lead, std::uint8_t trail)
    {
        if constexpr (Utf8) {
            raw_[rawLen_++] = lead;
            raw_[rawLen_++] = trail;
            const Utf8Table::Unit& u = table_->pair(lead, trail);
            if (u.length != 0 || table_->single(lead).length != 0) {
                put(u);
            } else {
                // A refused pair is U+FFFD for the lead byte, then the trail
                // byte afresh; alone it stays alone unless it can start a
                // pair with what follows (then put() gives up on the row).
                put(Utf8Table::replacement());
                const Utf8Table::Unit& t = table_->single(trail);
                put(t.length != 0 || table_->startsPairs(trail) ? t : Utf8Table::replacement());
            }
        } else {
            text_[textLen_++] = static_cast<char>(lead);
            text_[textLen_++] = static_cast<char>(trail);
        }
    }
    void fullRowEnd()
    {
        plain();
        out_[0] = ' ';
        out_[1] = ' ';
        out_ += 2;
        endLine(0);
    }
    void partialRowEnd(int n)
    {
        plain();
        out_ = spaces(out_, static_cast<std::size_t>((16 - n) * 3 + 2));
        endLine(18);
    }
    void blankRows(int count)
    {
        for (int r = 0; r < count; ++r) {
            *out_++ = '\r';
            *out_++ = '\n';
        }
    }

    /// Bytes one page may take at most, whatever its content and style:
    /// 18 lines of address (up to 17), 16 cells with a colour switch each,
    /// gap and padding (up to 50), 17 text bytes as UTF-8, 18 spaces, CR LF.
    static constexpr std::size_t kMaxBytes =
        18 * (2 + 17 + 16 * (3 + 5) + 50 + 17 * Utf8Table::kMaxGrowth + 18 + 2 + 2 * 5);

private:
    // ANSI SGR sequences; index 0 is the terminal's own colour.
    enum Sgr : std::uint8_t { kPlain, kBlue, kRed, kGray, kMagenta };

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
        static constexpr const char* kText[] = {"\x1b[0m", "\x1b[34m", "\x1b[31m", "\x1b[90m", "\x1b[35m"};
        if (sgr == current_)
            return;
        const std::size_t n = std::strlen(kText[sgr]);
        std::memcpy(out_, kText[sgr], n);
        out_ += n;
        current_ = sgr;
    }
    void plain()
    {
        if constexpr (Colour)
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

    /// Each character of the text column decoded as the walk hands it over.
    void put(const Utf8Table::Unit& u)
    {
        // Four bytes copied, length kept: the next write covers the rest.
        std::memcpy(text_ + textLen_, u.bytes, 4);
        textLen_ += u.length;
        refused_ |= u.length == 0;
    }

    /// The text column (out_ is where it belongs), trailing spaces, CR LF.
    void endLine(std::size_t trailingSpaces)
    {
        if (Utf8 && refused_) {
            // A byte the converter refuses becomes U+FFFD and the next byte
            // starts afresh, which may regroup what follows: decode the
            // column's bytes as a whole instead.
            out_ = table_->decode(raw_, static_cast<std::size_t>(rawLen_), out_);
        } else {
            if (Colour)
                std::memcpy(out_, text_, static_cast<std::size_t>(textLen_));
            out_ += textLen_;
        }
        out_ = spaces(out_, trailingSpaces);
        out_[0] = '\r';
        out_[1] = '\n';
        out_ += 2;
    }

    char* out_;
    const Utf8Table* table_;
    char* text_ = nullptr;
    int textLen_ = 0;
    std::uint8_t raw_[18] = {}; ///< the column's CP932 bytes, when decoding
    int rawLen_ = 0;
    bool refused_ = false;
    const std::uint8_t* self_ = nullptr;
    const std::uint8_t* other_ = nullptr;
    std::int64_t common_ = 0;
    std::int64_t cellIndex_ = 0;
    Sgr current_ = kPlain;
    char scratch_[17 * Utf8Table::kMaxGrowth + 4] = {};
};

} // namespace cli
