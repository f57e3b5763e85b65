#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/CellMatch.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <span>

namespace dump {

/// One page of a comparison as it was read: where it starts and its bytes.
struct ComparedPage {
    std::int64_t start = 0;
    std::span<const std::uint8_t> bytes;
};

/// Decides how each cell of both compared pages stands before they are
/// drawn, when the comparison is not byte k against byte k (the aligned
/// comparison). The display maps each decision to its look.
class CellJudge {
public:
    virtual ~CellJudge() = default;
    /// upperOut holds upper.bytes.size() cells, lowerOut lower.bytes.size().
    virtual void judge(const ComparedPage& upper, const ComparedPage& lower, std::span<CellMatch> upperOut,
                       std::span<CellMatch> lowerOut) const = 0;
};

} // namespace dump
