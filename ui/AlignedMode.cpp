/*
 * Runs at most one comparison job at a time for the window and turns its findings into the
 * difference map, the list, the viewer's alignment table and a short summary text. A change of
 * mode, pair or shift goes through restart, which cancels the old job, empties the map and picks
 * the aligner, the plain scan or nothing. The worker thread touches only its Inbox and posts a
 * queued call; takeArrivals then moves the findings on the GUI thread. Each job has its own Inbox,
 * so late results of a cancelled job cannot mix with those of the next.
 */
#include "ui/AlignedMode.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "compare/DiffStops.h"
#include "platform/Errors.h"
#include "platform/ReopenedFile.h"
#include "ui/BackgroundJob.h"
#include "ui/ErrorTexts.h"
#include "ui/DiffCommands.h"
#include "ui/DifferenceListModel.h"
#include "ui/DifferenceListWindow.h"
#include "ui/DifferenceMapStrip.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"
#include "ui/TaskRunner.h"
#include "viewer/AlignTask.h"
#include "viewer/PagePlacement.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QTimer>

namespace ui {

namespace {

const QString kAlignedKey = QStringLiteral("View/AlignedComparison");
const QString kMapKey = QStringLiteral("View/DifferenceMap");

/// Both slots' files, reopened for a job that reads them while it runs.
struct JobFiles {
    platform::ReopenedFile a, b;
    // Carries the descriptor numbers of a and b, not files of its own, so the jobs share the whole
    // struct by shared_ptr and keep it for as long as they read.
    viewer::AlignInput input[2];

    explicit JobFiles(const viewer::DumpState& st) : a(st.panel[0].handle.fd()), b(st.panel[1].handle.fd())
    {
        for (int s = 0; s < 2; ++s) {
            const dump::Panel& p = st.panel[static_cast<std::size_t>(s)];
            input[s] = {s == 0 ? a.fd() : b.fd(), p.fileLen, p.fileTime, st.slot[static_cast<std::size_t>(s)].fileName};
        }
    }
    // A negative descriptor means that file could not be reopened; the start functions then return
    // without a job, and job_ stays null.
    bool ok() const { return a.fd() >= 0 && b.fd() >= 0; }
};

QString number(std::int64_t n) { return QLocale::c().toString(static_cast<qlonglong>(n)); }

} // namespace

/// What a job hands over to the window. The working thread fills it; the
/// window empties it in takeArrivals, called through a queued call that the
/// worker posts when something arrives and none is pending.
struct AlignedMode::Inbox {
    // Null for the plain scan, which is how takeArrivals tells the two kinds of job apart.
    std::shared_ptr<viewer::AlignTask> task; ///< the aligned job's; its hunks wait in it
    // Guards runs only; the counters and the posted flag are atomic and need no lock.
    std::mutex mutex;
    std::vector<std::pair<compare::DiffRun, compare::RunHead>> runs; ///< the plain scan's
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    std::atomic<bool> posted{false};
    /// Who takes the arrivals: reset on the window's thread when the job is
    /// dropped, so a call posted before finds nobody.
    std::shared_ptr<AlignedMode*> taker;

    /// On the working thread: asks the window to take what arrived.
    static void post(const std::shared_ptr<Inbox>& inbox, const std::weak_ptr<AlignedMode*>& taker)
    {
        // exchange returns the old value, so true means a call is already queued. A thousand runs
        // found before the window gets round to them cost one call, not a thousand.
        if (inbox->posted.exchange(true))
            return;
        // The call goes to the application object, as the AlignedMode may be gone when it runs.
        // taker is reset on the same thread that runs the call, so an owner found by lock() stays
        // valid throughout takeArrivals.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [taker] {
                if (const auto who = taker.lock())
                    (*who)->takeArrivals();
            },
            Qt::QueuedConnection);
    }
};

