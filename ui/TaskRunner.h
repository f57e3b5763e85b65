#pragma once

// --- Project ---------------------------------------------------------------
#include "ui/BackgroundJob.h"
#include "viewer/Task.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace ui {

class MainWindow;

/// The one way the window runs a long operation: the viewer builds a task
/// (viewer::Task), and this runs it as a BackgroundJob, so the window stays
/// live, and hands the answer to the task's finish on the GUI thread.
class TaskRunner : public QObject {
    Q_OBJECT
public:
    template <class Answer>
    using Build = std::function<std::optional<viewer::Task<Answer>>()>;

    explicit TaskRunner(MainWindow& window);

    /// Runs the task that build makes as a command of the user's: the
    /// window's other commands wait until it ends, a progress dialog named
    /// name with label and Cancel shows once it has run delayMs, and Cancel
    /// leaves everything as it was. With no task (nothing to work on) it
    /// beeps. A run that fails because a file changed length meanwhile is
    /// built anew and run again; any other failure goes to the error box.
    template <class Answer>
    void runHolding(Build<Answer> build, const QString& name, const QString& label, int delayMs)
    {
        std::optional<viewer::Task<Answer>> task = build();
        if (!task) {
            beep();
            return;
        }
        auto finish = std::move(task->finish);
        BackgroundJob* job = BackgroundJob::start<Answer>(
            this, std::move(task->run),
            [this, finish](Answer answer) { guarded([&] { finish(answer); }); },
            [this, build, name, label, delayMs](std::exception_ptr failure) {
                guarded([&] {
                    if (retryAfter(failure))
                        runHolding(build, name, label, delayMs);
                });
            });
        hold(job, name, label, delayMs);
    }

    /// Runs task quietly beside whatever the user does: nothing waits for
    /// it and no dialog shows. finish runs on the GUI thread, failed with
    /// the failure; cancelling the job returned drops its answer.
    template <class Answer>
    BackgroundJob* runQuietly(viewer::Task<Answer> task, std::function<void(std::exception_ptr)> failed)
    {
        return BackgroundJob::start<Answer>(
            this, std::move(task.run), [finish = std::move(task.finish)](Answer answer) { finish(answer); },
            std::move(failed));
    }

private:
    void beep();
    void guarded(const std::function<void()>& handler);
    bool retryAfter(std::exception_ptr failure);
    /// Holds the window's commands during job and arms its progress dialog.
    void hold(BackgroundJob* job, const QString& name, const QString& label, int delayMs);

    MainWindow& window_;
};

} // namespace ui
