#include "viewer/Viewer.h"

#include "compare/DiffStops.h"
#include "compare/Resync.h"
#include "platform/Arith.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/HexText.h"
#include "platform/ReadAt.h"
#include "platform/ReopenedFile.h"
#include "dump/PageFormatter.h"
#include "dump/PageRenderer.h"
#include "viewer/PagePlacement.h"
#include "viewer/ReopenedPair.h"
#include "platform/OffsetInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace viewer {

std::int32_t wheelStep(const WheelModifiers& m)
{
    if (m.button)
        return 0x10;
    const int set = (m.shift ? 1 : 0) | (m.ctrl ? 2 : 0) | (m.alt ? 4 : 0);
    //                                  -     S     C     SC     A      SA      CA      SCA
    static const std::int32_t steps[8] = {0x10, 0x20, 0x80, 0x200, 0x100, 0x400, 0x800, 0x1000};
    return steps[set];
}

std::string shiftText(std::int64_t shift)
{
    const char sign = shift < 0 ? '-' : '+';
    const auto size = shift < 0 ? 0 - static_cast<std::uint64_t>(shift) : static_cast<std::uint64_t>(shift);
    std::string out(1, sign);
    out += '$';
    out += platform::hexText(size);
    out += " (";
    out += sign;
    out += std::to_string(size);
    out += ')';
    return out;
}

std::vector<std::string> commandLinePaths(std::vector<std::string> args)
{
    const auto end = std::find(args.begin(), args.end(), "--");
    if (end != args.end())
        args.erase(end);
    return args;
}

void Viewer::chooseFile(int slot)
{
    auto chosen = frontend_.runOpenDialog(slot);
    if (!chosen)
        return; // the slot keeps its file open, as if nothing had happened
    openInto(slot, *chosen);
}

void Viewer::openInto(int slot, const std::string& path)
{
    state_.panel[slot].handle.close();
    load(slot, path);
    if (slot == 0)
        frontend_.enableSlot2Button();
}

void Viewer::load(int slot, const std::string& path)
{
    dump::Panel& panel = state_.panel[slot];
    if (slot == 0)
        frontend_.showDate();
    state_.slot[slot].fileName = path;
    dropAlignment(); // its table was for the files before
    leftByShift_ = false;
    const std::int64_t probed = platform::probeFileSize(path); // an IoError leaves here, unreported
    refuseFileOfOtherSlot(slot, path);
    panel.fileLen = probed;
    if (const auto sel = selection(); sel && sel->slot == slot)
        dropSelection(); // bytes of the file before; the open draws the panel

    const bool opened = panel.handle.open(path);
    try {
        if (!opened) {
            frontend_.showError(slot == 0 ? "File-1 Open error." : "File Open error.");
        } else {
            // What the handle holds: a pseudo-file's copy may differ from
            // what the probe counted a moment before.
            const platform::FileLook held = panel.handle.look();
            if (held.length >= 0)
                panel.fileLen = held.length;
            panel.fileTime = held.written;
            frontend_.setStatus(slot, path, panel.fileLen);
            state_.fileFlags |= 1 << slot;
            state_.slot[slot].offset = 0;
            state_.shift = 0; // a new pair starts lined up
            state_.lenNoticeCount = 0;
            if (!state_.cursor.placed() || state_.cursor.slot == slot || !state_.loaded(state_.cursor.slot))
                placeCursor(slot, 0);
            markCursor();
            if (!display_.drawPanel(slot, 0))
                frontend_.showError("File Open error.");
        }
    } catch (const platform::IoError&) {
        frontend_.showError(slot == 0 ? "File I/O error." : "File-2 I/O error.");
    }

    if (slot == 1 && state_.fileFlags == 3) {
        state_.lenNoticeCount = 0;
        display_.drawComparison(0);
    }
    frontend_.slotOpened(slot);
}

void Viewer::refuseFileOfOtherSlot(int slot, const std::string& path) const
{
    // Both slots may share-lock one file, so the lock cannot tell; the
    // identity also catches hard and symbolic links to it.
    const platform::FileHandle& other = state_.panel[1 - slot].handle;
    const auto id = platform::fileIdOf(path);
    if (other.isOpen() && id && *id == other.id())
        throw platform::IoError::cannotOpen(path, platform::kErrorOpenInOtherPanel);
}

