#include "viewer/TaskBuilder.h"

// --- Project ---------------------------------------------------------------
#include "compare/DiffStops.h"
#include "platform/Arith.h"
#include "platform/Errors.h"
#include "platform/ReopenedFile.h"
#include "viewer/CursorAndSelection.h"
#include "viewer/DumpState.h"
#include "viewer/Frontend.h"
#include "viewer/PagePlacement.h"
#include "viewer/PageUpdates.h"
#include "viewer/ReopenedPair.h"
#include "viewer/ShiftAndAlignment.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

template <class Answer>
void TaskBuilder::runHere(const std::function<std::optional<Task<Answer>>()>& build)
{
    auto task = build();
    if (!task) {
        frontend_.beep();
        return;
    }
    try {
        task->runHere();
    } catch (...) {
        if (!retryAfter(std::current_exception()))
            return;
        if (auto again = build())
            again->runHere();
        else
            frontend_.beep();
    }
}

void TaskBuilder::findDifference(bool forward)
{
    runHere<compare::RunSearch>([this, forward] { return differenceTask(forward, compare::DiffScan::kDefaultBlock); });
}

void TaskBuilder::resynchronise()
{
    runHere<ResyncSearch>([this] { return resyncTask(compare::DiffScan::kDefaultBlock); });
}

bool TaskBuilder::retryAfter(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const platform::IoError&) {
        // A file that changed length during the run: run again on its new
        // length; any other read error is the caller's to report.
        if (!pages_.takeNewLengths())
            throw;
    }
    return true;
}

std::optional<Task<compare::RunSearch>> TaskBuilder::differenceTask(bool forward, std::size_t block)
{
    pages_.takeNewLengths(); // the search reads the lengths the files have now
    if (shiftAndAlignment_.aligned())
        return shiftAndAlignment_.hunkStepTask(forward); // steps through the table, waiting for the job where it must
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    const std::int64_t top = state_.slot[0].offset;
    const std::int64_t page = state_.panel[0].pageSize;
    // A count of the same pair has read the equal bytes before its first difference already.
    const std::int64_t noneBefore = firstDifference_->noneBefore(*files);
    Task<compare::RunSearch> task;
    task.run = [files, top, page, forward, block, noneBefore](const std::atomic<bool>& cancel, const Progress& progress) {
        compare::DiffScan scan = files->scan(block, cancel, progress);
        return forward ? compare::Stops::next(scan, top, page, PagePlacement::kRowsAbove, noneBefore)
                       : compare::Stops::previous(scan, top, PagePlacement::kRowsAbove);
    };
    task.finish = [this](const compare::RunSearch& found) {
        if (found.cancelled())
            return;
        // The shared offset stays below slot 0's length, so a run that
        // starts at or past it cannot be shown.
        if (!state_.comparing() || !found.found() || found.start >= state_.panel[0].fileLen) {
            frontend_.beep();
            return;
        }
        // Two rows above the stop's first row show where it comes from.
        state_.slot[0].offset = std::max(PagePlacement::pageShowing(found.start), state_.sharedFloor());
        // The cursor goes to the difference itself, in the file it stands in.
        const int s = state_.cursor.placed() ? state_.cursor.slot : 0;
        cursorAndSelection_.placeCursor(s, s == 0 ? found.start : platform::checkedAdd(found.start, state_.shift));
        pages_.redraw(0);
    };
    return task;
}

std::optional<Task<compare::DiffCount>> TaskBuilder::countTask() const
{
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    Task<compare::DiffCount> task;
    task.run = [files, memo = firstDifference_](const std::atomic<bool>& cancel, const Progress&) {
        compare::DiffCount count = files->scan(compare::DiffScan::kDefaultBlock, cancel, {}).count();
        if (count.status == compare::ScanStatus::Found)
            memo->remember(*files, count.first);
        return count;
    };
    return task;
}

void TaskBuilder::FirstDifference::remember(const ReopenedPair& pair, std::optional<std::int64_t> at)
{
    const std::lock_guard lock(mutex);
    for (int f = 0; f < 2; ++f) {
        path[f] = pair.path(f);
        length[f] = pair.length(f);
        written[f] = pair.written(f);
        edits[f] = pair.edits(f);
    }
    shift = pair.shift();
    first = at;
    known = true;
}

std::int64_t TaskBuilder::FirstDifference::noneBefore(const ReopenedPair& pair)
{
    const std::lock_guard lock(mutex);
    if (!known || shift != pair.shift())
        return 0;
    for (int f = 0; f < 2; ++f)
        if (written[f] < 0 || path[f] != pair.path(f) || length[f] != pair.length(f) || written[f] != pair.written(f) ||
            edits[f] != pair.edits(f))
            return 0;
    // Identical files: no run anywhere, so every scan may start at the end.
    return first ? *first : std::max(length[0], length[1]);
}

