/*
 * Runs one background job at a time over the compared pair and passes what it finds to the
 * difference map, the list model and the status text. Each change of the pair goes through
 * restart, which cancels the old job, clears the results and picks an align, runs or count job.
 * Streamed results come in by wakeCall and takeArrivals, and a job finishes in jobEnded or failed.
 * While the viewer is aligned, its table is the source for map and list, and mapHunks_ records how
 * far the map has caught up. Texts are put together in showSummary, which has to run after any
 * state it reads has changed.
 */
#include "ui/PairOverview.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"
#include "ui/BackgroundJob.h"
#include "ui/DifferenceListModel.h"
#include "ui/DifferenceListWindow.h"
#include "ui/DifferenceMapStrip.h"
#include "ui/ErrorTexts.h"
#include "ui/MainWindow.h"
#include "ui/TaskRunner.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QLocale>
#include <QStyle>
#include <QTimer>

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <utility>

namespace ui {

namespace {

/// The status area's part that shows the shift, the count or the summary.
const QString kCountPart = QStringLiteral("DiffCount");

// The C locale keeps the digits the same whatever language the system is set to.
QString number(std::int64_t n) { return QLocale::c().toString(static_cast<qlonglong>(n)); }

QString hex(std::int64_t n) { return QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(n))); }

} // namespace

PairOverview::PairOverview(MainWindow& window) : QObject(&window), window_(window)
{
    // MainWindow::action gives nullptr for an unknown name and the items are used here unchecked,
    // so the window's action table must be filled before this object is built.
    alignItem_ = window_.action("AlignedMode1");
    mapItem_ = window_.action("DifferenceMap1");
    listItem_ = window_.action("DifferenceList1");
    wanted_ = alignItem_->isChecked();
    mapShown_ = mapItem_->isChecked();

    listModel_ = new DifferenceListModel(this);
    strip_ = new DifferenceMapStrip(map_, window_.centralWidget());
    strip_->setObjectName(QStringLiteral("DifferenceMapStrip"));
    strip_->hide();
    // Offset and page size of the upper file's page; an offset of -1 stands for no page while slot
    // 0 is empty.
    strip_->currentPage = [this]() -> std::pair<std::int64_t, std::int64_t> {
        const viewer::DumpState& st = window_.viewer().state();
        if (!st.loaded(0))
            return {-1, 0};
        return {st.slot[0].offset, st.panel[0].pageSize};
    };
    // Going through window_.command means a click made while a job holds the commands waits its
    // turn, and an exception ends in the error box.
    strip_->goTo = [this](std::int64_t offset) { window_.command([this, offset] { window_.viewer().moveToRowOf(offset); }); };
    strip_->goToMark = [this](std::int64_t from, std::int64_t to) {
        window_.command([this, from, to] { window_.viewer().showMarked(from, to); });
    };

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(BackgroundJob::kProgressRefreshMs);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showSummary(); });
}

// The callbacks given to the job hold this, so the job is cancelled and the taker dropped before
// the members go.
PairOverview::~PairOverview() { cancelJob(); }

int PairOverview::stripWidth() const { return mapShown_ ? DifferenceMapStrip::kWidth : 0; }

void PairOverview::choose(bool on)
{
    wanted_ = on;
    // Either way the table goes: off, the place shown stays as a shift; on,
    // the job lines the pair up anew from byte k against byte k.
    window_.viewer().stopAlignment();
    restart();
}

void PairOverview::showMap(bool on)
{
    // Set before sideWidthChanged, because stripWidth answers from this flag when the window is
    // laid out again.
    mapShown_ = on;
    mapItem_->setChecked(on);
    window_.sideWidthChanged();
    refreshViews();
}

