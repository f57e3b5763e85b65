/*
 * Does signed 64-bit arithmetic and the narrowing to int so that a result that does not fit throws
 * OverflowError.
 */
#include "platform/Arith.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <limits>

namespace platform {

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    // The builtin returns true when the exact sum does not fit; checking after a plain a + b would
    // be too late, since signed overflow is undefined.
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError("Arithmetic overflow");
    return r;
}

std::int64_t checkedSub(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        throw OverflowError("Arithmetic overflow");
    return r;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw OverflowError("Arithmetic overflow");
    return r;
}

int checkedInt(std::int64_t v)
{
    // Tested at 64 bits, before the cast could lose the high part.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw OverflowError("Arithmetic overflow");
    return static_cast<int>(v);
}

} // namespace platform
