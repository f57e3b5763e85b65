#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/CellJudge.h"
#include "viewer/AlignmentTable.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <utility>
#include <functional>
#include <memory>
#include <optional>

namespace viewer {

/// The aligned comparison as the viewer shows it: the table the window's
/// job fills, the lower page's start that follows the upper one through it,
/// how each cell of both pages stands, and the hunk F6 last went to.
/// Without a table (off) it answers nothing and the viewer compares byte k
/// against byte k.
class AlignedView : public dump::CellJudge {
public:
    bool on() const { return table_ != nullptr; }
    /// A new, empty table for files of these lengths.
    void start(std::int64_t len1, std::int64_t len2);
    /// Drops the table.
    void stop();

    AlignmentTable* table() { return table_.get(); }
    const AlignmentTable* table() const { return table_.get(); }

    /// Where the lower page starts when the upper one starts at upper: the
    /// counterpart of upper in file 2, within [0, file 2's length]. Past the
    /// frontier, where the shift is not known yet, the anchor's answer for
    /// that place (kept while the page stays), else the last shift.
    std::int64_t lowerStart(std::int64_t upper) const;

    /// Looks for the shift at a page past the frontier, starting from the
    /// last shift known: file 2's offset facing upper, if it finds one.
    using Anchor = std::function<std::optional<std::int64_t>(std::int64_t upper, std::int64_t lastShift)>;
    void setAnchor(Anchor anchor) { anchor_ = std::move(anchor); }

    /// The hunk F6 or Shift+F6 last placed the pages on, while the upper
    /// page still starts where it placed it.
    std::optional<std::size_t> current(std::int64_t upper) const;
    void remember(std::size_t hunk, std::int64_t upper) { visited_ = Visit{hunk, upper}; }
    void forgetVisit() { visited_.reset(); }

    /// The hunk to go to from the upper page at upper: the one after (or
    /// before) the hunk last visited there, or else the first hunk that
    /// starts at or after upper (the last that starts before it).
    std::optional<std::size_t> step(std::int64_t upper, bool forward) const;

    void judge(const dump::ComparedPage& upper, const dump::ComparedPage& lower, std::span<dump::CellMatch> upperOut,
               std::span<dump::CellMatch> lowerOut) const override;

private:
    struct Visit {
        std::size_t hunk = 0;
        std::int64_t upper = 0;
    };
    std::unique_ptr<AlignmentTable> table_;
    std::optional<Visit> visited_;
    Anchor anchor_;
    /// The anchor's last answer: for this upper page, with the table as it was.
    struct Anchored {
        std::int64_t upper = -1;
        std::size_t hunks = 0;
        std::int64_t lower = 0;
        bool found = false;
    };
    mutable Anchored anchored_;
};

} // namespace viewer
