#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace platform {

/// Checked 64-bit arithmetic: each throws OverflowError rather than wrap.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b);
std::int64_t checkedSub(std::int64_t a, std::int64_t b);
std::int64_t checkedMul(std::int64_t a, std::int64_t b);

/// Narrows to int (pixel positions); throws OverflowError when out of range.
int checkedInt(std::int64_t v);

} // namespace platform
