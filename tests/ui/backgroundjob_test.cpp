// The progress dialog of a long job: it shows only once the job has run for
// its delay, and follows the work with a few repaints a second however
// often the work says how far it has come.
#include "ui/BackgroundJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using ui::BackgroundJob;

namespace {

const QString kName = QStringLiteral("TestProgress");

/// Counts the repaints of the named progress dialog: each update request
/// of its window is one pass that paints whatever of it changed.
class DialogRepaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->objectName() == kName)
                ++count;
        return false;
    }
};

/// Work that says how far it has come every 50 µs, moving from 0 to the
/// whole over runMs, then waits for stop (or a cancel).
BackgroundJob::Work<int> busyWork(std::shared_ptr<std::atomic<bool>> stop, int runMs)
{
    return [stop, runMs](const std::atomic<bool>& cancel, const BackgroundJob::Progress& progress) {
        const auto start = std::chrono::steady_clock::now();
        while (!*stop && !cancel) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            progress(std::min<std::int64_t>(ms, runMs), runMs);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return 1;
    };
}

} // namespace

class BackgroundJobTest : public QObject {
    Q_OBJECT
private slots:
    void progressShowsAfterTheDelayAndRepaintsAFewTimesASecond()
    {
        QWidget window;
        window.show();
        DialogRepaints repaints;
        qApp->installEventFilter(&repaints);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        constexpr int kRunMs = 1500;
        constexpr int kDelayMs = 300;

        QElapsedTimer clock;
        clock.start();
        bool answered = false;
        BackgroundJob* job = BackgroundJob::start<int>(&window, busyWork(stop, kRunMs), [&](int) { answered = true; },
                                                       [](std::exception_ptr) {});
        job->showProgressAfter(&window, kName, QStringLiteral("Working"), kDelayMs);
        QSignalSpy ended(job, &BackgroundJob::ended);

        qint64 shownAt = -1;
        int valueChanges = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = window.findChild<QProgressDialog*>(kName);
            if (shownAt < 0 && dialog && dialog->isVisible()) {
                shownAt = clock.elapsed();
                QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, [&] { ++valueChanges; });
            }
        });
        watch.start(1);
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= kRunMs, kRunMs + 5000);
        auto* dialog = window.findChild<QProgressDialog*>(kName);
        QVERIFY(dialog && dialog->isVisible());
        const int lastValue = dialog->value();
        const qint64 visibleMs = clock.elapsed() - shownAt;
        *stop = true;
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        qApp->removeEventFilter(&repaints);

        QVERIFY(answered);
        QVERIFY2(shownAt >= kDelayMs, qPrintable(QStringLiteral("shown after %1 ms").arg(shownAt)));
        // The work reported some 20000 times a second; the dialog followed it.
        QVERIFY2(lastValue > 0, "the dialog shows how far the work has come");
        const qint64 refreshes = visibleMs / BackgroundJob::kProgressRefreshMs + 1;
        QVERIFY2(valueChanges <= refreshes,
                 qPrintable(QStringLiteral("%1 value changes in %2 ms").arg(valueChanges).arg(visibleMs)));
        // Showing takes a repaint or two of its own; each change at most one more.
        QVERIFY2(repaints.count <= refreshes + 2,
                 qPrintable(QStringLiteral("%1 repaints in %2 ms").arg(repaints.count).arg(visibleMs)));
        QTRY_VERIFY(!window.findChild<QProgressDialog*>(kName));
    }

    void aJobThatEndsBeforeTheDelayShowsNoDialog()
    {
        QWidget window;
        window.show();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        // A delay far longer than the job, so a slow machine cannot turn it over.
        constexpr int kDelayMs = 1000;
        QElapsedTimer clock;
        clock.start();
        BackgroundJob* job = BackgroundJob::start<int>(&window, busyWork(stop, 100), [](int) {}, [](std::exception_ptr) {});
        job->showProgressAfter(&window, kName, QStringLiteral("Working"), kDelayMs);
        QSignalSpy ended(job, &BackgroundJob::ended);
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { seen = seen || window.findChild<QProgressDialog*>(kName); });
        watch.start(1);
        QTest::qWait(100);
        *stop = true;
        QTRY_COMPARE(ended.count(), 1);
        if (clock.elapsed() >= kDelayMs)
            QSKIP("the machine was too busy to end the job before its delay");
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > kDelayMs + 300, 5000); // past the delay
        QVERIFY(!seen);
        QVERIFY(!window.findChild<QProgressDialog*>(kName));
    }
};

QTEST_MAIN(BackgroundJobTest)
#include "backgroundjob_test.moc"
