#include "platform/HexText.h"

namespace platform {

std::string hexText(std::uint64_t value, int minDigits)
{
    char buf[17];
    int n = 0;
    do {
        buf[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    std::string out;
    if (minDigits > n)
        out.assign(static_cast<std::size_t>(minDigits - n), '0');
    while (n > 0)
        out.push_back(buf[--n]);
    return out;
}

std::string decimalText(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace platform
