#include "viewer/AlignTask.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <utility>

namespace viewer {

AlignTask::AlignTask(AlignInput first, AlignInput second, std::size_t blockSize)
    : file_{std::move(first), std::move(second)}, blockSize_(blockSize)
{
}

AlignOutcome AlignTask::run(const std::atomic<bool>& cancel, const Progress& progress, const Wake& wake)
{
    compare::Aligner aligner(file_[0].fd, file_[0].length, file_[1].fd, file_[1].length, blockSize_);
    aligner.nameFiles(file_[0].path, file_[1].path);
    aligner.setCancelFlag(&cancel);

    const std::int64_t total = file_[0].length;
    const std::int64_t step = std::max<std::int64_t>(total / 1000, 1);
    std::int64_t reported = -1;
    auto tell = [&](std::int64_t done) {
        if (progress && (reported < 0 || done - reported >= step || done == total)) {
            progress(done, total);
            reported = done;
        }
    };
    tell(0);

    AlignOutcome outcome;
    outcome.status = aligner.forEachHunk([&](const compare::Hunk& hunk) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            first = waiting_.empty();
            waiting_.push_back(hunk);
        }
        ++outcome.hunks;
        if (first) {
            checkUnchanged();
            if (wake)
                wake();
        }
        tell(hunk.at[0] + (hunkHolds(hunk.kind, 0) ? hunk.length : 0));
        return true;
    });
    if (outcome.status == compare::ScanStatus::Stopped || cancel.load(std::memory_order_relaxed)) {
        outcome.status = compare::ScanStatus::Cancelled;
        return outcome;
    }
    checkUnchanged();
    tell(total);
    return outcome;
}

std::vector<compare::Hunk> AlignTask::takeHunks()
{
    std::vector<compare::Hunk> out;
    const std::lock_guard lock(mutex_);
    out.swap(waiting_);
    return out;
}

void AlignTask::checkUnchanged() const
{
    for (const AlignInput& f : file_) {
        const platform::FileLook now = platform::lookAt(f.fd);
        if (now.length != f.length || (f.written >= 0 && now.written != f.written))
            throw platform::IoError::cannotRead(f.path, static_cast<int>(&f - file_) + 1, platform::kErrorChangedWhileAligned);
    }
}

} // namespace viewer
