/*
 * Turns a row's raw bytes into a text column of UTF-8 and splits such a column back into
 * characters. layoutRow reads the file's bytes through the derived codec's decode(), while
 * characters() and unicode() work on the column, which is UTF-8 whatever the file's encoding, and
 * so call decodeUtf8 directly. Rows have to be laid out in order, as one row's spill is the next
 * one's carry.
 */
#include "text/UnicodeColumnCodec.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>

namespace text {

void UnicodeColumnCodec::layoutRow(const std::uint8_t* data, std::int64_t i, std::int64_t count, int carry,
                                   RowLayout& row) const
{
    const int cells = static_cast<int>(std::min<std::int64_t>(16, count - i));
    char* const text = reinterpret_cast<char*>(row.text);
    char* o = text;
    int columns = 0;
    std::uint32_t starts = 0;
    std::uint32_t follows = 0;
    int p = std::min(carry, cells);
    std::memset(o, '.', static_cast<std::size_t>(p));
    o += p;
    columns += p;
    int end = p; // the first byte after what has been read
    while (p < cells) {
        // Given all the data left, not just the row's cells, so a character can be read across the
        // row's end.
        const Decoded d = decode(data + i + p, count - i - p);
        if (d.length == 0) {
            // A two-byte unit that is no character at p = 15 gives end = 17: one dot here, and a
            // spill of 1 that dots its other byte in the next row.
            end = p + static_cast<int>(std::min<std::int64_t>(unit(), count - i - p));
            for (; p < std::min(end, cells); ++p) {
                *o++ = '.';
                ++columns;
            }
            p = end;
            continue;
        }
        end = p + d.length;
        if (d.length > 1) {
            starts |= 1u << p;
            for (int k = p + 1; k < std::min(end, cells); ++k)
                follows |= 1u << k;
        }
        // Printable ASCII, the common case, needs no table.
        const int span = d.cp >= 0x20 && d.cp < 0x7F ? 1 : cellsOf(d.cp);
        if (span == 0) {
            *o++ = '.';
            ++columns;
        } else {
            o = putUtf8(d.cp, o);
            columns += span;
        }
        p = end;
    }
    row.cells = cells;
    row.starts = starts;
    row.follows = follows;
    // A three-byte character at p = 15 ends at 18 and spills 2; a row that stops short of 16 cells
    // spills 0.
    row.spill = std::max(0, end - 16);
    row.textLength = static_cast<int>(o - text);
    row.textCells = columns;
}

char* UnicodeColumnCodec::rowUtf8(const RowLayout& row, char* out) const
{
    std::memcpy(out, row.text, static_cast<std::size_t>(row.textLength));
    return out + row.textLength;
}

void UnicodeColumnCodec::characters(std::string_view text, std::vector<TextChar>& out) const
{
    out.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int64_t>(text.size());
    int column = 0;
    for (std::int64_t k = 0; k < n;) {
        const Decoded d = decodeUtf8(bytes + k, n - k);
        // An invalid byte still moves on by one, or the loop would not end.
        const int length = std::max(d.length, 1);
        const int span = d.length > 0 && cellsOf(d.cp) == 2 ? 2 : 1;
        out.push_back({static_cast<int>(k), length, column, span});
        column += span;
        k += length;
    }
}

std::string UnicodeColumnCodec::unicode(std::string_view character) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
    const auto n = static_cast<std::int64_t>(character.size());
    if (n > 0 && decodeUtf8(bytes, n).length == n)
        return std::string(character);
    return std::string(kReplacement);
}

} // namespace text
