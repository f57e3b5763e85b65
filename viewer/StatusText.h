#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/Cp932.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

/// The status line of a slot (UTF-8, as a name may hold characters that code
/// page 932 lacks) written in form, whose %1 takes the path with every
/// character in its own case (on a case-sensitive file system another case
/// names another file), %2 the length in decimal and %3 in hexadecimal. The
/// classic form gives " (70000 / $11170 バイト)" after the path; the window
/// passes the form of its language. One pass: a path that holds "%2" stays
/// as it is.
inline std::string statusText(const std::string& path, std::int64_t length,
                              std::string_view form = " %1 (%2 / $%3 バイト)")
{
    const std::string parts[3] = {platform::pathDisplayText(path), platform::decimalText(length),
                                  platform::hexText(static_cast<std::uint64_t>(length))};
    std::string out;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '%' && i + 1 < form.size() && form[i + 1] >= '1' && form[i + 1] <= '3') {
            out += parts[form[i + 1] - '1'];
            ++i;
        } else {
            out += form[i];
        }
    }
    return out;
}

} // namespace viewer