void PairOverview::showList(bool on)
{
    listShown_ = on;
    listItem_->setChecked(on);
    // The dock is built the first time the list is shown; hiding a list that was never shown
    // builds nothing.
    if (on && !listWindow_) {
        listWindow_ = new DifferenceListWindow(*listModel_, &window_);
        listWindow_->hide();
        listWindow_->goTo = [this](const compare::Hunk& row) {
            window_.command([this, row] { window_.viewer().showDifference(row); });
        };
        // Closing the dock by its own means bypasses showList, so the flag and the menu item are
        // brought in line here and its width is given back.
        listWindow_->closed = [this] {
            listShown_ = false;
            listItem_->setChecked(false);
            window_.sideWidthChanged();
        };
        window_.addDockWidget(Qt::RightDockWidgetArea, listWindow_);
    }
    if (listWindow_) {
        // Its columns whole where the screen has room; the window's fit
        // rules then make the pages smaller to stand beside it.
        constexpr double kLargestShare = 0.55; // of the screen's width
        // On an available width of 1920 the list is fitted to 1056 pixels; the lower bound of 1
        // keeps a tiny width from being cut to 0.
        listWindow_->fitTo(std::max(1, static_cast<int>(window_.availableAreaWidth() * kLargestShare)));
        listWindow_->setVisible(on);
    }
    window_.sideWidthChanged();
    refreshViews();
}

int PairOverview::listWidth() const
{
    if (!listShown_ || !listWindow_)
        return 0;
    // The separator between dock and panels takes room too, so it counts as part of the list's
    // width.
    return listWindow_->width()
           + window_.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window_);
}

// Starts a scan just when the runs are neither known nor being read. A runs job fills the map and
// the list model whichever of them is shown, so showing the second one later costs no new scan.
void PairOverview::refreshViews()
{
    if (window_.viewer().aligned()) {
        syncMapWithTable(); // the table holds all the map needs; its job goes on
        strip_->update();
        return;
    }
    // The count alone does not feed the map or the list: a scan that does
    // takes its place.
    if ((mapShown_ || listShown_) && kind_ != JobKind::Runs && !runsKnown_ && window_.viewer().state().comparing())
        restart();
}

void PairOverview::pairChanged() { restart(); }

void PairOverview::tableEdited()
{
    viewer::Viewer& v = window_.viewer();
    if (!v.aligned() || !v.alignment()) {
        restart();
        return;
    }
    // The edit may have altered hunks the map already holds, and syncMapWithTable only appends
    // after mapHunks_, so the map starts again from empty.
    map_ = viewer::DifferenceMap(v.alignment()->length(0));
    mapHunks_ = 0;
    syncMapWithTable();
    listModel_->showTable(*v.alignment());
    if (v.alignment()->complete())
        listModel_->setFinished();
    showSummary();
    strip_->update();
}

void PairOverview::stop() { cancelJob(); }

// Leaves the map, the list and the texts as they stand; restart is what clears them.
void PairOverview::cancelJob()
{
    if (job_)
        job_->cancel();
    job_ = nullptr;
    kind_ = JobKind::None;
    // Wake calls already queued hold a weak pointer to this, so they now do nothing and cannot mix
    // old results into the next job's.
    taker_.reset();
    progressTimer_->stop();
}

void PairOverview::restart()
{
    // Comes first, so that nothing from the old job reaches the map and texts cleared below.
    cancelJob();
    viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    stopped_.clear();
    countText_.clear();
    counting_ = false;
    runsKnown_ = false;
    const bool comparing = st.comparing();
    map_ = viewer::DifferenceMap(comparing ? st.panel[0].fileLen : 0);
    mapHunks_ = 0;
    // A shift key took the pair out for now: the choice stays as it was.
    if (wanted_ && comparing && !v.aligned() && !v.alignmentLeftByShift())
        v.startAlignment(); // a new table: the one before is for other contents
    // After a shift key the item shows unchecked while wanted_ stays true, so the user's choice
    // outlives the shift.
    alignItem_->setChecked(wanted_ && !v.alignmentLeftByShift());
    // Asked again after startAlignment: if the viewer is still not aligned, the pair gets a runs
    // or count job instead.
    if (v.aligned()) {
        listModel_->showTable(*v.alignment());
        startAlignJob();
    } else {
        listModel_->showRuns(st.shift);
        if (comparing && (mapShown_ || listShown_))
            startRunsJob();
        else if (comparing)
            startCountJob();
    }
    showSummary();
    strip_->update();
}

std::function<void()> PairOverview::wakeCall()
{
    // Each job gets a new taker, which also expires the calls of the job before.
    taker_ = std::make_shared<PairOverview*>(this);
    const std::weak_ptr<PairOverview*> taker = taker_;
    return [taker] {
        // The job may call this from its own thread. Queuing on the application object moves the
        // work to the main thread, where the taker is also reset, so the lock and the reset cannot
        // overlap.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [taker] {
                if (const auto who = taker.lock())
                    (*who)->takeArrivals();
            },
            Qt::QueuedConnection);
    };
}

