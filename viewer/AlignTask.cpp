/*
 * Aligns two files on a working thread while other threads collect the hunks or wait for the job
 * to get far enough. The aligner's progress and hunk callbacks update the shared state under
 * mutex_ and notify grew_, on which the waits sleep. The window is woken with the lock released,
 * and not again until takeHunks clears wakeAsked_. A finished, cancelled or failed run sets
 * ended_, so a wait cannot outlast the job.
 */
#include "viewer/AlignTask.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <chrono>
#include <utility>

namespace viewer {

AlignTask::AlignTask(AlignInput first, AlignInput second, std::size_t blockSize)
    : file_{std::move(first), std::move(second)}, blockSize_(blockSize)
{
}

AlignOutcome AlignTask::run(const std::atomic<bool>& cancel, const Progress& progress, const Wake& wake)
{
    compare::Aligner aligner(file_[0].source, file_[0].length, file_[1].source, file_[1].length, blockSize_);
    aligner.nameFiles(file_[0].path, file_[1].path);
    aligner.setCancelFlag(&cancel);

    const std::int64_t total = file_[0].length;
    // A file 1 of 2,500,000 bytes gives steps of 2,500; below 1,000 bytes the division gives 0,
    // which is raised to 1.
    const std::int64_t step = std::max<std::int64_t>(total / 1000, 1);
    std::int64_t reported = -1;
    auto tell = [&](std::int64_t done) {
        if (progress && (reported < 0 || done - reported >= step || done == total)) {
            progress(done, total);
            reported = done;
        }
    };
    tell(0);
    // Marks the job ended for whoever waits on it, however it ends.
    struct EndMark {
        AlignTask& task;
        ~EndMark()
        {
            {
                // Set under the mutex, so that a waiter between its test of ended_ and its sleep
                // cannot miss the notification.
                const std::lock_guard lock(task.mutex_);
                task.ended_ = true;
            }
            task.grew_.notify_all();
        }
    } endMark{*this};

    // Wakes the window once until it takes what waits.
    const auto wakeOnce = [&](std::unique_lock<std::mutex>& lock) {
        // Takes the lock held and gives it back released: wake() may lead straight to takeHunks,
        // which locks the same mutex, and looking at the files should not hold up takers.
        const bool first = !wakeAsked_;
        wakeAsked_ = true;
        lock.unlock();
        grew_.notify_all();
        if (first) {
            checkUnchanged();
            if (wake)
                wake();
        }
    };
    std::int64_t settledStep = 0;
    aligner.setProgress([&](std::int64_t known, std::int64_t) {
        std::unique_lock lock(mutex_);
        if (known <= settled_)
            return;
        settled_ = known;
        // Far enough on to draw again: a page's worth of rows is nothing to
        // the window, a thousandth of the file is what the progress shows.
        if (known - settledStep >= step) {
            settledStep = known;
            wakeOnce(lock);
        } else {
            lock.unlock();
            grew_.notify_all();
        }
        tell(known);
    });

    AlignOutcome outcome;
    outcome.status = aligner.forEachHunk([&](const compare::Hunk& hunk) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        {
            std::unique_lock lock(mutex_);
            waiting_.push_back(hunk);
            lastStart_ = hunk.at[0];
            ++found_;
            wakeOnce(lock);
        }
        ++outcome.hunks;
        // A hunk without bytes of file 1 leaves the progress at its start; one that holds some
        // moves it past them.
        tell(hunk.at[0] + (hunkHolds(hunk.kind, 0) ? hunk.length : 0));
        return true;
    });
    if (outcome.status == compare::ScanStatus::Stopped || cancel.load(std::memory_order_relaxed)) {
        outcome.status = compare::ScanStatus::Cancelled;
        return outcome;
    }
    // Looked at before settled_ reaches the total, so a file changed since the last wake throws
    // instead of counting as aligned to its end. Waiters learn of the new total from EndMark's
    // notification.
    checkUnchanged();
    {
        const std::lock_guard lock(mutex_);
        settled_ = total;
    }
    tell(total);
    return outcome;
}

std::vector<compare::Hunk> AlignTask::takeHunks(std::int64_t* settled)
{
    std::vector<compare::Hunk> out;
    const std::lock_guard lock(mutex_);
    out.swap(waiting_);
    // Cleared under the same lock as the swap: a hunk that arrives after it asks for a new wake,
    // and none is left waiting unannounced.
    wakeAsked_ = false;
    if (settled)
        *settled = settled_;
    return out;
}

AlignTask::Waited AlignTask::waitUntil(const std::function<bool()>& reached, const std::atomic<bool>& cancel,
                                       const Progress& progress)
{
    std::unique_lock lock(mutex_);
    while (true) {
        // Tested before ended_, so a job that got there and then ended still answers Reached.
        if (reached())
            return Waited::Reached;
        if (ended_)
            return Waited::Finished;
        if (cancel.load(std::memory_order_relaxed))
            return Waited::Cancelled;
        const std::int64_t done = settled_;
        // The caller's progress runs unlocked so that it does not stall the job.
        lock.unlock();
        if (progress)
            progress(done, file_[0].length);
        lock.lock();
        // Cancel is a flag nobody notifies: looked at every few frames.
        grew_.wait_for(lock, std::chrono::milliseconds(50));
    }
}

AlignTask::Waited AlignTask::waitForHunkFrom(std::int64_t at1, const std::atomic<bool>& cancel, const Progress& progress)
{
    // lastStart_ is -1 until a hunk comes, so even offset 0 waits for the first one.
    return waitUntil([&] { return lastStart_ >= at1; }, cancel, progress);
}

AlignTask::Waited AlignTask::waitForHunkCount(std::int64_t count, const std::atomic<bool>& cancel,
                                              const Progress& progress)
{
    return waitUntil([&] { return found_ >= count; }, cancel, progress);
}

AlignTask::Waited AlignTask::waitForSettled(std::int64_t at1, const std::atomic<bool>& cancel, const Progress& progress)
{
    return waitUntil([&] { return settled_ >= at1; }, cancel, progress);
}

void AlignTask::checkUnchanged() const
{
    for (const AlignInput& f : file_) {
        const platform::FileLook now = platform::lookAt(f.source.fd);
        // With edits the file on disk is held against diskLength: content of 1,010 bytes over a
        // file of 1,000 expects 1,000. The pointer difference is 0 or 1, hence file number 1 or 2.
        if (now.length != (f.diskLength >= 0 ? f.diskLength : f.length) || (f.written >= 0 && now.written != f.written))
            throw platform::IoError::cannotRead(f.path, static_cast<int>(&f - file_) + 1, platform::kErrorChangedWhileAligned);
    }
}

} // namespace viewer
