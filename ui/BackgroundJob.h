#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"

// --- Qt --------------------------------------------------------------------
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

/// One long operation of the window (a task the viewer built: a difference
/// search, find, resynchronising, the pair's count, runs or alignment), run
/// on a pool thread so the window
/// stays live. The work is a plain function that looks at a cancel flag now
/// and then and says how far it has come; its answer, or the exception it
/// threw, is handed to a function on the GUI thread.
///
/// A job belongs to the object that started it: cancelling the job, or
/// destroying that object, drops the answer unseen and never waits for the
/// work to notice (it stops by itself at its next look at the flag).
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    /// Called from the working thread with the work done so far and its whole.
    using Progress = compare::Progress;
    template <class R>
    using Work = std::function<R(const std::atomic<bool>& cancel, const Progress& progress)>;

    /// Starts work; done(answer) or failed(exception) later runs on the GUI
    /// thread, unless the job was cancelled first. The job deletes itself
    /// once it has ended.
    template <class R>
    static BackgroundJob* start(QObject* owner, Work<R> work, std::function<void(R)> done,
                                std::function<void(std::exception_ptr)> failed)
    {
        return launch(owner, [work = std::move(work), done = std::move(done), failed = std::move(failed)](
                                 const std::atomic<bool>& cancel, const Progress& progress) -> Delivery {
            try {
                auto answer = std::make_shared<R>(work(cancel, progress));
                return [done, answer] { done(std::move(*answer)); };
            } catch (...) {
                return [failed, error = std::current_exception()] { failed(error); };
            }
        });
    }

    ~BackgroundJob() override;

    /// Once the job has run for delayMs, a progress dialog named name with
    /// label and a Cancel button shows over window until it ends. The
    /// dialog leaves the window live and does not take its keys; it shows
    /// how far the work has come at most once every kProgressRefreshMs.
    void showProgressAfter(QWidget* window, const QString& name, const QString& label, int delayMs);
    static constexpr int kProgressRefreshMs = 250;

    /// How far the work has come, as it last said: 0 to 1.
    double progress() const { return static_cast<double>(progressSteps()) / kSteps; }

    /// Asks the work to stop and ends the job now; its answer is dropped.
    void cancel();

signals:
    /// The job is over: answered, failed or cancelled.
    void ended();

private:
    /// What the working thread hands back: the call to make on the GUI thread.
    using Delivery = std::function<void()>;
    static constexpr int kSteps = 1000;

    explicit BackgroundJob(QObject* owner);
    static BackgroundJob* launch(QObject* owner,
                                 std::function<Delivery(const std::atomic<bool>&, const Progress&)> work);
    void deliver();
    void end();
    void showProgress(const QString& name, const QString& label, QWidget* window);
    /// The work's progress in steps of kSteps, as it last said.
    int progressSteps() const { return progress_->load(std::memory_order_relaxed); }

    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    /// Written by the work as often as it likes; read by the dialog's timer
    /// only, so a fast reporter never floods the window with repaints.
    std::shared_ptr<std::atomic<int>> progress_ = std::make_shared<std::atomic<int>>(0);
    QFutureWatcher<Delivery> watcher_;
    QPointer<QProgressDialog> dialog_;
    bool over_ = false;
};

} // namespace ui
