/*
 * Marks each byte of a page by walking the page and the table's hunks forward together, after one
 * search for the first hunk that matters. Outside the hunks, the table's frontier separates equal
 * bytes from those not aligned yet. The two-page call runs this walk once for each file, with the
 * other page to compare against.
 */
#include "viewer/AlignedPage.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <stdexcept>

namespace viewer {

using dump::CellMatch;

namespace {

/// The byte facing `at` (an offset of the other file) compared with mine,
/// where the other page holds it.
CellMatch compareFacing(std::uint8_t mine, std::int64_t at, const PageSpan& other)
{
    // With start 100 and count 16, offset 115 is on the page and 116 is not.
    if (!other.bytes || at < other.start || at - other.start >= other.count)
        return CellMatch::Unmatched;
    return other.bytes[at - other.start] == mine ? CellMatch::Equal : CellMatch::Changed;
}

} // namespace

void alignedCells(const AlignmentTable& table, int file, const PageSpan& page, const PageSpan& other,
                  std::span<dump::CellMatch> out)
{
    if (page.count < 0 || static_cast<std::size_t>(page.count) > out.size())
        throw std::invalid_argument("aligned cells: the page does not fit its cells");
    const int otherFile = 1 - file;
    const std::size_t size = table.size();
    const bool known = page.bytes != nullptr;
    std::size_t i = table.firstEndingAfter(file, page.start);
    const std::int64_t frontier = table.frontier(file);
    for (std::int64_t k = 0; k < page.count; ++k) {
        const std::int64_t at = page.start + k;
        // This also passes hunks that hold no byte of this file, since they end where they start;
        // if the hunk left has started, it holds this byte.
        while (i < size && table.record(i).end(file) <= at)
            ++i;
        CellMatch& cell = out[static_cast<std::size_t>(k)];
        if (i < size && table.record(i).at[file] <= at) {
            const HunkStore::Record& r = table.record(i);
            if (r.extent(otherFile) == 0) {
                cell = CellMatch::OnlyHere;
            } else {
                // In a hunk at 100 here and 120 in the other file, byte 105 faces 125; a byte that
                // cannot be compared ends up Changed.
                const CellMatch facing =
                    known ? compareFacing(page.bytes[k], r.at[otherFile] + (at - r.at[file]), other) : CellMatch::Unmatched;
                cell = facing == CellMatch::Equal ? CellMatch::Equal : CellMatch::Changed;
            }
        } else if (i < size || at < frontier) {
            cell = CellMatch::Equal;
        } else {
            cell = CellMatch::NotYetAligned;
        }
    }
}

std::array<std::vector<dump::CellMatch>, 2> alignedCells(const AlignmentTable& table, const PageSpan& upper,
                                                         const PageSpan& lower)
{
    std::array<std::vector<dump::CellMatch>, 2> cells;
    for (int f = 0; f < 2; ++f) {
        const PageSpan& page = f == 0 ? upper : lower;
        // A negative count gives an empty vector here, and the call below then throws.
        cells[f].resize(static_cast<std::size_t>(std::max<std::int64_t>(page.count, 0)));
        alignedCells(table, f, page, f == 0 ? lower : upper, cells[f]);
    }
    return cells;
}

} // namespace viewer
