/*
 * Serves rows either from runs stored here or from a borrowed alignment table, with table_
 * deciding which. Both show calls reset the counts through showRuns, so rows must be published
 * anew.
 */
#include "viewer/DifferenceList.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <stdexcept>

namespace viewer {

void DifferenceList::showRuns(std::int64_t shift)
{
    table_ = nullptr;
    runs_.clear();
    runsFound_ = 0;
    rows_ = 0;
    shift_ = shift;
}

void DifferenceList::addRun(const compare::DiffRun& run, const compare::RunHead& head)
{
    // Counted before the bound is tested: with a bound of 2 and five runs, found() is 5 and more()
    // is 3.
    ++runsFound_;
    if (table_ || runs_.size() >= bound_)
        return;
    runs_.push(compare::Hunk{compare::HunkKind::Changed, {run.start, run.start + shift_}, run.length, head});
}

void DifferenceList::showTable(const AlignmentTable& table)
{
    showRuns(0);
    table_ = &table;
}

std::size_t DifferenceList::shownLimit() const
{
    return std::min(bound_, table_ ? table_->size() : runs_.size());
}

compare::Hunk DifferenceList::row(std::size_t i) const
{
    // Checked against the published rows, so a row still pending throws too.
    if (i >= rows_)
        throw std::out_of_range("difference list: no such row");
    return table_ ? table_->hunk(i) : runs_.hunk(i);
}

std::int64_t DifferenceList::found() const
{
    return table_ ? static_cast<std::int64_t>(table_->size()) : runsFound_;
}

std::int64_t DifferenceList::more() const
{
    return std::max<std::int64_t>(found() - static_cast<std::int64_t>(bound_), 0);
}

} // namespace viewer
