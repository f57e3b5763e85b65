#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define DUOSCOPE_HEX_SHUFFLE 1
#endif

namespace cli::hex {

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

#if defined(DUOSCOPE_HEX_SHUFFLE)
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

/// Where each of 48 bytes of " XY" cells comes from in the 32 digits of
/// sixteen cells (high, low, high, low, ...), and which bytes are spaces.
struct CellShuffles {
    alignas(16) std::uint8_t from[3][16];
    alignas(16) std::uint8_t digit[3][16]; ///< 0xFF where the byte is a digit, 0 where a space
    constexpr CellShuffles() : from(), digit()
    {
        for (int p = 0; p < 48; ++p) {
            const int part = p % 3; // 0 the space, 1 the high digit, 2 the low digit
            from[p / 16][p % 16] = static_cast<std::uint8_t>(part == 0 ? 0 : 2 * (p / 3) + part - 1);
            digit[p / 16][p % 16] = part == 0 ? 0 : 0xFF;
        }
    }
};
inline constexpr CellShuffles kCellShuffles{};

/// Sixteen " XY" cells, exactly 48 bytes, by byte shuffles. Written with the
/// compiler's vector shuffles, not SSSE3 intrinsics, so it inlines into any
/// caller; in code compiled for SSSE3 (see shuffleAvailable()) each shuffle
/// is one or two instructions, elsewhere it would be slow.
inline char* sixteenCellsShuffled(char* o, const std::uint8_t* bytes)
{
    Bytes16 v;
    std::memcpy(&v, bytes, 16);
    const Bytes16 digits = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    const Bytes16 high = __builtin_shuffle(digits, v >> 4);
    const Bytes16 low = __builtin_shuffle(digits, v & 15);
    const Bytes16 first = __builtin_shuffle(high, low, Bytes16{0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23});
    const Bytes16 second =
        __builtin_shuffle(high, low, Bytes16{8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31});
    const Bytes16 space = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (int w = 0; w < 3; ++w) {
        Bytes16 from;
        Bytes16 digit;
        std::memcpy(&from, kCellShuffles.from[w], 16);
        std::memcpy(&digit, kCellShuffles.digit[w], 16);
        const Bytes16 placed = __builtin_shuffle(first, second, from);
        const Bytes16 cells = (placed & digit) | (space & ~digit);
        std::memcpy(o + 16 * w, &cells, 16);
    }
    return o + 48;
}

/// The processor can run sixteenCellsShuffled().
inline bool shuffleAvailable()
{
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}
#else
inline bool shuffleAvailable() { return false; }
#endif

} // namespace cli::hex
