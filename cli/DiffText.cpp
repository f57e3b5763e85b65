/*
 * Adds a plain "s" unless n is exactly 1, so 0 gives "0 runs".
 */
#include "cli/DiffText.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

namespace cli {

std::string counted(std::int64_t n, const char* noun)
{
    return platform::decimalText(n) + " " + noun + (n == 1 ? "" : "s");
}

} // namespace cli
