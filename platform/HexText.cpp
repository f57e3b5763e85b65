#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <limits>

namespace platform {

std::string hexText(std::uint64_t value, int minDigits)
{
    char digits[16];
    const auto n = static_cast<int>(writeHex(digits, value, 1) - digits);
    std::string out;
    if (minDigits > n)
        out.assign(static_cast<std::size_t>(minDigits - n), '0');
    return out.append(digits, static_cast<std::size_t>(n));
}

std::string decimalText(std::int64_t value)
{
    return std::to_string(value);
}

HexNumber readHexNumber(std::string_view s)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (!s.empty() && s.front() == '$')
        s.remove_prefix(1);
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    HexNumber n;
    if (s.empty())
        return n;
    for (const char c : s) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return HexNumber{};
        // Too large for an offset is flagged, not wrapped: it is past any
        // file's end, and the caller says so its own way.
        if (!n.huge && n.value > (kMax - d) / 16)
            n.huge = true;
        if (!n.huge)
            n.value = n.value * 16 + d;
    }
    n.valid = true;
    return n;
}

} // namespace platform
