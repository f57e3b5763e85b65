#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace viewer {

/// A file the aligned job reads.
struct AlignInput {
    platform::ByteSource source; ///< borrowed: a descriptor of the job's own, open while it runs, and the edits over it
    std::int64_t length = 0;   ///< as the slot measured it (of the edited content)
    std::int64_t written = -1; ///< when it was last written, as platform::lookAt tells it; -1: not checked
    std::string path;          ///< for errors (native bytes); empty: they call it File-1 / File-2
    std::int64_t diskLength = -1; ///< the file's own length when edited; -1: length
};

/// How the job ended.
struct AlignOutcome {
    compare::ScanStatus status = compare::ScanStatus::Found; ///< Found (reached the end) or Cancelled
    std::int64_t hunks = 0;                                  ///< found in all
};

/// The aligned comparison's work, for a worker thread: runs compare::Aligner
/// over the whole pair and hands the hunks over as they come.
///
/// Hunks wait in the task until the window takes them (takeHunks, from any
/// thread). Whenever one arrives while none was waiting, wake() is called on
/// the working thread: the window posts itself a call that takes everything
/// waiting by then. So the first hunk after each take is passed on at once,
/// and while the window is busy the hunks gather into one batch, whatever
/// their pace and however long the equal stretches between them.
///
/// progress(done, total) tells how far file 1 is aligned, in steps of at
/// least a thousandth: up to there every hunk has been found. The window
/// is woken for that too, so that pages the job has passed are drawn as
/// aligned even where no hunk came for a long way.
/// run() returns Cancelled soon after the flag is set, and nothing more is
/// handed over. A read failure, a file that ends before its length, or one
/// whose length or write time is found changed (at each wake and at the end)
/// throws platform::IoError.
class AlignTask {
public:
    using Progress = compare::Progress;
    using Wake = std::function<void()>;

    AlignTask(AlignInput first, AlignInput second, std::size_t blockSize = compare::DiffScan::kDefaultBlock);

    /// Runs once, on the working thread.
    AlignOutcome run(const std::atomic<bool>& cancel, const Progress& progress = {}, const Wake& wake = {});

    /// The hunks that arrived since the last take, in order; settled, if
    /// given, gets how far file 1 is aligned with them (no hunk still to
    /// come starts before it).
    std::vector<compare::Hunk> takeHunks(std::int64_t* settled = nullptr);

    /// What a wait for the job ends on.
    enum class Waited { Reached, Finished, Cancelled };
    /// Blocks until the job has found a hunk that starts at or after file
    /// 1's offset at1 (Reached), or ended, or cancel is set; tells progress
    /// meanwhile. For any thread but the job's.
    Waited waitForHunkFrom(std::int64_t at1, const std::atomic<bool>& cancel, const Progress& progress = {});
    /// The same, until the job has found at least count hunks in all.
    Waited waitForHunkCount(std::int64_t count, const std::atomic<bool>& cancel, const Progress& progress = {});
    /// The same, until file 1 is aligned up to at1.
    Waited waitForSettled(std::int64_t at1, const std::atomic<bool>& cancel, const Progress& progress = {});

private:
    /// Throws an IoError when a file's length or write time is not what it was.
    void checkUnchanged() const;

    Waited waitUntil(const std::function<bool()>& reached, const std::atomic<bool>& cancel, const Progress& progress);

    AlignInput file_[2];
    std::size_t blockSize_;
    std::mutex mutex_;
    std::condition_variable grew_; ///< a hunk came, file 1 is aligned further, or the job ended
    std::vector<compare::Hunk> waiting_;
    std::int64_t settled_ = 0;        ///< file 1 is aligned up to here
    std::int64_t lastStart_ = -1;     ///< file 1's offset of the last hunk found
    std::int64_t found_ = 0;          ///< hunks found in all
    bool ended_ = false;
    bool wakeAsked_ = false; ///< the window was woken and has not taken yet
};

} // namespace viewer