AlignedMode::AlignedMode(MainWindow& window, QMenu* viewMenu) : QObject(&window), window_(window)
{
    viewMenu->addSeparator();
    alignItem_ = viewMenu->addAction(tr("整列して比較(&A)"));
    alignItem_->setObjectName(QStringLiteral("AlignedMode1"));
    alignItem_->setCheckable(true);
    alignItem_->setShortcut(QKeySequence(Qt::Key_F5));
    alignItem_->setShortcutContext(Qt::WindowShortcut);
    // triggered fires for the user's choice but not for setChecked, so the setChecked calls
    // elsewhere in this class do not come back here as new commands.
    connect(alignItem_, &QAction::triggered, this, [this](bool on) { window_.command([this, on] { choose(on); }); });

    mapItem_ = viewMenu->addAction(tr("相違マップ(&M)"));
    mapItem_->setObjectName(QStringLiteral("DifferenceMap1"));
    mapItem_->setCheckable(true);
    mapItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    mapItem_->setShortcutContext(Qt::WindowShortcut);
    connect(mapItem_, &QAction::triggered, this, [this](bool on) {
        window_.command([this, on] {
            showMap(on);
            // Saved here and not in showMap, so a call to showMap from elsewhere leaves the
            // remembered choice alone.
            openSettings()->setValue(kMapKey, on);
        });
    });

    // The list has no settings key, unlike the other two items: it starts unchecked in every run.
    listItem_ = viewMenu->addAction(tr("相違の一覧(&L)"));
    listItem_->setObjectName(QStringLiteral("DifferenceList1"));
    listItem_->setCheckable(true);
    listItem_->setShortcut(QKeySequence(Qt::Key_F9));
    listItem_->setShortcutContext(Qt::WindowShortcut);
    connect(listItem_, &QAction::triggered, this, [this](bool on) { window_.command([this, on] { showList(on); }); });

    listModel_ = new DifferenceListModel(this);
    strip_ = new DifferenceMapStrip(map_, window_.centralWidget());
    strip_->setObjectName(QStringLiteral("DifferenceMapStrip"));
    strip_->hide();
    strip_->currentPage = [this]() -> std::pair<std::int64_t, std::int64_t> {
        // The map follows file 1 alone; without it, offset -1 and size 0 stand for no page.
        const viewer::DumpState& st = window_.viewer().state();
        if (!st.loaded(0))
            return {-1, 0};
        return {st.slot[0].offset, st.panel[0].pageSize};
    };
    strip_->goTo = [this](std::int64_t offset) {
        window_.command([this, offset] {
            viewer::Viewer& v = window_.viewer();
            // Rounds down to a multiple of 16: a click at offset 100 moves to 96.
            if (v.state().loaded(0) || v.state().loaded(1))
                v.moveTo(offset / 16 * 16);
        });
    };

    // The aligned job's progress callback only stores its counters and posts nothing, so this
    // timer is what keeps the percentage moving while no hunks arrive.
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(250);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showSummary(); });

    const auto settings = openSettings();
    // Only the flags and checks are set here; no job starts until a file is opened or a command
    // calls for one.
    wanted_ = settings->value(kAlignedKey, false).toBool();
    alignItem_->setChecked(wanted_);
    const bool map = settings->value(kMapKey, false).toBool();
    mapItem_->setChecked(map);
    mapShown_ = map;
}

AlignedMode::~AlignedMode()
{
    // Also resets the taker, so a call still queued by the worker does not reach the destroyed
    // object.
    cancelJob();
}

int AlignedMode::stripWidth() const { return mapShown_ ? DifferenceMapStrip::kWidth : 0; }

void AlignedMode::choose(bool on)
{
    openSettings()->setValue(kAlignedKey, on);
    wanted_ = on;
    suspended_ = false;
    alignItem_->setChecked(on);
    // restart can start an alignment but does not stop one, and it picks the job by v.aligned();
    // the old alignment has to go first.
    if (!on)
        window_.viewer().stopAlignment();
    restart();
}

void AlignedMode::showMap(bool on)
{
    // Set before sideWidthChanged, because stripWidth answers from this flag.
    mapShown_ = on;
    mapItem_->setChecked(on);
    window_.sideWidthChanged();
    refreshViews();
}

