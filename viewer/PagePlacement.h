#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffStops.h"

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace viewer {

/// Where the page goes to show a byte that a search has found (a
/// difference, a match, where the files agree again): rows of context above
/// the byte's row show where it comes from.
struct PagePlacement {
    static constexpr std::int64_t kRow = compare::Stops::kRow;
    /// Rows shown above the row of the byte found.
    static constexpr std::int64_t kRowsAbove = 2;

    /// The start of the row that holds offset at.
    static constexpr std::int64_t rowOf(std::int64_t at) { return at / kRow * kRow; }

    /// The page start that shows offset at in the page's third row: a
    /// multiple of $10, two rows before the row of at (0 near the start).
    static constexpr std::int64_t pageShowing(std::int64_t at) { return compare::Stops::pageOf(at, kRowsAbove); }
};

} // namespace viewer