std::optional<Task<compare::FindResult>> TaskBuilder::findTask(int slot, const std::string& bytes, compare::FindRules rules,
                                                               bool forward, std::int64_t from, std::size_t block)
{
    auto file = std::make_shared<const platform::ReopenedFile>(state_.panel[slot].handle.fd());
    if (file->fd() < 0)
        return std::nullopt;
    const std::shared_ptr<const platform::PieceTable> edits = state_.panel[slot].handle.edits();
    const std::int64_t length = state_.panel[slot].fileLen;
    const std::string name = state_.slot[slot].fileName;
    Task<compare::FindResult> task;
    task.run = [=](const std::atomic<bool>& cancel, const Progress& progress) {
        compare::Finder finder(platform::ByteSource(file->fd(), edits), length, bytes, rules, block);
        finder.nameFile(name);
        finder.setCancelFlag(&cancel);
        finder.setProgress(progress);
        return forward ? finder.next(from) : finder.prev(from);
    };
    task.finish = [this, slot, length = static_cast<std::int64_t>(bytes.size())](const compare::FindResult& found) {
        if (found.cancelled())
            return;
        if (!found.found() || !cursorAndSelection_.showMatch(slot, found.offset, length))
            frontend_.beep();
    };
    return task;
}

std::optional<Task<TaskBuilder::ResyncSearch>> TaskBuilder::resyncTask(std::size_t block)
{
    pages_.takeNewLengths();
    // It searches from the shift the pages showed: leaving the aligned
    // comparison for it is a change of its own, told now, whatever the
    // search finds or however it ends.
    shiftAndAlignment_.leaveForSearch();
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    const std::int64_t top = state_.slot[0].offset;
    Task<ResyncSearch> task;
    task.run = [files, top, block](const std::atomic<bool>& cancel, const Progress& progress) {
        // The first difference from the top of the page may lie far away:
        // that scan reports progress and stops when cancelled.
        std::int64_t first = -1;
        compare::DiffScan scan = files->scan(block, cancel, progress);
        const compare::ScanStatus status = scan.forEachRun(top, [&](const compare::DiffRun& run, const compare::RunHead&) {
            first = run.start;
            return false;
        });
        if (status == compare::ScanStatus::Cancelled)
            return ResyncSearch{compare::ScanStatus::Cancelled, std::nullopt};
        if (first < 0 || first >= files->length(0))
            return ResyncSearch{};
        auto found = compare::resyncFiles(files->source(0), files->length(0), files->source(1), files->length(1), first,
                                          files->shift(), {}, files->path(0), files->path(1));
        return ResyncSearch{found ? compare::ScanStatus::Found : compare::ScanStatus::NoRun, found};
    };
    task.finish = [this](const ResyncSearch& answer) {
        if (answer.status == compare::ScanStatus::Cancelled)
            return;
        if (!state_.comparing() || !answer.found) {
            frontend_.beep();
            return;
        }
        state_.shift = answer.found->shift;
        state_.slot[0].offset = std::max(PagePlacement::pageShowing(answer.found->at), state_.sharedFloor());
        pages_.redraw(0);
        frontend_.shiftChanged(false);
    };
    return task;
}

std::optional<Task<TaskBuilder::RunsOutcome>> TaskBuilder::runsTask(std::function<void()> wake, std::size_t block)
{
    if (shiftAndAlignment_.aligned())
        return std::nullopt;
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    auto arrivals = std::make_shared<Arrivals<RunFound>>();
    arrivals->onArrival(std::move(wake));
    runArrivals_ = arrivals;
    Task<RunsOutcome> task;
    task.run = [files, arrivals, block](const std::atomic<bool>& cancel, const Progress& progress) {
        RunsOutcome outcome;
        compare::DiffScan scan = files->scan(block, cancel, [&](std::int64_t done, std::int64_t total) {
            arrivals->reach(done);
            if (progress)
                progress(done, total);
        });
        // The count falls out of the runs: one reading serves the map, the
        // list and the count.
        outcome.status = scan.forEachRun(0, [&](const compare::DiffRun& run, const compare::RunHead& head) {
            if (!outcome.count.first)
                outcome.count.first = run.start;
            outcome.count.differing += run.length;
            arrivals->add(RunFound{run, head}, run.end());
            return !cancel.load(std::memory_order_relaxed);
        });
        if (outcome.status == compare::ScanStatus::Stopped || cancel.load(std::memory_order_relaxed))
            outcome.status = compare::ScanStatus::Cancelled;
        outcome.count.status = outcome.status;
        if (outcome.status == compare::ScanStatus::Found)
            arrivals->reach(files->length(0));
        return outcome;
    };
    return task;
}

Arrivals<TaskBuilder::RunFound>::Batch TaskBuilder::takeRuns()
{
    if (!runArrivals_)
        return {};
    return runArrivals_->take();
}

} // namespace viewer
