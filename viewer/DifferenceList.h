#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/DiffScan.h"
#include "viewer/AlignmentTable.h"
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>

namespace viewer {

/// The rows of the difference list, growing as they are found: the runs of
/// the plain comparison, which it stores itself, or the hunks of an
/// alignment, which it reads from the window's AlignmentTable where they are.
/// A row is a compare::Hunk: where it is in each file, how long, and the
/// first bytes of each side (count 0 for a side that holds none); a run of
/// the plain comparison is a Changed hunk whose file 2 offset is under the
/// shift, and aligned() tells the two apart.
///
/// It shows at most bound() rows (kDefaultBound: a million, which a list
/// view scrolls through smoothly and which costs 48 MB at most); past that
/// it keeps no rows, only counts how many more were found (more()).
///
/// Rows found become rows() only when published, so that a list view can be
/// told which rows came (see pending() and publish()). One thread uses it.
class DifferenceList {
public:
    static constexpr std::size_t kDefaultBound = 1'000'000;

    explicit DifferenceList(std::size_t bound = kDefaultBound) : bound_(bound) {}

    /// Empties the list for the runs of a plain comparison, file 2's offsets
    /// being file 1's plus shift.
    void showRuns(std::int64_t shift = 0);
    /// A run found (file 1's offsets): stored up to the bound, counted past it.
    void addRun(const compare::DiffRun& run, const compare::RunHead& head);
    /// Empties the list for the hunks of table, which it borrows: table must
    /// outlive the list or its next show.
    void showTable(const AlignmentTable& table);
    bool aligned() const { return table_ != nullptr; }

    /// Rows found and within the bound that are not yet published: they
    /// will be [rows(), rows() + pending()).
    std::size_t pending() const { return shownLimit() - rows_; }
    /// Publishes the pending rows.
    void publish() { rows_ = shownLimit(); }
    /// The published rows.
    std::size_t rows() const { return rows_; }
    /// Row i < rows().
    compare::Hunk row(std::size_t i) const;

    /// Everything found so far, within the bound or past it.
    std::int64_t found() const;
    /// Found past the bound, which the list does not keep.
    std::int64_t more() const;
    std::size_t bound() const { return bound_; }

private:
    std::size_t shownLimit() const;

    std::size_t bound_;
    std::size_t rows_ = 0;
    std::int64_t shift_ = 0;
    HunkStore runs_;
    std::int64_t runsFound_ = 0;
    const AlignmentTable* table_ = nullptr;
};

} // namespace viewer
