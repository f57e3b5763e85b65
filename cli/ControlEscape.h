#pragma once

// --- System ----------------------------------------------------------------
#include <string>
#include <string_view>

namespace cli {

/// text with its control characters written out, so that a file name (or
/// anything else typed) stays on the one line it is printed in: \t, \n and
/// \r as such, any other byte below $20 and $7F as \xHH. Every other byte is
/// kept: a backslash too, which is also the second byte of many Shift_JIS
/// characters.
std::string escapeControls(std::string_view text);

} // namespace cli
