#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// VCDIFF's integer (RFC 3284 section 2): base 128, most significant digit
/// first, every byte but the last with its top bit set.
inline void putVcdiffInt(std::vector<std::uint8_t>& out, std::uint64_t n)
{
    std::uint8_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
    } while (n != 0);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(digits[--count] | 0x80));
    out.push_back(digits[0]);
}

/// BPS's integer: base 128, least significant digit first, the last byte
/// with its top bit set, each further digit counting one less (so every
/// number has exactly one encoding).
inline void putBpsInt(std::vector<std::uint8_t>& out, std::uint64_t n)
{
    for (;;) {
        const std::uint8_t digit = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        if (n == 0) {
            out.push_back(static_cast<std::uint8_t>(digit | 0x80));
            return;
        }
        out.push_back(digit);
        --n;
    }
}

} // namespace patch
