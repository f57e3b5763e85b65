#include "ui/BackgroundJob.h"

// --- Qt --------------------------------------------------------------------
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace ui {

namespace {

/// The threads jobs run on. Enough of them that a cancelled job still
/// finishing its last block never holds up a new one; never destroyed, so
/// leaving the program does not wait for such a job either.
QThreadPool& jobPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(8);
        return p;
    }();
    return *pool;
}

} // namespace

BackgroundJob::BackgroundJob(QObject* owner) : QObject(owner) {}

BackgroundJob::~BackgroundJob()
{
    *cancel_ = true; // the owner went away: nobody wants the answer
    if (dialog_)
        delete dialog_.data();
}

BackgroundJob* BackgroundJob::launch(QObject* owner,
                                     std::function<Delivery(const std::atomic<bool>&, const Progress&)> work)
{
    auto* job = new BackgroundJob(owner);
    connect(&job->watcher_, &QFutureWatcherBase::finished, job, &BackgroundJob::deliver);
    // The work keeps the flags alive: it may outlive the job.
    job->watcher_.setFuture(QtConcurrent::run(
        &jobPool(), [work = std::move(work), cancel = job->cancel_, steps = job->progress_](QPromise<Delivery>& promise) {
            const Progress progress = [&steps](std::int64_t done, std::int64_t total) {
                if (total > 0)
                    steps->store(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kSteps),
                                 std::memory_order_relaxed);
            };
            promise.addResult(work(*cancel, progress));
        }));
    return job;
}

void BackgroundJob::deliver()
{
    if (over_)
        return;
    const Delivery call = watcher_.future().resultCount() > 0 ? watcher_.result() : Delivery();
    end();
    if (call)
        call();
    emit ended();
    deleteLater();
}

void BackgroundJob::cancel()
{
    if (over_)
        return;
    *cancel_ = true;
    end();
    emit ended();
    deleteLater();
}

void BackgroundJob::end()
{
    over_ = true;
    watcher_.disconnect(this);
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
    }
}

void BackgroundJob::showProgressAfter(QWidget* window, const QString& name, const QString& label, int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, window, name, label] {
        if (!over_)
            showProgress(name, label, window);
    });
}

void BackgroundJob::showProgress(const QString& name, const QString& label, QWidget* window)
{
    auto* dialog = new QProgressDialog(label, tr("Cancel"), 0, kSteps, window);
    dialog->setObjectName(name);
    dialog->setWindowTitle(QStringLiteral("Duoscope"));
    // The window stays live behind it: it repaints, keeps the keys typed
    // meanwhile, and can still be closed.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setValue(progressSteps());
    connect(dialog, &QProgressDialog::canceled, this, &BackgroundJob::cancel);
    // A few repaints a second follow the work, however often it reports.
    auto* refresh = new QTimer(dialog);
    refresh->setInterval(kProgressRefreshMs);
    connect(refresh, &QTimer::timeout, dialog, [this, dialog] {
        if (dialog->value() != progressSteps())
            dialog->setValue(progressSteps());
    });
    refresh->start();
    dialog_ = dialog;
    dialog->show();
}

} // namespace ui
