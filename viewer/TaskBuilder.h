#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"
#include "compare/Finder.h"
#include "compare/Resync.h"
#include "viewer/Arrivals.h"
#include "viewer/ReopenedPair.h"
#include "viewer/Task.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace viewer {

class CursorAndSelection;
class Frontend;
class PageUpdates;
class ShiftAndAlignment;
struct DumpState;

/// The long operations over the files as tasks (see Task): the next or
/// previous difference, the count, find, resynchronising and the runs for
/// the difference map and list; and the commands that run one here (see
/// Viewer for what each finds and how it finishes).
class TaskBuilder {
public:
    /// What resynchronising found: where the files agree again, or none.
    struct ResyncSearch {
        compare::ScanStatus status = compare::ScanStatus::NoRun; ///< Found, NoRun or Cancelled
        std::optional<compare::Resync> found;
    };
    /// A run of differing bytes with its first bytes in each file.
    using RunFound = std::pair<compare::DiffRun, compare::RunHead>;
    /// How the scan of the plain comparison's runs ended, and the count of
    /// differing bytes that its runs add up to.
    struct RunsOutcome {
        compare::ScanStatus status = compare::ScanStatus::Found; ///< Found (reached the end) or Cancelled
        compare::DiffCount count;
    };

    TaskBuilder(DumpState& state, Frontend& frontend, PageUpdates& pages, CursorAndSelection& cursorAndSelection,
                ShiftAndAlignment& shiftAndAlignment)
        : state_(state),
          frontend_(frontend),
          pages_(pages),
          cursorAndSelection_(cursorAndSelection),
          shiftAndAlignment_(shiftAndAlignment)
    {
    }
    TaskBuilder(const TaskBuilder&) = delete;
    TaskBuilder& operator=(const TaskBuilder&) = delete;

    std::optional<Task<compare::RunSearch>> differenceTask(bool forward, std::size_t block);
    std::optional<Task<compare::DiffCount>> countTask() const;
    std::optional<Task<compare::FindResult>> findTask(int slot, const std::string& bytes, compare::FindRules rules, bool forward,
                                                      std::int64_t from, std::size_t block);
    std::optional<Task<ResyncSearch>> resyncTask(std::size_t block);
    std::optional<Task<RunsOutcome>> runsTask(std::function<void()> wake, std::size_t block);
    Arrivals<RunFound>::Batch takeRuns();
    bool retryAfter(std::exception_ptr failure);

    /// F6 or Shift+F6 run here.
    void findDifference(bool forward);
    /// Resynchronising run here.
    void resynchronise();

private:
    /// Runs the task that build makes here, built anew once if a file
    /// changed length meanwhile; a command with nothing to work on beeps.
    template <class Answer>
    void runHere(const std::function<std::optional<Task<Answer>>()>& build);

    DumpState& state_;
    Frontend& frontend_;
    PageUpdates& pages_;
    CursorAndSelection& cursorAndSelection_;
    ShiftAndAlignment& shiftAndAlignment_;
    /// Where the runs of the last runsTask wait.
    std::shared_ptr<Arrivals<RunFound>> runArrivals_;

    /// The first difference the last finished count found, with the pair
    /// (paths, lengths, times of writing, shift) it holds for; written by
    /// the count's thread, read by F6's.
    struct FirstDifference {
        std::mutex mutex;
        std::string path[2];
        std::int64_t length[2] = {-1, -1};
        std::int64_t written[2] = {-1, -1};
        /// The edited contents counted (kept, so another never takes their place).
        std::shared_ptr<const platform::PieceTable> edits[2];
        std::int64_t shift = 0;
        std::optional<std::int64_t> first;
        bool known = false;

        void remember(const ReopenedPair& pair, std::optional<std::int64_t> at);
        /// No difference lies before the offset this gives, for that pair.
        std::int64_t noneBefore(const ReopenedPair& pair);
    };
    std::shared_ptr<FirstDifference> firstDifference_ = std::make_shared<FirstDifference>();
};

} // namespace viewer