void Viewer::openDropped(const std::string& path)
{
    state_.dropToggle ^= 1;
    openInto(state_.dropToggle == 1 ? 0 : 1, path);
}

bool Viewer::openCommandLine(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 || paths.size() == 2) {
        for (std::size_t s = 0; s < paths.size(); ++s) {
            try {
                openInto(static_cast<int>(s), paths[s]);
            } catch (const std::exception& e) {
                // Report and go on: the other path and drops must still work.
                frontend_.reportFailure(e);
            }
        }
    }
    return !paths.empty();
}

void Viewer::startupRedraw()
{
    takeNewLengths();
    // At the stored offsets: 0 after the start-up opens, unless the user has
    // already moved, and then the panels must not jump back to 0.
    redrawShown();
}

void Viewer::redrawShown()
{
    markCursor();
    switch (state_.fileFlags) {
    case 1:
        display_.drawPanel(0, state_.slot[0].offset);
        break;
    case 2:
        display_.drawPanel(1, state_.slot[1].offset);
        break;
    case 3:
        display_.drawComparison(state_.slot[0].offset, lowerOffset());
        break;
    default:
        break;
    }
}

void Viewer::setTextCodec(const text::TextCodec& codec)
{
    state_.panel[0].codec = &codec;
    state_.panel[1].codec = &codec;
    redrawShown();
}

bool Viewer::setPageRows(int rows)
{
    const std::int32_t size = std::clamp(rows, 1, dump::kMaxPageRows) * 16;
    if (state_.panel[0].pageSize == size && state_.panel[1].pageSize == size)
        return false;
    state_.panel[0].pageSize = size;
    state_.panel[1].pageSize = size;
    return true;
}

void Viewer::closeFiles()
{
    state_.panel[0].handle.close();
    state_.panel[1].handle.close();
}

int Viewer::currentSlot() const
{
    return state_.loaded(0) ? 0 : state_.loaded(1) ? 1 : -1;
}

bool Viewer::takeNewLengths()
{
    bool changed[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        dump::Panel& panel = state_.panel[s];
        if (!state_.loaded(s) || !panel.handle.isOpen())
            continue;
        const platform::FileLook look = panel.handle.look();
        const std::int64_t now = look.length;
        if (!changedSince(look, panel.fileLen, panel.fileTime))
            continue;
        panel.fileLen = now;
        panel.fileTime = look.written;
        std::int64_t& offset = state_.slot[s].offset;
        if (offset >= now)
            offset = lastPage(s);
        frontend_.setStatus(s, state_.slot[s].fileName, now);
        changed[s] = true;
    }
    if (!changed[0] && !changed[1])
        return false;
    state_.lenNoticeCount = 0;
    dropAlignment(); // found for the contents before; the window aligns anew
    if (state_.comparing() && state_.panel[0].fileLen == state_.panel[1].fileLen)
        frontend_.showDate();
    // The pages on screen may show bytes the files no longer hold.
    if (state_.comparing())
        redraw(0);
    else
        for (int s = 0; s < 2; ++s)
            if (changed[s])
                redraw(s);
    frontend_.filesChanged({changed[0], changed[1]});
    return true;
}

bool Viewer::drawPages(int slot)
{
    markCursor();
    const int first = state_.comparing() ? 0 : slot;
    const int last = state_.comparing() ? 1 : slot;
    const std::int64_t offset = state_.slot[state_.comparing() ? 0 : slot].offset;
    if (state_.comparing())
        display_.drawComparison(offset, lowerOffset());
    else
        display_.drawPanel(slot, offset);
    for (int s = first; s <= last; ++s) {
        const dump::Panel& p = state_.panel[s];
        const std::int64_t at = state_.comparing() && s == 1 ? lowerOffset() : offset;
        const std::int64_t want = std::clamp<std::int64_t>(p.fileLen - at, 0, p.pageSize);
        if (p.readLen >= 0 && p.readLen < want)
            return false;
    }
    return true;
}

void Viewer::redraw(int slot)
{
    if (!drawPages(slot) && takeNewLengths())
        drawPages(slot);
}

