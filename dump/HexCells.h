#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <cstring>

namespace dump::hex {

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

/// The two hex digits of a byte.
inline const char* digitPair(std::uint8_t b) { return kCells[b] + 1; }

/// " XY" for each of n bytes at o: four bytes copied per cell, three kept,
/// the next covers the fourth (so one byte past the cells is written).
inline char* cellsByTable(char* o, const std::uint8_t* bytes, int n)
{
    for (int k = 0; k < n; ++k)
        std::memcpy(o + 3 * k, kCells[bytes[k]], 4);
    return o + 3 * n;
}

/// Writes a row's label at o (room for 18 bytes): a space, the address in
/// at least seven upper-case hex digits (more when it needs them), a colon.
inline char* writeLabel(char* o, std::uint64_t v)
{
    auto pairOf = [](std::uint64_t byte) { return digitPair(static_cast<std::uint8_t>(byte)); };
    if (v < (std::uint64_t{1} << 28)) {
        // Eight digits, the first always 0: the space goes over it.
        for (int k = 0; k < 4; ++k)
            std::memcpy(o + 2 * k, pairOf(v >> (24 - 8 * k)), 2);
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
        std::memcpy(p, pairOf(v), 2);
        v >>= 8;
    }
    if (p != o)
        *--p = pairOf(v)[1];
    o[digits] = ':';
    return o + digits + 1;
}

} // namespace dump::hex
