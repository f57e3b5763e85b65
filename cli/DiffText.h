#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace cli {

/// "1 run", "3 runs": n and the noun, plural unless n is 1.
std::string counted(std::int64_t n, const char* noun);

} // namespace cli