std::int64_t Viewer::lastPage(int slot) const
{
    const std::int64_t len = state_.panel[slot].fileLen;
    const std::int64_t page = state_.panel[slot].pageSize;
    return len > 0 && page > 0 ? (len - 1) / page * page : 0;
}

void Viewer::stepForward(std::int64_t n)
{
    takeNewLengths();
    if (state_.comparing()) {
        const std::int64_t next = platform::checkedAdd(state_.slot[0].offset, n);
        if (next >= state_.panel[0].fileLen) {
            frontend_.beep();
            return;
        }
        state_.slot[0].offset = next;
        redraw(0);
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (!state_.loaded(s))
            continue;
        const std::int64_t next = platform::checkedAdd(state_.slot[s].offset, n);
        if (next < state_.panel[s].fileLen) {
            state_.slot[s].offset = next;
            redraw(s);
        } else {
            frontend_.beep();
        }
    }
}

void Viewer::stepBack(std::int64_t n)
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    const std::int64_t back = platform::checkedSub(state_.slot[s].offset, n);
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    state_.slot[s].offset = back < floor ? floor : back;
    redraw(s);
}

void Viewer::backOneByte()
{
    takeNewLengths();
    if (state_.comparing() && state_.shift != 0) {
        // Slot 1 must not go before its start; at the floor nothing moves.
        if (state_.slot[0].offset - 1 >= state_.sharedFloor()) {
            state_.slot[0].offset -= 1;
            redraw(0);
        }
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (!state_.loaded(s))
            continue;
        std::int64_t& offset = state_.slot[s].offset;
        if (offset - 1 < 0) {
            offset = 0;
        } else {
            offset -= 1;
            redraw(s);
        }
        if (state_.comparing())
            return; // the shared offset has moved; slot 1 follows it
    }
}

void Viewer::turnWheel(const WheelModifiers& mods, std::int32_t delta)
{
    const std::int32_t step = wheelStep(mods);
    if (delta > 0)
        stepBack(step);
    else
        stepForward(step);
}

void Viewer::moveTo(std::int64_t offset)
{
    const int s = currentSlot();
    if (s < 0)
        return;
    // A file that shrank since the caller checked offset.
    if (takeNewLengths() && offset >= state_.panel[s].fileLen)
        offset = lastPage(s);
    state_.slot[s].offset = state_.comparing() ? std::max(offset, state_.sharedFloor()) : offset;
    redraw(s);
}

void Viewer::moveToRowOf(std::int64_t offset) { moveTo(PagePlacement::rowOf(offset)); }

void Viewer::moveToEnd()
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    moveTo(lastPage(s));
}

template <class Answer>
void Viewer::runHere(const std::function<std::optional<Task<Answer>>()>& build)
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

bool Viewer::retryAfter(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const platform::IoError&) {
        // A file that changed length during the run: run again on its new
        // length; any other read error is the caller's to report.
        if (!takeNewLengths())
            throw;
    }
    return true;
}

std::optional<Task<compare::RunSearch>> Viewer::differenceTask(bool forward, std::size_t block)
{
    takeNewLengths(); // the search reads the lengths the files have now
    if (aligned_.on()) {
        // The table knows the hunks found so far: nothing to read or wait for.
        Task<compare::RunSearch> task;
        task.run = [](const std::atomic<bool>&, const Progress&) { return compare::RunSearch{}; };
        task.finish = [this, forward](const compare::RunSearch&) { stepHunk(forward); };
        return task;
    }
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    const std::int64_t top = state_.slot[0].offset;
    const std::int64_t page = state_.panel[0].pageSize;
    Task<compare::RunSearch> task;
    task.run = [files, top, page, forward, block](const std::atomic<bool>& cancel, const Progress& progress) {
        compare::DiffScan scan = files->scan(block, cancel, progress);
        return forward ? compare::Stops::next(scan, top, page, PagePlacement::kRowsAbove)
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
        placeCursor(s, s == 0 ? found.start : platform::checkedAdd(found.start, state_.shift));
        redraw(0);
    };
    return task;
}

