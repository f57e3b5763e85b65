#pragma once

#include "platform/Cp932.h"
#include "platform/HexText.h"

#include <cstdint>
#include <string>

namespace viewer {

/// The status line of a slot (UTF-8, as a name may hold characters that code
/// page 932 lacks): a space, the path with every character in its own case
/// (on a case-sensitive file system another case names another file), then
/// the length in decimal and hexadecimal, " (70000 / $11170 バイト)".
inline std::string statusText(const std::string& path, std::int64_t length)
{
    // Built by appending: GCC 12 at -O3 misreads operator+ chains here (-Wrestrict).
    std::string out(1, ' ');
    out += platform::pathDisplayText(path);
    out += " (";
    out += platform::decimalText(length);
    out += " / $";
    out += platform::hexText(static_cast<std::uint64_t>(length));
    out += " バイト)";
    return out;
}

} // namespace viewer