void PairOverview::startAlignJob()
{
    viewer::Viewer& v = window_.viewer();
    auto task = v.alignTask(wakeCall(), blockSize);
    if (!task)
        return;
    kind_ = JobKind::Align;
    // The viewer's own finish is moved into the new one before being replaced. It runs in the
    // guard, so jobEnded still clears the job's state when it throws.
    task->finish = [this, finish = std::move(task->finish)](const viewer::AlignOutcome& outcome) {
        window_.guarded([&] { finish(outcome); });
        jobEnded();
    };
    job_ = window_.tasks().runQuietly(std::move(*task), [this](std::exception_ptr error) { failed(error); });
    progressTimer_->start();
}

void PairOverview::startRunsJob()
{
    auto task = window_.viewer().runsTask(wakeCall(), blockSize);
    if (!task)
        return;
    beginCount();
    kind_ = JobKind::Runs;
    task->finish = [this](const viewer::Viewer::RunsOutcome& outcome) {
        // Takes the runs whose wake call is still queued, before the list is marked finished and
        // jobEnded drops the taker.
        takeArrivals();
        if (outcome.status == compare::ScanStatus::Found) {
            runsKnown_ = true;
            listModel_->setFinished();
            map_.setScanned(map_.length());
            showCount(outcome.count);
        }
        jobEnded();
    };
    job_ = window_.tasks().runQuietly(std::move(*task), [this](std::exception_ptr error) { failed(error); });
    progressTimer_->start();
}

// The count comes whole in finish, so this job needs neither a wake call nor the progress timer.
void PairOverview::startCountJob()
{
    auto task = window_.viewer().countTask();
    if (!task)
        return;
    beginCount();
    kind_ = JobKind::Count;
    task->finish = [this](const compare::DiffCount& count) {
        showCount(count);
        jobEnded();
    };
    job_ = window_.tasks().runQuietly(std::move(*task), [this](std::exception_ptr error) { failed(error); });
}

void PairOverview::takeArrivals()
{
    viewer::Viewer& v = window_.viewer();
    if (v.aligned()) {
        // If taking the hunks throws, the map and the list still catch up with what the table
        // holds.
        window_.guarded([&] { v.takeAlignedHunks(); });
        syncMapWithTable();
        listModel_->sync();
    } else {
        const auto batch = v.takeRuns();
        for (const auto& [run, head] : batch.items)
            map_.addRun(run.start, run.length);
        map_.setScanned(batch.reached);
        listModel_->addRuns(batch.items);
    }
    strip_->update();
    showSummary();
}

void PairOverview::syncMapWithTable()
{
    const viewer::AlignmentTable* table = window_.viewer().alignedView().table();
    if (!table)
        return;
    // A different length or fewer hunks than the map holds means another table, so the map is
    // built anew.
    if (map_.length() != table->length(0) || mapHunks_ > table->size()) {
        map_ = viewer::DifferenceMap(table->length(0));
        mapHunks_ = 0;
    }
    // Adds just the new hunks: with 40 in the map and 55 in the table, it adds numbers 40 to 54.
    for (; mapHunks_ < table->size(); ++mapHunks_)
        map_.addHunk(table->hunk(mapHunks_));
    map_.setScanned(table->complete() ? table->length(0) : table->frontier(0));
}

void PairOverview::jobEnded()
{
    // Cleared before showSummary, which words an incomplete table as interrupted once there is no
    // job.
    job_ = nullptr;
    kind_ = JobKind::None;
    taker_.reset();
    progressTimer_->stop();
    if (window_.viewer().aligned()) {
        syncMapWithTable();
        listModel_->sync();
        if (const viewer::AlignmentTable* table = window_.viewer().alignedView().table(); table && table->complete())
            listModel_->setFinished();
    }
    showSummary();
    strip_->update();
}

void PairOverview::beginCount()
{
    counting_ = true;
    countText_ = tr("相違を数えています...");
    // Takes away the reason a failed count left in the tool tip.
    if (QLabel* part = window_.findChild<QLabel*>(kCountPart))
        part->setToolTip(QString());
}

