#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <functional>

namespace viewer {

/// Work done so far and its whole, reported from the thread a task runs on.
using compare::Progress;

/// A long operation as the viewer builds it (a difference search, the
/// count, find, resynchronising). run is self-contained: it reads files of
/// its own (descriptors reopened from the slots', with the lengths, start,
/// page size and shift they had when the task was built), so it may run on
/// any thread while the viewer goes on; it looks at cancel now and then and
/// reports its progress. finish applies the answer on the viewer's thread; a
/// cancelled run's answer changes nothing.
///
/// The window runs every task in the background; the viewer's own commands
/// and the tests run the same task here with runHere.
template <class Answer>
struct Task {
    std::function<Answer(const std::atomic<bool>& cancel, const Progress& progress)> run;
    std::function<void(const Answer& answer)> finish;

    /// Runs the task to its end on this thread and finishes it; returns
    /// the answer.
    Answer runHere() const
    {
        const std::atomic<bool> never{false};
        Answer answer = run(never, Progress());
        if (finish)
            finish(answer);
        return answer;
    }
};

} // namespace viewer