std::optional<Task<compare::DiffCount>> Viewer::countTask() const
{
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    Task<compare::DiffCount> task;
    task.run = [files](const std::atomic<bool>& cancel, const Progress&) {
        return files->scan(compare::DiffScan::kDefaultBlock, cancel, {}).count();
    };
    return task;
}

std::optional<Task<compare::FindResult>> Viewer::findTask(int slot, const std::string& bytes, bool ignoreCase,
                                                          bool forward, std::int64_t from, std::size_t block)
{
    auto file = std::make_shared<const platform::ReopenedFile>(state_.panel[slot].handle.fd());
    if (file->fd() < 0)
        return std::nullopt;
    const std::int64_t length = state_.panel[slot].fileLen;
    const std::string name = state_.slot[slot].fileName;
    Task<compare::FindResult> task;
    task.run = [=](const std::atomic<bool>& cancel, const Progress& progress) {
        compare::Finder finder(file->fd(), length, bytes, ignoreCase, block);
        finder.nameFile(name);
        finder.setCancelFlag(&cancel);
        finder.setProgress(progress);
        return forward ? finder.next(from) : finder.prev(from);
    };
    task.finish = [this, slot, length = static_cast<std::int64_t>(bytes.size())](const compare::FindResult& found) {
        if (found.cancelled())
            return;
        if (!found.found() || !showMatch(slot, found.offset, length))
            frontend_.beep();
    };
    return task;
}

std::optional<Task<Viewer::ResyncSearch>> Viewer::resyncTask(std::size_t block)
{
    takeNewLengths();
    // It searches from the shift the pages showed: leaving the aligned
    // comparison for it is a change of its own, told now, whatever the
    // search finds or however it ends.
    if (leaveAlignment()) {
        redraw(0);
        frontend_.shiftChanged(true);
    }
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
        auto found = compare::resyncFiles(files->fd(0), files->length(0), files->fd(1), files->length(1), first,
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
        redraw(0);
        frontend_.shiftChanged(false);
    };
    return task;
}

void Viewer::nextDifference()
{
    runHere<compare::RunSearch>([this] { return differenceTask(true); });
}

void Viewer::previousDifference()
{
    runHere<compare::RunSearch>([this] { return differenceTask(false); });
}

void Viewer::resynchronise()
{
    runHere<ResyncSearch>([this] { return resyncTask(); });
}