void PairOverview::showCount(const compare::DiffCount& c)
{
    counting_ = false;
    // A missing first offset, not a count of 0, is what marks the files as identical.
    if (!c.first)
        countText_ = tr("相違なし (同一)");
    else if (c.differing == 1) // a text of its own for one byte: English says "1 byte differs"
        countText_ = tr("相違 1 バイト / 最初 $%1").arg(hex(*c.first));
    else
        countText_ = tr("相違 %1 バイト / 最初 $%2").arg(number(c.differing), hex(*c.first));
    showSummary();
}

void PairOverview::failed(std::exception_ptr error)
{
    // Kept before the fields are cleared, as the message below depends on which job failed.
    const JobKind kind = kind_;
    job_ = nullptr;
    kind_ = JobKind::None;
    taker_.reset();
    progressTimer_->stop();
    counting_ = false;
    QString reason;
    try {
        // Rethrown to reach the exception's text, so error must not be null; one not derived from
        // std::exception leaves the reason empty.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = ErrorTexts::of(e);
    } catch (...) {
    }
    viewer::Viewer& v = window_.viewer();
    if (kind == JobKind::Align) {
        // A file changed under the job: what was found is for the old
        // contents. The next command takes the new ones and aligns again.
        const bool changed = v.filesChangedOnDisk();
        v.stopAlignment();
        // Set after stopAlignment, since a restart set off by that call would clear it. wanted_
        // stays true, so the next restart aligns again.
        stopped_ = changed ? tr("ファイルが変更されたため比較を中止しました。次の操作でやり直します")
                           : tr("比較を続けられません: %1").arg(reason);
        showSummary();
        strip_->update();
        return;
    }
    // A file that changed: taking its new length counts anew.
    bool changed = false;
    // If this throws, changed stays false and the failure text below is shown.
    window_.guarded([&] { changed = v.takeNewLengths(); });
    if (changed)
        return;
    countText_ = tr("相違を数えられません");
    showSummary();
    if (QLabel* part = window_.findChild<QLabel*>(kCountPart))
        part->setToolTip(reason);
    strip_->update();
}

QString PairOverview::summaryText() const
{
    if (!summary_.isEmpty())
        return summary_;
    const viewer::DumpState& st = window_.viewer().state();
    // A shift matters only between two files, so without a comparison the count text stands alone.
    if (st.shift == 0 || !st.comparing())
        return countText_;
    // Which way the lower file stands: the shift is slot 2's offset less
    // slot 1's.
    const QString shown = tr("ずれ %1 (上のファイルに対して)").arg(QString::fromStdString(viewer::shiftText(st.shift)));
    return countText_.isEmpty() ? shown : shown + QStringLiteral("   ") + countText_;
}

void PairOverview::showSummary()
{
    const viewer::Viewer& v = window_.viewer();
    const viewer::AlignmentTable* table = v.alignedView().table();
    QString text;
    // The order is the priority: why a job stopped, then an alignment left by a shift key, then
    // the table's totals. With none of them the text stays empty and summaryText falls back to the
    // shift and the count.
    if (!stopped_.isEmpty()) {
        text = stopped_;
    } else if (!table && wanted_ && v.alignmentLeftByShift() && v.state().comparing()) {
        text = tr("整列を解除しました (ずれのキー)。F5 で戻ります");
    } else if (table) {
        const auto c = table->total(compare::HunkKind::Changed);
        const auto i = table->total(compare::HunkKind::Inserted);
        const auto d = table->total(compare::HunkKind::Deleted);
        // Both tests are needed: an empty table that is still being filled only means nothing has
        // been found yet.
        if (table->complete() && table->empty())
            text = tr("整列: 相違なし (同一)");
        else
            text = tr("整列 変更%1 (%2B) 挿入%3 (%4B) 削除%5 (%6B)")
                       .arg(number(c.places), number(c.bytes), number(i.places), number(i.bytes), number(d.places),
                            number(d.bytes));
        if (!table->complete()) {
            // How far the pages are drawn as aligned: past it they wait for the job.
            const int percent = job_ ? static_cast<int>(job_->progress() * 100) : 0;
            const QString upTo = QString::number(table->frontier(0), 16).toUpper();
            text += QStringLiteral(" ") + (job_ ? tr("$%1 まで整列済 %2%").arg(upTo).arg(percent) : tr("(中断)"));
        }
    }
    // Stored before summaryText is called, because that reads summary_ first.
    summary_ = text;
    window_.showInStatusArea(kCountPart, summaryText());
}

} // namespace ui
