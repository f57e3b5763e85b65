/*
 * Places the lower page against the upper one, picks the next hunk to visit and judges cells, all
 * from a table that exists between start() and stop(). The table is filled from outside through
 * table(), so answers can change as hunks come in. The last anchor answer and the last visited
 * hunk each hold for one upper offset and are reset with the table.
 */
#include "viewer/AlignedView.h"

// --- Project ---------------------------------------------------------------
#include "viewer/AlignedPage.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

void AlignedView::start(std::int64_t len1, std::int64_t len2)
{
    table_ = std::make_unique<AlignmentTable>(len1, len2);
    visited_.reset();
    anchored_ = {};
}

void AlignedView::stop()
{
    table_.reset();
    visited_.reset();
    anchored_ = {};
}

std::int64_t AlignedView::lowerStart(std::int64_t upper) const
{
    if (!table_)
        return upper;
    const Counterpart c = table_->counterpart(0, upper);
    // The offset can pass file 2's end: 1000 with a shift of 50 is 1050, cut to 1020 if file 2
    // ends there.
    if (c.settled || !anchor_)
        return std::clamp<std::int64_t>(c.offset, 0, table_->length(1));
    // Past the frontier the page would drift with each hunk the job finds:
    // the anchor lines it up where it is, once per page and table.
    // A place it found stays; where it found none, a later last shift may
    // lie near enough.
    if (anchored_.upper != upper || (!anchored_.found && anchored_.hunks != table_->size())) {
        const std::optional<std::int64_t> found = anchor_(upper, table_->lastShift());
        // A miss is kept too, with the last shift's offset, so the anchor is not asked again for
        // this page until the number of hunks changes.
        anchored_ = {upper, table_->size(), found ? *found : c.offset, found.has_value()};
    }
    return std::clamp<std::int64_t>(anchored_.lower, 0, table_->length(1));
}

std::optional<std::size_t> AlignedView::current(std::int64_t upper) const
{
    if (!table_ || !visited_ || visited_->upper != upper || visited_->hunk >= table_->size())
        return std::nullopt;
    return visited_->hunk;
}

std::optional<std::size_t> AlignedView::step(std::int64_t upper, bool forward) const
{
    if (!table_)
        return std::nullopt;
    // Going by index leaves the visited hunk even when it starts at or after upper, where the
    // forward search below could give it again.
    if (const auto at = current(upper)) {
        if (forward)
            return *at + 1 < table_->size() ? std::optional<std::size_t>(*at + 1) : std::nullopt;
        return *at > 0 ? std::optional<std::size_t>(*at - 1) : std::nullopt;
    }
    return forward ? table_->firstFrom(0, upper) : table_->lastBefore(0, upper);
}

void AlignedView::judge(const dump::ComparedPage& upper, const dump::ComparedPage& lower,
                        std::span<dump::CellMatch> upperOut, std::span<dump::CellMatch> lowerOut) const
{
    if (!table_) {
        std::fill(upperOut.begin(), upperOut.end(), dump::CellMatch::Unmatched);
        std::fill(lowerOut.begin(), lowerOut.end(), dump::CellMatch::Unmatched);
        return;
    }
    const auto span = [](const dump::ComparedPage& p) {
        return PageSpan{p.start, static_cast<std::int64_t>(p.bytes.size()), p.bytes.data()};
    };
    alignedCells(*table_, 0, span(upper), span(lower), upperOut);
    alignedCells(*table_, 1, span(lower), span(upper), lowerOut);
}

} // namespace viewer
