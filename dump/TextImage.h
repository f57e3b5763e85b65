#pragma once

#include "dump/PageWalker.h"
#include "platform/HexText.h"

#include <cstdint>
#include <string>

namespace dump {

/// Builds a page's text image: one CR LF line per drawn row, the row address,
/// the hex cells, two spaces and the text column; a partial row is padded so
/// its text column lines up; a blank row is an empty line.
class TextImage {
public:
    explicit TextImage(std::string& out) : out_(out) {}

    void rowStart(std::int64_t address)
    {
        out_.push_back(' ');
        appendAddress(address);
        out_.push_back(':');
        textLen_ = 0;
    }
    void cell(int, std::uint8_t b, Colour)
    {
        const char* h = platform::byteHex(b);
        char piece[3] = {' ', h[0], h[1]};
        out_.append(piece, 3);
    }
    void text(std::uint8_t b) { textCol_[textLen_++] = static_cast<char>(b); }
    void text(std::uint8_t lead, std::uint8_t trail)
    {
        textCol_[textLen_++] = static_cast<char>(lead);
        textCol_[textLen_++] = static_cast<char>(trail);
    }
    void fullRowEnd()
    {
        out_.append("  ", 2);
        out_.append(textCol_, static_cast<std::size_t>(textLen_));
        out_.append("\r\n", 2);
    }
    void partialRowEnd(int n)
    {
        out_.append(static_cast<std::size_t>((16 - n) * 3 + 2), ' ');
        out_.append(textCol_, static_cast<std::size_t>(textLen_));
        out_.append(18, ' ');
        out_.append("\r\n", 2);
    }
    void blankRows(int count)
    {
        for (int r = 0; r < count; ++r)
            out_.append("\r\n", 2);
    }

    /// The bytes of the current row's text column (valid until the next row).
    const char* textColumn() const { return textCol_; }
    int textColumnLength() const { return textLen_; }

private:
    void appendAddress(std::int64_t address)
    {
        char buf[16];
        int n = 0;
        auto v = static_cast<std::uint64_t>(address);
        do {
            buf[n++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v != 0);
        for (int pad = n; pad < 7; ++pad)
            out_.push_back('0');
        while (n > 0)
            out_.push_back(buf[--n]);
    }

    std::string& out_;
    char textCol_[18] = {};
    int textLen_ = 0;
};

/// The text image of count bytes of data read at offset, for a page of
/// pageSize bytes (count may be 0, or -1 for a failed read).
inline std::string pageTextImage(const std::uint8_t* data, std::int64_t count, std::int64_t offset,
                                 std::int32_t pageSize = 256)
{
    std::string out;
    out.reserve(18 * 80);
    TextImage sink(out);
    walkPage(data, count, offset, pageSize, sink);
    return out;
}

} // namespace dump
