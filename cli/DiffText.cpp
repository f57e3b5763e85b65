#include "cli/DiffText.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace cli {

void appendSide(std::string& line, const std::uint8_t* bytes, int count, std::int64_t length)
{
    const int shown = static_cast<int>(std::min<std::int64_t>(kShownBytes, length));
    for (int k = 0; k < std::min(count, shown); ++k) {
        if (k > 0)
            line += ' ';
        line += platform::byteHex(bytes[k]);
    }
    if (count < shown)
        line += count == 0 ? "EOF" : " EOF";
    else if (length > shown)
        line += " ...";
}

std::string counted(std::int64_t n, const char* noun)
{
    return platform::decimalText(n) + " " + noun + (n == 1 ? "" : "s");
}

} // namespace cli
