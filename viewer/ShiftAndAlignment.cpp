/*
 * Decides which part of the lower file stands beside the upper page, either by one fixed shift or
 * by a table of hunks that a background task fills. Shift commands first leave the aligned
 * comparison, turning the place it showed into a shift, and then change that shift. While
 * aligning, alignTask's work object collects hunks, takeAlignedHunks moves them into the table in
 * batches, and the task's finish moves the rest. alignWork_ names the work that belongs to the
 * current table; dropping the alignment clears it, which makes a late finish do nothing.
 */
#include "viewer/ShiftAndAlignment.h"

// --- Project ---------------------------------------------------------------
#include "compare/Resync.h"
#include "dump/Display.h"
#include "platform/Arith.h"
#include "platform/Errors.h"
#include "viewer/CursorAndSelection.h"
#include "viewer/DumpState.h"
#include "viewer/Frontend.h"
#include "viewer/Navigation.h"
#include "viewer/PagePlacement.h"
#include "viewer/PageUpdates.h"
#include "viewer/ReopenedPair.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <utility>
#include <vector>

namespace viewer {

ShiftAndAlignment::ShiftAndAlignment(DumpState& state, Frontend& frontend, dump::Display& display, PageUpdates& pages,
                                     CursorAndSelection& cursorAndSelection, Navigation& navigation)
    : state_(state),
      frontend_(frontend),
      display_(display),
      pages_(pages),
      cursorAndSelection_(cursorAndSelection),
      navigation_(navigation)
{
    // The state and the anchor callback now point into this object, so it must stay at its address
    // while they are in use.
    state_.alignedView = &aligned_;
    aligned_.setAnchor([this](std::int64_t upper, std::int64_t lastShift) { return anchorAt(upper, lastShift); });
}

// Gives the lower file's offset to show beside upper, or nothing when no agreement is found near
// enough or a read fails. With upper at 1000 and a shift of 16 found, the answer is 1016.
std::optional<std::int64_t> ShiftAndAlignment::anchorAt(std::int64_t upper, std::int64_t lastShift) const
{
    if (!state_.comparing())
        return std::nullopt;
    const dump::Panel& a = state_.panel[0];
    const dump::Panel& b = state_.panel[1];
    // Where the files agree again nearest the page, as F7 finds it, but
    // read here: a narrow search first, then one as wide as F7's.
    try {
        // The wide search also runs when the narrow one finds agreement, but too far from the
        // page.
        for (const std::int64_t reach : {std::int64_t{4096}, std::int64_t{64 * 1024}}) {
            compare::ResyncLimits limits; // F7's, narrower first
            limits.maxChange = reach;
            const auto r = compare::resyncFiles(a.handle.source(), a.fileLen, b.handle.source(), b.fileLen, upper, lastShift, limits);
            // Agreement within a few pages is this page's shift.
            if (r && r->at - upper <= 4 * a.pageSize)
                return upper + r->shift;
        }
    } catch (const platform::IoError&) {
        // The page is drawn by the last shift; the read error shows where the page is read.
    }
    return std::nullopt;
}

// Moves the lower page by n while the upper one stays. With the upper offset at 100 and a shift of
// -20, n = -90 would put the lower page at -10, so it is refused.
void ShiftAndAlignment::shiftBy(std::int64_t n)
{
    // This comes first because it may replace state_.shift with the shift on screen, to which n is
    // then added.
    const bool left = leaveAlignment();
    // Slot 1 must start inside its file: at or after 0, before its end.
    const std::int64_t shift = platform::checkedAdd(state_.shift, n);
    const std::int64_t lower = platform::checkedAdd(state_.slot[0].offset, shift);
    if (!state_.comparing() || lower < 0 || lower >= state_.panel[1].fileLen) {
        refuseShift(left);
        return;
    }
    setShift(shift, left);
}

void ShiftAndAlignment::shiftUpperBy(std::int64_t n)
{
    const bool left = leaveAlignment();
    const std::int64_t upper = platform::checkedAdd(state_.slot[0].offset, n);
    if (!state_.comparing() || upper < 0 || upper >= state_.panel[0].fileLen) {
        refuseShift(left);
        return;
    }
    // Taking n off the shift keeps the lower page in place: from upper 100 and shift 20, n = 5
    // gives upper 105 and shift 15, and the lower page still starts at 120.
    const std::int64_t shift = platform::checkedSub(state_.shift, n);
    state_.slot[0].offset = upper;
    setShift(shift, left);
}

void ShiftAndAlignment::resetShift()
{
    const bool left = leaveAlignment();
    // When the aligned comparison was just left, the window must be told even if the shift is
    // already 0.
    if (state_.comparing() && (left || state_.shift != 0))
        setShift(0, left);
}

void ShiftAndAlignment::refuseShift(bool left)
{
    // The aligned comparison was left all the same, under the shift shown.
    if (left)
        showLeft();
    frontend_.beep();
}

void ShiftAndAlignment::setShift(std::int64_t shift, bool leftAlignment)
{
    state_.shift = shift;
    pages_.redraw(0);
    frontend_.shiftChanged(leftAlignment);
}

void ShiftAndAlignment::showLeft()
{
    pages_.redraw(0);
    frontend_.shiftChanged(true);
}

std::int64_t ShiftAndAlignment::lowerOffset() const
{
    return aligned_.on() ? aligned_.lowerStart(state_.slot[0].offset) : state_.lowerOffset();
}

void ShiftAndAlignment::startAlignment()
{
    if (!state_.comparing())
        return;
    leftByShift_ = false;
    // Forgetting the old work makes its finish return early, so its hunks do not get into the new
    // table.
    alignWork_.reset();
    aligned_.start(state_.panel[0].fileLen, state_.panel[1].fileLen);
    display_.setCellJudge(&aligned_);
    state_.shift = 0;
    pages_.redraw(0);
}

// Unlike leaveAlignment, this leaves leftByShift_ false, redraws the pair itself and does not call
// shiftChanged.
void ShiftAndAlignment::stopAlignment()
{
    leftByShift_ = false;
    if (!aligned_.on())
        return;
    // What the pages showed stays, as a shift: a place found aligned is
    // not lost by turning the aligned comparison off.
    const std::int64_t lower = lowerOffset();
    // The lower offset has to be read before this, since lowerOffset answers from the shift once
    // the alignment is off. Upper 4096 beside lower 4196 becomes a shift of 100.
    dropAlignment();
    state_.shift = lower - state_.slot[0].offset;
    if (state_.comparing())
        pages_.redraw(0);
}

// Does not redraw or set the shift; callers that keep the pair do both.
void ShiftAndAlignment::dropAlignment()
{
    aligned_.stop();
    alignWork_.reset();
    display_.setCellJudge(nullptr);
}

void ShiftAndAlignment::forgetPair()
{
    dropAlignment();
    leftByShift_ = false;
}

// Returns true when there was an alignment to leave. The caller then owes a redraw and a
// shiftChanged(true), by way of setShift or showLeft.
bool ShiftAndAlignment::leaveAlignment()
{
    if (!aligned_.on())
        return false;
    const std::int64_t lower = lowerOffset();
    dropAlignment();
    state_.shift = lower - state_.slot[0].offset;
    leftByShift_ = true;
    return true;
}

void ShiftAndAlignment::leaveForSearch()
{
    if (leaveAlignment())
        showLeft();
}

std::optional<Task<AlignOutcome>> ShiftAndAlignment::alignTask(std::function<void()> wake, std::size_t block)
{
    if (!aligned_.on())
        return std::nullopt;
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    AlignInput input[2];
    for (int f = 0; f < 2; ++f)
        input[f] = {files->source(f), files->length(f), files->written(f), files->path(f), files->diskLength(f)};
    auto work = std::make_shared<AlignTask>(input[0], input[1], block);
    // Sharing the work with the task lets takeAlignedHunks collect hunks while the task is still
    // running.
    alignWork_ = work;
    Task<AlignOutcome> task;
    task.run = [files, work, wake = std::move(wake)](const std::atomic<bool>& cancel, const Progress& progress) {
        return work->run(cancel, progress, wake);
    };
    task.finish = [this, work](const AlignOutcome& outcome) {
        if (work != alignWork_)
            return; // the table it filled has gone
        // Read before the append moves the frontier, so that alignmentGrew can tell whether the
        // page showed anything unsettled.
        const std::int64_t before = aligned_.table()->frontier(0);
        aligned_.table()->append(work->takeHunks());
        // With another status the hunks found so far stay, but the table remains incomplete.
        if (outcome.status == compare::ScanStatus::Found)
            aligned_.table()->finish();
        alignWork_.reset();
        alignmentGrew(before);
    };
    return task;
}

std::size_t ShiftAndAlignment::takeAlignedHunks()
{
    if (!alignWork_ || !aligned_.on())
        return 0;
    std::int64_t settled = 0;
    const std::vector<compare::Hunk> batch = alignWork_->takeHunks(&settled);
    const std::int64_t before = aligned_.table()->frontier(0);
    aligned_.table()->append(batch);
    // Done even for an empty batch: a long stretch without hunks settles part of the file too.
    aligned_.table()->settle(settled);
    alignmentGrew(before);
    return batch.size();
}

// Redraws only if the page reaches past what was settled before. A page of 256 bytes at 4096 ends
// at 4352: it is drawn again if 4200 was settled, but not if 5000 was.
void ShiftAndAlignment::alignmentGrew(std::int64_t settledBefore)
{
    if (aligned_.on() && state_.comparing() && state_.slot[0].offset + state_.panel[0].pageSize > settledBefore)
        pages_.redraw(0);
}

// The task only waits until the table can answer; the step itself is made in finish. The RunSearch
// it returns carries no place found, just whether the wait was cancelled.
Task<compare::RunSearch> ShiftAndAlignment::hunkStepTask(bool forward)
{
    using Wait = std::function<AlignTask::Waited(AlignTask&, const std::atomic<bool>&, const Progress&)>;
    Wait wait;
    const AlignmentTable* table = aligned_.table();
    const std::shared_ptr<AlignTask> work = alignWork_;
    if (work && table && !table->complete() && state_.comparing()) {
        const std::int64_t upper = state_.slot[0].offset;
        const auto current = aligned_.current(upper);
        const auto size = static_cast<std::int64_t>(table->size());
        // Waiting is needed only if the table has no next hunk yet. With a hunk shown and 12 in
        // the table, the task waits for the thirteenth.
        if (forward && !aligned_.step(upper, true)) {
            // The next hunk has not been found yet: after the one shown, any;
            // else the first from the page on.
            if (current)
                wait = [size](AlignTask& w, const std::atomic<bool>& c, const Progress& p) { return w.waitForHunkCount(size + 1, c, p); };
            else
                wait = [upper](AlignTask& w, const std::atomic<bool>& c, const Progress& p) { return w.waitForHunkFrom(upper, c, p); };
        } else if (!forward && !current && table->frontier(0) < upper) {
            // A hunk may still come between the last one found and the page.
            wait = [upper](AlignTask& w, const std::atomic<bool>& c, const Progress& p) { return w.waitForSettled(upper, c, p); };
        }
    }
    Task<compare::RunSearch> task;
    if (!wait) {
        // The table already knows: nothing to read or wait for.
        task.run = [](const std::atomic<bool>&, const Progress&) { return compare::RunSearch{}; };
    } else {
        task.run = [work, wait](const std::atomic<bool>& cancel, const Progress& progress) {
            if (wait(*work, cancel, progress) == AlignTask::Waited::Cancelled)
                return compare::RunSearch{compare::ScanStatus::Cancelled, -1};
            return compare::RunSearch{};
        };
    }
    task.finish = [this, forward](const compare::RunSearch& waited) {
        if (waited.cancelled())
            return;
        // Brings in the hunks that ended the wait, which the step below would otherwise miss.
        takeAlignedHunks();
        stepHunk(forward);
    };
    return task;
}

void ShiftAndAlignment::stepHunk(bool forward)
{
    // Lengths are refreshed first, so that the step and the page placement do not work with those
    // of a file that has since changed.
    pages_.takeNewLengths();
    const auto hunk = state_.comparing() ? aligned_.step(state_.slot[0].offset, forward) : std::nullopt;
    if (!hunk) {
        frontend_.beep();
        return;
    }
    showHunk(*hunk);
}

void ShiftAndAlignment::showHunk(std::size_t hunk)
{
    const AlignmentTable* table = aligned_.table();
    if (!table || hunk >= table->size() || !state_.comparing())
        return;
    const std::int64_t len1 = state_.panel[0].fileLen;
    // A hunk at file 1's end (bytes only file 2 holds there) shows on its last page.
    const auto& record = table->record(hunk);
    // In a file of 1000 bytes, a hunk at 1000 is shown by byte 999, which puts the page at 960. An
    // empty file gives 0.
    const std::int64_t at = std::min(record.at[0], len1 > 0 ? len1 - 1 : 0);
    state_.slot[0].offset = std::max(PagePlacement::pageShowing(at), state_.sharedFloor());
    aligned_.remember(hunk, state_.slot[0].offset);
    // The cursor goes to the hunk's first byte in the file it stands in.
    const int s = state_.cursor.placed() ? state_.cursor.slot : 0;
    // A hunk at the very end of the cursor's file has no byte there to stand on, so the cursor
    // stays where it is.
    if (record.at[s] < state_.panel[s].fileLen)
        cursorAndSelection_.placeCursor(s, record.at[s]);
    pages_.redraw(0);
}

void ShiftAndAlignment::showMarked(std::int64_t from, std::int64_t to)
{
    if (const AlignmentTable* table = aligned_.table()) {
        // The range is from up to but not including to, and covers at least one byte: with both at
        // 50, a hunk at 50 still counts. Without a hunk starting in it, the page moves to the row
        // of from.
        if (const auto i = table->firstFrom(0, from); i && table->record(*i).at[0] < std::max(to, from + 1)) {
            showHunk(*i);
            return;
        }
    }
    navigation_.moveToRowOf(from);
}

void ShiftAndAlignment::showDifference(const compare::Hunk& row)
{
    if (const AlignmentTable* table = aligned_.table()) {
        if (const auto i = table->hunkAt(0, row.at[0]); i) {
            // Several hunks may share file 1's place: the row's own.
            std::size_t k = *i;
            // Looks onward for the record with the row's place in file 2; if none has it, the hunk
            // first found is shown.
            while (k < table->size() && table->record(k).at[1] != row.at[1])
                ++k;
            showHunk(k < table->size() ? k : *i);
            return;
        }
    }
    navigation_.moveTo(PagePlacement::pageShowing(row.at[0]));
}

} // namespace viewer