void AlignedMode::showList(bool on)
{
    listShown_ = on;
    listItem_->setChecked(on);
    if (on) {
        if (!listWindow_) {
            listWindow_ = new DifferenceListWindow(*listModel_, &window_);
            listWindow_->goTo = [this](const compare::Hunk& row) {
                // The row is captured by value, since the command may run after the list's own row
                // has gone.
                window_.command([this, row] {
                    viewer::Viewer& v = window_.viewer();
                    if (v.aligned()) {
                        if (const auto i = v.alignment()->hunkAt(0, row.at[0]); i) {
                            // Several hunks may share file 1's place: the row's own.
                            std::size_t k = *i;
                            // Searches forward from hunkAt's answer by the place in file 2. If it
                            // gives hunk 4 with file 2 place 200 and the row has 230, hunk 5 at
                            // 230 is taken; if none matches, hunk 4 is shown.
                            while (k < v.alignment()->size() && v.alignment()->record(k).at[1] != row.at[1])
                                ++k;
                            v.showHunk(k < v.alignment()->size() ? k : *i);
                            return;
                        }
                    }
                    // Reached with no alignment, or when the table has no hunk at that place: the
                    // page is found from file 1's offset alone.
                    v.moveTo(viewer::PagePlacement::pageShowing(row.at[0]));
                });
            };
            // Closing the list only clears its flag and check; a scan already running goes on.
            listWindow_->closed = [this] {
                listShown_ = false;
                listItem_->setChecked(false);
            };
        }
        listWindow_->showBeside(&window_);
    } else if (listWindow_) {
        listWindow_->hide();
    }
    refreshViews();
}

void AlignedMode::refreshViews()
{
    const viewer::Viewer& v = window_.viewer();
    if (const viewer::AlignmentTable* table = v.alignedView().table()) {
        // The table holds all that the map needs; its job goes on.
        map_ = viewer::DifferenceMap(table->length(0));
        for (std::size_t i = 0; i < table->size(); ++i)
            map_.addHunk(table->hunk(i));
        // An unfinished table vouches for file 1 only up to its frontier, so the map must not show
        // the rest as scanned.
        map_.setScanned(table->complete() ? table->length(0) : table->frontier(0));
        strip_->update();
        return;
    }
    // Without a table the map cannot be refilled from here, so the pair is scanned anew unless a
    // job is already streaming.
    if (!job_ && v.state().comparing() && (mapShown_ || listShown_))
        restart();
}

void AlignedMode::slotOpened()
{
    suspended_ = false;
    alignItem_->setChecked(wanted_);
    restart();
}

void AlignedMode::pairChanged() { restart(); }

void AlignedMode::left()
{
    // The shift keys take the pair out for now; the choice stays as it was.
    suspended_ = true;
    alignItem_->setChecked(false);
    restart();
    // Set after restart, which clears stopped_ and would wipe the note; hence the second
    // showSummary.
    stopped_ = tr("整列を解除しました (ずれのキー)。F5 で戻ります");
    showSummary();
}

void AlignedMode::stop() { cancelJob(); }

void AlignedMode::cancelJob()
{
    if (job_)
        job_->cancel();
    // A cancelled job deletes itself later, so the pointer must not be kept.
    job_ = nullptr;
    // Dropping inbox_ alone is not enough: the worker holds its own reference until it notices the
    // cancel flag, and could still post.
    if (inbox_)
        inbox_->taker.reset();
    inbox_.reset();
    progressTimer_->stop();
}

void AlignedMode::restart()
{
    cancelJob();
    viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    stopped_.clear();
    const bool comparing = st.comparing();
    // The map is measured in file 1's bytes; with no pair to compare its length is 0.
    map_ = viewer::DifferenceMap(comparing ? st.panel[0].fileLen : 0);
    if (wanted_ && !suspended_ && comparing)
        v.startAlignment(); // a new table: the one before is for other contents
    if (v.aligned()) {
        listModel_->showTable(*v.alignment());
        startAlignJob();
    } else {
        listModel_->showRuns(st.shift);
        // The plain scan serves only the map and the list, so it is not run while both are hidden.
        if (comparing && (mapShown_ || listShown_))
            startRunsJob();
    }
    showSummary();
    strip_->update();
}