void Viewer::shiftBy(std::int64_t n)
{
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

void Viewer::shiftUpperBy(std::int64_t n)
{
    const bool left = leaveAlignment();
    const std::int64_t upper = platform::checkedAdd(state_.slot[0].offset, n);
    if (!state_.comparing() || upper < 0 || upper >= state_.panel[0].fileLen) {
        refuseShift(left);
        return;
    }
    const std::int64_t shift = platform::checkedSub(state_.shift, n);
    state_.slot[0].offset = upper;
    setShift(shift, left);
}

void Viewer::resetShift()
{
    const bool left = leaveAlignment();
    if (state_.comparing() && (left || state_.shift != 0))
        setShift(0, left);
}

void Viewer::refuseShift(bool left)
{
    // The aligned comparison was left all the same, under the shift shown.
    if (left) {
        redraw(0);
        frontend_.shiftChanged(true);
    }
    frontend_.beep();
}

void Viewer::setShift(std::int64_t shift, bool leftAlignment)
{
    state_.shift = shift;
    redraw(0);
    frontend_.shiftChanged(leftAlignment);
}

void Viewer::startAlignment()
{
    if (!state_.comparing())
        return;
    leftByShift_ = false;
    alignWork_.reset();
    aligned_.start(state_.panel[0].fileLen, state_.panel[1].fileLen);
    display_.setCellJudge(&aligned_);
    state_.shift = 0;
    redraw(0);
}

void Viewer::stopAlignment()
{
    leftByShift_ = false;
    if (!aligned_.on())
        return;
    dropAlignment();
    state_.shift = 0;
    if (state_.comparing())
        redraw(0);
}

void Viewer::dropAlignment()
{
    aligned_.stop();
    alignWork_.reset();
    display_.setCellJudge(nullptr);
}

bool Viewer::leaveAlignment()
{
    if (!aligned_.on())
        return false;
    const std::int64_t lower = lowerOffset();
    dropAlignment();
    state_.shift = lower - state_.slot[0].offset;
    leftByShift_ = true;
    return true;
}

std::optional<Task<AlignOutcome>> Viewer::alignTask(std::function<void()> wake, std::size_t block)
{
    if (!aligned_.on())
        return std::nullopt;
    auto files = ReopenedPair::of(state_);
    if (!files)
        return std::nullopt;
    AlignInput input[2];
    for (int f = 0; f < 2; ++f)
        input[f] = {files->fd(f), files->length(f), files->written(f), files->path(f)};
    auto work = std::make_shared<AlignTask>(input[0], input[1], block);
    alignWork_ = work;
    Task<AlignOutcome> task;
    task.run = [files, work, wake = std::move(wake)](const std::atomic<bool>& cancel, const Progress& progress) {
        return work->run(cancel, progress, wake);
    };
    task.finish = [this, work](const AlignOutcome& outcome) {
        if (work != alignWork_)
            return; // the table it filled has gone
        const std::int64_t before = aligned_.table()->frontier(0);
        aligned_.table()->append(work->takeHunks());
        if (outcome.status == compare::ScanStatus::Found)
            aligned_.table()->finish();
        alignWork_.reset();
        alignmentGrew(before);
    };
    return task;
}

std::size_t Viewer::takeAlignedHunks()
{
    if (!alignWork_ || !aligned_.on())
        return 0;
    const std::vector<compare::Hunk> batch = alignWork_->takeHunks();
    const std::int64_t before = aligned_.table()->frontier(0);
    aligned_.table()->append(batch);
    alignmentGrew(before);
    return batch.size();
}

std::optional<Task<Viewer::RunsOutcome>> Viewer::runsTask(std::function<void()> wake, std::size_t block)
{
    if (aligned_.on())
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

Arrivals<Viewer::RunFound>::Batch Viewer::takeRuns()
{
    if (!runArrivals_)
        return {};
    return runArrivals_->take();
}

std::int64_t Viewer::lowerOffset() const
{
    return aligned_.on() ? aligned_.lowerStart(state_.slot[0].offset) : state_.lowerOffset();
}

void Viewer::alignmentGrew(std::int64_t settledBefore)
{
    if (aligned_.on() && state_.comparing() && state_.slot[0].offset + state_.panel[0].pageSize > settledBefore)
        redraw(0);
}

void Viewer::stepHunk(bool forward)
{
    takeNewLengths();
    const auto hunk = state_.comparing() ? aligned_.step(state_.slot[0].offset, forward) : std::nullopt;
    if (!hunk) {
        frontend_.beep();
        return;
    }
    showHunk(*hunk);
}

void Viewer::showHunk(std::size_t hunk)
{
    const AlignmentTable* table = aligned_.table();
    if (!table || hunk >= table->size() || !state_.comparing())
        return;
    const std::int64_t len1 = state_.panel[0].fileLen;
    // A hunk at file 1's end (bytes only file 2 holds there) shows on its last page.
    const auto& record = table->record(hunk);
    const std::int64_t at = std::min(record.at[0], len1 > 0 ? len1 - 1 : 0);
    state_.slot[0].offset = std::max(PagePlacement::pageShowing(at), state_.sharedFloor());
    aligned_.remember(hunk, state_.slot[0].offset);
    // The cursor goes to the hunk's first byte in the file it stands in.
    const int s = state_.cursor.placed() ? state_.cursor.slot : 0;
    if (record.at[s] < state_.panel[s].fileLen)
        placeCursor(s, record.at[s]);
    redraw(0);
}

void Viewer::showDifference(const compare::Hunk& row)
{
    if (const AlignmentTable* table = aligned_.table()) {
        if (const auto i = table->hunkAt(0, row.at[0]); i) {
            // Several hunks may share file 1's place: the row's own.
            std::size_t k = *i;
            while (k < table->size() && table->record(k).at[1] != row.at[1])
                ++k;
            showHunk(k < table->size() ? k : *i);
            return;
        }
    }
    moveTo(PagePlacement::pageShowing(row.at[0]));
}

bool Viewer::filesChangedOnDisk() const
{
    for (int s = 0; s < 2; ++s) {
        const dump::Panel& p = state_.panel[s];
        if (state_.loaded(s) && changedSince(p.handle.look(), p.fileLen, p.fileTime))
            return true;
    }
    return false;
}

std::optional<std::string> Viewer::goTo(const std::string& text)
{
    const platform::OffsetInput in = goToInput(text);
    if (!in.ok())
        return in.error;
    return std::nullopt;
}

platform::OffsetInput Viewer::goToInput(const std::string& text)
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return platform::OffsetInput::noFile();
    const platform::OffsetInput in = platform::OffsetInput::parse(text, state_.slot[s].offset, state_.panel[s].fileLen);
    if (in.ok())
        moveTo(*in.target);
    return in;
}

bool Viewer::showMatch(int slot, std::int64_t at, std::int64_t length)
{
    if (state_.comparing() && PagePlacement::pageShowing(at) >= state_.panel[0].fileLen)
        return false;
    const dump::ByteSpan match{at, platform::checkedAdd(at, length)};
    setSelection(slot, match, match);
    const int moving = state_.comparing() ? 0 : slot;
    state_.slot[moving].offset = PagePlacement::pageShowing(at);
    placeCursor(slot, at);
    redraw(moving);
    return true;
}

std::optional<dump::ByteSpan> Viewer::shownMatch(int slot) const
{
    const dump::ByteSpan m = state_.panel[slot].mark;
    if (m.end <= m.start)
        return std::nullopt;
    return m;
}

std::optional<Viewer::Selection> Viewer::selection() const
{
    for (int s = 0; s < 2; ++s)
        if (shownMatch(s))
            return Selection{s, state_.panel[s].mark};
    return std::nullopt;
}

void Viewer::setSelection(int slot, dump::ByteSpan bytes, dump::ByteSpan anchor)
{
    state_.panel[1 - slot].mark = {};
    state_.panel[slot].mark = bytes;
    state_.anchor = anchor;
    frontend_.selectionChanged();
}

void Viewer::dropSelection()
{
    state_.panel[0].mark = {};
    state_.panel[1].mark = {};
    frontend_.selectionChanged();
}

void Viewer::clearSelection()
{
    if (!selection())
        return;
    dropSelection();
    redrawShown();
}

dump::PageBytes Viewer::shownPage(int slot) const
{
    const dump::Panel& p = state_.panel[slot];
    // A panel without a file shows no bytes, whatever its buffer holds.
    return {*p.codec, p.pageBuf.data(), state_.loaded(slot) ? p.readLen : 0, p.pageOffset};
}

dump::PanelGrid Viewer::shownGrid(int slot)
{
    const dump::Panel& p = state_.panel[slot];
    return dump::pageGrid(frontend_.panelCanvas(slot), p.pageOffset, p.readLen);
}

void Viewer::pressAt(int slot, int x, int y, bool extend)
{
    const auto hit = dump::bytesAt(shownGrid(slot), shownPage(slot), x, y);
    const auto sel = selection();
    if (!hit) {
        if (!extend)
            clearSelection();
        return;
    }
    if (extend && sel && sel->slot == slot) {
        extendSelection(slot, *hit);
        return;
    }
    setSelection(slot, *hit, *hit);
    placeCursor(slot, hit->start);
    state_.cursor.drawn = true;
    redrawShown();
}

void Viewer::dragTo(int slot, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot)
        return;
    if (const auto hit = dump::nearestBytes(shownGrid(slot), shownPage(slot), x, y))
        extendSelection(slot, *hit);
}

