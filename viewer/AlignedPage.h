#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/CellMatch.h"
#include "viewer/AlignmentTable.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace viewer {

/// One page of a compared file: where it starts, how many bytes it holds
/// and, when known, those bytes.
struct PageSpan {
    std::int64_t start = 0;
    std::int64_t count = 0;
    const std::uint8_t* bytes = nullptr; ///< count bytes, or nullptr
};

/// How each cell of one page (file 0: upper, 1: lower) stands in the
/// aligned comparison, cell k for the byte at page.start + k, into out
/// (which holds at least page.count cells):
/// - a byte that only this file holds (in an insertion or deletion) is
///   OnlyHere;
/// - a byte of a change is Changed, unless both pages are given with their
///   bytes, the byte facing it is on the other page and equal: then Equal
///   (a change may take in a few equal bytes between its differing ones);
/// - a byte in an equal stretch up to the frontier is Equal wherever its
///   counterpart is drawn (so rows displaced by an insertion within the
///   page are still equal);
/// - past the frontier it is NotYetAligned: a guess under the last shift
///   could show a difference that the finished alignment does not have.
/// O(count + hunks on the page + log hunks).
void alignedCells(const AlignmentTable& table, int file, const PageSpan& page, const PageSpan& other,
                  std::span<dump::CellMatch> out);

/// Both pages at once: [0] the upper page's cells, [1] the lower's.
std::array<std::vector<dump::CellMatch>, 2> alignedCells(const AlignmentTable& table, const PageSpan& upper,
                                                         const PageSpan& lower);

} // namespace viewer
