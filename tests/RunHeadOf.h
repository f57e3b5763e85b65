#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <initializer_list>

namespace testing_support {

/// A run's first bytes in each file, as a scan would gather them.
inline compare::RunHead runHead(std::initializer_list<int> one, std::initializer_list<int> two)
{
    compare::RunHead h;
    int i = 0;
    for (int b : one)
        h.bytes[0][i++] = static_cast<std::uint8_t>(b);
    h.count[0] = i;
    i = 0;
    for (int b : two)
        h.bytes[1][i++] = static_cast<std::uint8_t>(b);
    h.count[1] = i;
    return h;
}

} // namespace testing_support