void Viewer::dragScroll(int slot, int rows, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot || rows == 0)
        return;
    takeNewLengths();
    const int s = state_.comparing() ? 0 : slot;
    std::int64_t& offset = state_.slot[s].offset;
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    const std::int64_t next = std::max(platform::checkedAdd(offset, std::int64_t{rows} * 0x10), floor);
    if (next < state_.panel[s].fileLen && next != offset) {
        offset = next;
        redraw(s);
    }
    dragTo(slot, x, y);
}

void Viewer::extendSelection(int slot, dump::ByteSpan to)
{
    const dump::ByteSpan a = state_.anchor;
    const dump::ByteSpan next{std::min(a.start, to.start), std::max(a.end, to.end)};
    if (next == state_.panel[slot].mark)
        return; // a drag within the bytes it was already on
    setSelection(slot, next, a);
    redrawShown();
}

std::string Viewer::selectedBytes() const
{
    const auto sel = selection();
    if (!sel)
        return {};
    const dump::Panel& p = state_.panel[sel->slot];
    const std::int64_t n = sel->bytes.end - sel->bytes.start;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    const std::int64_t got = platform::readAt(p.handle.fd(), sel->bytes.start, bytes.data(), n);
    const int err = errno;
    const std::string& file = state_.slot[sel->slot].fileName;
    if (got < 0)
        throw platform::IoError::cannotRead(file, err);
    if (got < n)
        throw platform::IoError::cannotRead(file, platform::kErrorEndsBeforeSelection);
    return bytes;
}