void AlignedMode::startAlignJob()
{
    const auto files = std::make_shared<const JobFiles>(window_.viewer().state());
    if (!files->ok())
        return;
    auto inbox = std::make_shared<Inbox>();
    inbox->task = std::make_shared<viewer::AlignTask>(files->input[0], files->input[1], blockSize);
    inbox->taker = std::make_shared<AlignedMode*>(this);
    inbox_ = inbox;
    const std::weak_ptr<AlignedMode*> taker = inbox->taker;
    job_ = window_.tasks().runQuietly<viewer::AlignOutcome>(
        {[files, inbox, taker](const std::atomic<bool>& cancel, const viewer::Progress&) {
            // The callbacks may capture inbox and taker by reference, because the enclosing lambda
            // owns both and run returns before it ends.
            return inbox->task->run(
                cancel,
                [&inbox](std::int64_t done, std::int64_t total) {
                    inbox->done = done;
                    inbox->total = total;
                },
                [&inbox, &taker] { Inbox::post(inbox, taker); });
         },
         [this](const viewer::AlignOutcome& outcome) { alignDone(outcome.status == compare::ScanStatus::Found); }},
        [this](std::exception_ptr error) { failed(error); });
    progressTimer_->start();
}

void AlignedMode::startRunsJob()
{
    const viewer::DumpState& st = window_.viewer().state();
    const auto files = std::make_shared<const JobFiles>(st);
    if (!files->ok())
        return;
    auto inbox = std::make_shared<Inbox>();
    inbox->taker = std::make_shared<AlignedMode*>(this);
    inbox_ = inbox;
    const std::weak_ptr<AlignedMode*> taker = inbox->taker;
    // Shift and block size are copied on the GUI thread, so the worker does not read state that
    // the window may change meanwhile.
    const std::int64_t shift = st.shift;
    const std::size_t block = blockSize;
    job_ = window_.tasks().runQuietly<compare::ScanStatus>(
        {[files, inbox, taker, shift, block](const std::atomic<bool>& cancel, const viewer::Progress&) {
            compare::DiffScan scan(files->input[0].fd, files->input[0].length, files->input[1].fd,
                                   files->input[1].length, block);
            scan.nameFiles(files->input[0].path, files->input[1].path);
            scan.setShift(shift);
            scan.setCancelFlag(&cancel);
            scan.setProgress([&inbox, &taker](std::int64_t done, std::int64_t total) {
                inbox->done = done;
                inbox->total = total;
                // Posts on progress too, so the scanned part of the map grows through long
                // stretches without differences.
                Inbox::post(inbox, taker);
            });
            return scan.forEachRun(0, [&](const compare::DiffRun& run, const compare::RunHead& head) {
                {
                    // The lock covers only the append and is released before the post, so the
                    // window is not kept waiting for it.
                    const std::lock_guard lock(inbox->mutex);
                    inbox->runs.emplace_back(run, head);
                }
                Inbox::post(inbox, taker);
                // Returning false ends the scan early once the job is cancelled.
                return !cancel.load(std::memory_order_relaxed);
            });
        },
         [this](const compare::ScanStatus& status) {
             // Runs may still be waiting for a queued call; they are taken before the job counts
             // as over.
             takeArrivals();
             job_ = nullptr;
             progressTimer_->stop();
             if (status == compare::ScanStatus::Found)
                 map_.setScanned(map_.length());
             strip_->update();
             emit jobEnded();
         }},
        [this](std::exception_ptr error) { failed(error); });
}

void AlignedMode::takeArrivals()
{
    const std::shared_ptr<Inbox> inbox = inbox_;
    if (!inbox)
        return;
    // Cleared before anything is taken. Cleared afterwards, a find that arrived in between would
    // see the flag set, post nothing and lie there unnoticed.
    inbox->posted = false;
    viewer::Viewer& v = window_.viewer();
    if (inbox->task) {
        viewer::AlignmentTable* table = v.alignment();
        if (!table)
            return;
        const std::vector<compare::Hunk> batch = inbox->task->takeHunks();
        // Read before append, as alignmentGrew needs to know where the table ended until now.
        const std::int64_t before = table->frontier(0);
        window_.guarded([&] {
            table->append(batch);
            for (const compare::Hunk& h : batch)
                map_.addHunk(h);
            map_.setScanned(table->frontier(0));
            listModel_->sync();
            v.alignmentGrew(before);
        });
    } else {
        std::vector<std::pair<compare::DiffRun, compare::RunHead>> runs;
        {
            const std::lock_guard lock(inbox->mutex);
            // Swapping empties the shared list in one short step; the map and the list are filled
            // after the lock is released.
            runs.swap(inbox->runs);
        }
        for (const auto& [run, head] : runs)
            map_.addRun(run.start, run.length);
        map_.setScanned(inbox->done);
        listModel_->addRuns(runs);
    }
    strip_->update();
    showSummary();
}

