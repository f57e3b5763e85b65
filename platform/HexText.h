#pragma once

// --- System ----------------------------------------------------------------
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

/// The sixteen digits, upper case as every address and byte is shown.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

/// Two upper-case hex digits of every byte value, each ended by a NUL.
struct HexPairTable {
    char d[256][3];
    constexpr HexPairTable() : d()
    {
        for (int i = 0; i < 256; ++i) {
            d[i][0] = kHexDigits[i >> 4];
            d[i][1] = kHexDigits[i & 15];
            d[i][2] = 0;
        }
    }
};
inline constexpr HexPairTable kHexPairs{};

/// Two upper-case hex digits of a byte.
inline const char* byteHex(std::uint8_t b) { return kHexPairs.d[b]; }

/// Writes value in upper-case hexadecimal, left-padded with zeros to
/// minDigits, never cut; returns the end. Two digits a step from the pair
/// table: the difference lists write millions of addresses.
[[gnu::always_inline]] inline char* writeHex(char* out, std::uint64_t value, int minDigits)
{
    const int significant = value == 0 ? 1 : (64 - std::countl_zero(value) + 3) / 4;
    char* const end = out + (significant > minDigits ? significant : minDigits);
    char* p = end;
    for (; p - out >= 2; value >>= 8) {
        p -= 2;
        std::memcpy(p, kHexPairs.d[value & 0xFF], 2);
    }
    if (p > out)
        *out = kHexDigits[value & 15];
    return end;
}

/// Two upper-case hex digits per byte, nothing between them; returns the end.
inline char* writeHexBytes(char* out, const std::uint8_t* bytes, int count)
{
    for (int k = 0; k < count; ++k, out += 2)
        std::memcpy(out, kHexPairs.d[bytes[k]], 2);
    return out;
}

/// Upper-case hexadecimal, left-padded with zeros to minDigits; never cut.
/// Negative values are not addresses and print as their two's complement.
std::string hexText(std::uint64_t value, int minDigits = 1);

/// Signed decimal, as %d would print it.
std::string decimalText(std::int64_t value);

/// The value of one hexadecimal digit of either case, or -1 for any other
/// character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// A hexadecimal number as people type it: digits of either case after an
/// optional "$" or "0x" (nothing else: no sign, no blanks).
struct HexNumber {
    bool valid = false; ///< digits and nothing else, at least one
    bool huge = false;  ///< more than a signed 64-bit offset holds; value is then meaningless
    std::int64_t value = 0;
};
HexNumber readHexNumber(std::string_view text);

} // namespace platform
