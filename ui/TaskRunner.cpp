/*
 * Forwards the steps that the header's templates need to MainWindow, whose full definition is
 * required only here; the header gets by with a forward declaration.
 */
#include "ui/TaskRunner.h"

// --- Project ---------------------------------------------------------------
#include "ui/MainWindow.h"

namespace ui {

// The window is also the Qt parent, so it deletes the runner.
TaskRunner::TaskRunner(MainWindow& window) : QObject(&window), window_(window) {}

void TaskRunner::beep() { window_.beep(); }

void TaskRunner::guarded(const std::function<void()>& handler) { window_.guarded(handler); }

bool TaskRunner::retryAfter(std::exception_ptr failure) { return window_.viewer().retryAfter(failure); }

void TaskRunner::hold(BackgroundJob* job, const QString& name, const QString& label, int delayMs)
{
    job->showProgressAfter(&window_, name, label, delayMs);
    window_.holdCommandsDuring(job);
}

} // namespace ui