void Viewer::copySelection(dump::CopyFormat format)
{
    const auto sel = selection();
    if (!sel) {
        frontend_.beep();
        return;
    }
    const std::int64_t size = sel->bytes.end - sel->bytes.start;
    if (size > kCopyLimit) {
        frontend_.refuseLargeCopy(size, kCopyLimit);
        return;
    }
    if (size > kCopyAsksAbove && !frontend_.confirmLargeCopy(size))
        return;
    frontend_.setClipboardText(dump::selectionText(format, selectedBytes(), *state_.panel[sel->slot].codec));
}

void Viewer::placeCursor(int slot, std::int64_t at)
{
    state_.cursor = Cursor{slot, at, shownOffset(state_, slot), state_.cursor.drawn};
}

void Viewer::drawCursor()
{
    if (state_.cursor.drawn)
        return;
    state_.cursor.drawn = true;
    redrawShown();
}

void Viewer::markCursor()
{
    Cursor& c = state_.cursor;
    if (c.placed() && state_.loaded(c.slot)) {
        const std::int64_t page = shownOffset(state_, c.slot);
        if (page != c.page) {
            const std::int64_t last = std::max<std::int64_t>(state_.panel[c.slot].fileLen - 1, 0);
            c.at = std::clamp(platform::checkedAdd(c.at, platform::checkedSub(page, c.page)), std::int64_t{0}, last);
            c.page = page;
        }
    }
    const auto other = counterpart(state_);
    for (int s = 0; s < 2; ++s) {
        dump::CursorMark& mark = state_.panel[s].cursor;
        mark = {};
        if (!c.drawn)
            continue;
        if (c.placed() && s == c.slot)
            mark = {c.at, false};
        else if (other)
            mark = {*other, true};
    }
    frontend_.cursorMoved();
}

void Viewer::moveCursor(std::int64_t delta)
{
    takeNewLengths();
    const Cursor c = state_.cursor;
    if (!c.placed() || !state_.loaded(c.slot)) {
        frontend_.beep();
        return;
    }
    const std::int64_t to = platform::checkedAdd(c.at, delta);
    if (to < 0 || to >= state_.panel[c.slot].fileLen) {
        frontend_.beep();
        return;
    }
    // Whole rows, as few as show the byte.
    const std::int64_t page = shownOffset(state_, c.slot);
    const std::int64_t size = state_.panel[c.slot].pageSize;
    std::int64_t rows = 0;
    if (to < page)
        rows = -((page - to + 15) / 16);
    else if (to >= page + size)
        rows = (to - page - size) / 16 + 1;
    const int moving = state_.comparing() ? 0 : c.slot;
    std::int64_t& offset = state_.slot[moving].offset;
    const std::int64_t next = platform::checkedAdd(offset, rows * 16);
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    if (rows != 0 && (next < floor || next >= state_.panel[moving].fileLen)) {
        frontend_.beep();
        return;
    }
    offset = next;
    placeCursor(c.slot, to);
    state_.cursor.drawn = true;
    redraw(moving);
}

void Viewer::copyPage(int slot)
{
    takeNewLengths(); // the page last drawn may hold bytes the file no longer has
    frontend_.setClipboard(clipboardText(slot), *state_.panel[slot].codec);
}

std::string Viewer::clipboardText(int slot) const
{
    return dump::exportText(state_.slot[slot].fileName, state_.panel[slot].copyText);
}

} // namespace viewer
