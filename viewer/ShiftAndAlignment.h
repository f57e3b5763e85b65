#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"
#include "viewer/AlignTask.h"
#include "viewer/AlignedView.h"
#include "viewer/Task.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace dump {
class Display;
}

namespace viewer {

class CursorAndSelection;
class Frontend;
class Navigation;
class PageUpdates;
struct DumpState;

/// Which byte of file 2 faces which byte of file 1: the shift and its keys,
/// and the aligned comparison (its table, the job that fills it, being left
/// by a shift key, stepping through its hunks). Both answer where the lower
/// page starts (see Viewer for each command's rules).
class ShiftAndAlignment {
public:
    /// Registers the aligned view with state, so that the cursor's
    /// counterpart follows the table while it is on.
    ShiftAndAlignment(DumpState& state, Frontend& frontend, dump::Display& display, PageUpdates& pages,
                      CursorAndSelection& cursorAndSelection, Navigation& navigation);
    ShiftAndAlignment(const ShiftAndAlignment&) = delete;
    ShiftAndAlignment& operator=(const ShiftAndAlignment&) = delete;

    // --- Shift -------------------------------------------------------------
    void shiftBy(std::int64_t n);
    void shiftUpperBy(std::int64_t n);
    void resetShift();
    /// Where the lower panel's page starts now: the upper page's start plus
    /// the shift, or its counterpart in the aligned comparison.
    std::int64_t lowerOffset() const;

    // --- Aligned comparison ------------------------------------------------
    void startAlignment();
    void stopAlignment();
    bool aligned() const { return aligned_.on(); }
    bool leftByShift() const { return leftByShift_; }
    AlignmentTable* table() { return aligned_.table(); }
    const AlignedView& view() const { return aligned_; }
    /// A search from the shift the pages show (resynchronising): the pair
    /// leaves the aligned comparison under it, drawn and told at once.
    void leaveForSearch();
    /// Forgets the table and colours byte k against byte k again (the
    /// files' contents changed).
    void dropAlignment();
    /// Another file was opened: the table and the note of having left it
    /// were for the pair before.
    void forgetPair();
    /// The hunks of the table moved (one was copied across): F6 goes on
    /// from the page, not from the hunk it last showed.
    void forgetVisit() { aligned_.forgetVisit(); }

    std::optional<Task<AlignOutcome>> alignTask(std::function<void()> wake, std::size_t block);
    std::size_t takeAlignedHunks();
    void alignmentGrew(std::int64_t settledBefore);

    // --- Hunks -------------------------------------------------------------
    /// F6 (forward) or Shift+F6 in the aligned comparison: where the job
    /// has not yet found the hunk to go to, the task waits for it (with the
    /// job's progress, until Cancel); then it steps.
    Task<compare::RunSearch> hunkStepTask(bool forward);
    void stepHunk(bool forward);
    void showHunk(std::size_t hunk);
    void showDifference(const compare::Hunk& row);
    void showMarked(std::int64_t from, std::int64_t to);

private:
    /// Sets the shift, draws the pages and tells the window, once.
    void setShift(std::int64_t shift, bool leftAlignment);
    /// A shift key that cannot move: beeps, after telling the window of
    /// the aligned comparison left on the way (left).
    void refuseShift(bool left);
    /// A shift key in the aligned comparison: the pair leaves it under the
    /// shift the pages showed; draws and tells nothing (the caller does,
    /// once). True when it was on.
    bool leaveAlignment();
    /// The pair has left the aligned comparison: draws it and tells the
    /// window.
    void showLeft();
    /// File 2's offset facing upper past the frontier, by a search around
    /// it from the last shift; none where nothing agrees nearby.
    std::optional<std::int64_t> anchorAt(std::int64_t upper, std::int64_t lastShift) const;

    DumpState& state_;
    Frontend& frontend_;
    dump::Display& display_;
    PageUpdates& pages_;
    CursorAndSelection& cursorAndSelection_;
    Navigation& navigation_;
    AlignedView aligned_;
    bool leftByShift_ = false;
    /// The aligned job that fills the table now; its hunks wait in it.
    std::shared_ptr<AlignTask> alignWork_;
};

} // namespace viewer
