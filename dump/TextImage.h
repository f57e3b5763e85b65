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

    void row(std::int64_t address, const std::uint8_t* bytes, const RowLayout& row)
    {
        appendAddress(out_, address);
        for (int k = 0; k < row.cells; ++k) {
            const char* h = platform::byteHex(bytes[k]);
            const char piece[3] = {' ', h[0], h[1]};
            out_.append(piece, 3);
        }
        // A partial row is padded so its text column lines up.
        out_.append(static_cast<std::size_t>((16 - row.cells) * 3 + 2), ' ');
        out_.append(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
        if (!row.full())
            out_.append(18, ' ');
        out_.append("\r\n", 2);
    }
    void blankRows(int count)
    {
        for (int r = 0; r < count; ++r)
            out_.append("\r\n", 2);
    }

    /// A row's label: a space, the address in at least seven upper-case hex
    /// digits, a colon.
    static void appendAddress(std::string& out, std::int64_t address)
    {
        char buf[16];
        int n = 0;
        auto v = static_cast<std::uint64_t>(address);
        do {
            buf[n++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v != 0);
        out.push_back(' ');
        for (int pad = n; pad < 7; ++pad)
            out.push_back('0');
        while (n > 0)
            out.push_back(buf[--n]);
        out.push_back(':');
    }

private:
    std::string& out_;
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
