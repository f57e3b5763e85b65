#pragma once

#include <cstdint>
#include <string>

namespace platform {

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

/// Two upper-case hex digits of a byte, from a table built once.
inline const char* byteHex(std::uint8_t b)
{
    static const struct Table {
        char d[256][3];
        Table()
        {
            const char* digits = "0123456789ABCDEF";
            for (int i = 0; i < 256; ++i) {
                d[i][0] = digits[i >> 4];
                d[i][1] = digits[i & 15];
                d[i][2] = 0;
            }
        }
    } table;
    return table.d[b];
}

} // namespace platform
