#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace compare {

/// Where next / previous difference stop.
///
/// A stop is a group of runs in which no two are 16 or more equal bytes
/// apart (a changed string is one stop, not one per character). Its page
/// starts rowsAbove rows of 16 bytes above the row of its first differing
/// byte, at 0 when there are not that many rows above it; the caller
/// decides how many rows of context a page shows.
struct Stops {
    static constexpr std::int64_t kRow = 16;
    static constexpr std::int64_t kJoinGap = 16; ///< equal bytes that keep runs apart

    /// The first stop whose page lies after top, skipping those that lie
    /// wholly on the page [top, top + pageSize). Found: the stop's start.
    /// noRunBefore: where an earlier scan of the same pair found its first
    /// difference, so the bytes before it need not be read again.
    static RunSearch next(DiffScan& scan, std::int64_t top, std::int64_t pageSize, std::int64_t rowsAbove,
                          std::int64_t noRunBefore = 0);
    /// The last stop whose page lies before top.
    static RunSearch previous(DiffScan& scan, std::int64_t top, std::int64_t rowsAbove);

    /// The page that shows a stop starting at start with rowsAbove rows
    /// above its row (0 near the start): the one rule that places a page on
    /// something found.
    static constexpr std::int64_t pageOf(std::int64_t start, std::int64_t rowsAbove)
    {
        const std::int64_t row = start / kRow * kRow;
        return row > rowsAbove * kRow ? row - rowsAbove * kRow : 0;
    }
};

} // namespace compare