void AlignedMode::alignDone(bool complete)
{
    // The last hunks must be in the table before finish() declares it complete.
    takeArrivals();
    job_ = nullptr;
    progressTimer_->stop();
    viewer::Viewer& v = window_.viewer();
    // An outcome other than Found leaves the table unfinished, and showSummary then marks the
    // counts as interrupted.
    if (complete && v.alignment()) {
        const std::int64_t before = v.alignment()->frontier(0);
        v.alignment()->finish();
        map_.setScanned(map_.length());
        window_.guarded([&] { v.alignmentGrew(before); });
    }
    inbox_.reset();
    showSummary();
    strip_->update();
    emit jobEnded();
}

void AlignedMode::failed(std::exception_ptr error)
{
    job_ = nullptr;
    progressTimer_->stop();
    // Hunks or runs not yet taken are dropped with the inbox.
    if (inbox_)
        inbox_->taker.reset();
    inbox_.reset();
    // A file changed under the job: what was found is for the old contents.
    // The next command takes the new ones, and that starts the job again.
    const viewer::DumpState& st = window_.viewer().state();
    bool changed = false;
    for (int s = 0; s < 2; ++s) {
        const dump::Panel& p = st.panel[static_cast<std::size_t>(s)];
        const platform::FileLook now = p.handle.look();
        // Either a new length or a new write time, in either file, counts as a change.
        changed = changed || now.length != p.fileLen || now.written != p.fileTime;
    }
    QString reason;
    try {
        // Rethrowing is the way to get at the exception's type; one not derived from
        // std::exception leaves the reason empty.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = ErrorTexts::of(e);
    } catch (...) {
    }
    window_.viewer().stopAlignment();
    stopped_ = changed ? tr("ファイルが変更されたため比較を中止しました。次の操作でやり直します")
                       : tr("比較を続けられません: %1").arg(reason);
    showSummary();
    emit jobEnded();
}

void AlignedMode::showSummary()
{
    const viewer::Viewer& v = window_.viewer();
    // A note on why the comparison stopped outranks the counts until restart clears it.
    if (!stopped_.isEmpty()) {
        setSummary(stopped_);
        return;
    }
    const viewer::AlignmentTable* table = v.alignedView().table();
    if (!table) {
        setSummary(QString());
        return;
    }
    QString text;
    const auto c = table->total(compare::HunkKind::Changed);
    const auto i = table->total(compare::HunkKind::Inserted);
    const auto d = table->total(compare::HunkKind::Deleted);
    // An empty table proves the files identical only once it is complete; before that the zero
    // counts are shown.
    if (table->complete() && table->empty())
        text = tr("整列: 相違なし (同一)");
    else
        text = tr("整列 変更%1 (%2B) 挿入%3 (%4B) 削除%5 (%6B)")
                   .arg(number(c.places), number(c.bytes), number(i.places), number(i.bytes), number(d.places),
                        number(d.bytes));
    if (!table->complete()) {
        const std::int64_t total = inbox_ ? inbox_->total.load() : 0;
        const std::int64_t done = inbox_ ? inbox_->done.load() : 0;
        // 300 of 1200 done gives 25; before the first report total is 0 and the text says 0%.
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
        text += QStringLiteral(" ") + (job_ ? tr("%1%").arg(percent) : tr("(中断)"));
    }
    setSummary(text);
}

void AlignedMode::setSummary(const QString& text)
{
    // The timer calls this four times a second, so an unchanged text must not emit the signal
    // again.
    if (text == summary_)
        return;
    summary_ = text;
    window_.diffCommands().setAlignedSummary(text);
    emit summaryChanged(text);
}

} // namespace ui
