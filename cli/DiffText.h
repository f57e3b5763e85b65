#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace cli {

/// Bytes shown of each side of a difference line: what the scans gather.
constexpr int kShownBytes = compare::RunHead::kBytes;

/// Appends up to kShownBytes of one side of a difference of `length` bytes,
/// of which the file holds `count` from its start: "41 42 43", then " ..."
/// when the difference is longer than what is shown, or " EOF" where the
/// file ends inside it ("EOF" alone when it holds none).
void appendSide(std::string& line, const std::uint8_t* bytes, int count, std::int64_t length);

/// "1 run", "3 runs": n and the noun, plural unless n is 1.
std::string counted(std::int64_t n, const char* noun);

} // namespace cli
