#include "ui/DiffCommands.h"

#include "compare/BlockReader.h"
#include "compare/DiffStops.h"
#include "platform/Cp932.h"
#include "platform/HexText.h"
#include "ui/BackgroundJob.h"
#include "ui/MainWindow.h"
#include "ui/QtConvert.h"
#include "ui/ScanFile.h"
#include "viewer/Viewer.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

#include <exception>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace ui {

namespace {

/// Both slots' files, reopened for a job, with their lengths.
struct ScanFiles {
    ScanFile a, b;
    std::int64_t lenA, lenB;
    std::int64_t shift;
    std::string nameA, nameB; ///< what read errors call them

    explicit ScanFiles(const viewer::DumpState& st)
        : a(st.panel[0].handle.fd()), b(st.panel[1].handle.fd()), lenA(st.panel[0].fileLen), lenB(st.panel[1].fileLen),
          shift(st.shift), nameA(compare::fileLabel(st.slot[0].fileName)), nameB(compare::fileLabel(st.slot[1].fileName))
    {
    }
    bool ok() const { return a.fd() >= 0 && b.fd() >= 0; }
    compare::DiffScan scan(std::size_t block, const std::atomic<bool>& cancel,
                           const BackgroundJob::Progress& progress) const
    {
        compare::DiffScan s(a.fd(), lenA, b.fd(), lenB, block);
        s.nameFiles(nameA, nameB);
        s.setShift(shift);
        s.setCancelFlag(&cancel);
        s.setProgress(progress);
        return s;
    }
};

/// Not a move of the lower file: line the files up where they agree again.
constexpr std::int64_t kResync = INT64_MIN;

QString countTextOf(const compare::DiffCount& c)
{
    if (!c.first)
        return DiffCommands::tr("相違なし (同一)");
    return DiffCommands::tr("相違 %1 バイト / 最初 $%2")
        .arg(QLocale::c().toString(static_cast<qlonglong>(c.differing)))
        .arg(QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(*c.first))));
}

} // namespace

DiffCommands::DiffCommands(MainWindow& window, QMenu* pageMenu) : QObject(&window), window_(window)
{
    pageMenu->addSeparator();
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DiffCommands::*handler)();
    };
    const Item items[] = {
        {"NextDiff1", QT_TR_NOOP("次の相違(&N)"), QKeySequence(Qt::Key_F6), &DiffCommands::nextDifference},
        {"PrevDiff1", QT_TR_NOOP("前の相違(&R)"), QKeySequence(Qt::SHIFT | Qt::Key_F6), &DiffCommands::previousDifference},
        {"GoTo1", QT_TR_NOOP("アドレス指定(&G)..."), QKeySequence(Qt::CTRL | Qt::Key_G), &DiffCommands::goTo},
    };
    for (const auto& item : items) {
        QAction* action = pageMenu->addAction(tr(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { window_.command([this, handler] { (this->*handler)(); }); });
    }

    pageMenu->addSeparator();
    struct ShiftItem {
        const char* name;
        QString caption;
        QKeySequence keys;
        std::int64_t by; ///< 0 resets
    };
    const ShiftItem shifts[] = {
        {"ShiftPlus1", tr("下のファイルだけ +1"), QKeySequence(Qt::ALT | Qt::Key_Right), 1},
        {"ShiftMinus1", tr("下のファイルだけ -1"), QKeySequence(Qt::ALT | Qt::Key_Left), -1},
        {"ShiftPlus10", tr("下のファイルだけ +$10"), QKeySequence(Qt::ALT | Qt::Key_Down), 0x10},
        {"ShiftMinus10", tr("下のファイルだけ -$10"), QKeySequence(Qt::ALT | Qt::Key_Up), -0x10},
        {"ShiftPlus100", tr("下のファイルだけ +$100"), QKeySequence(Qt::ALT | Qt::Key_PageDown), 0x100},
        {"ShiftMinus100", tr("下のファイルだけ -$100"), QKeySequence(Qt::ALT | Qt::Key_PageUp), -0x100},
        {"ShiftReset", tr("ずれを 0 に戻す"), QKeySequence(Qt::ALT | Qt::Key_Home), 0},
        {"Resync1", tr("ずれを合わせる(&S)"), QKeySequence(Qt::Key_F7), kResync},
    };
    for (const auto& item : shifts) {
        QAction* action = pageMenu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const std::int64_t by = item.by;
        connect(action, &QAction::triggered, this, [this, by] {
            window_.command([this, by] {
                if (by == kResync)
                    window_.viewer().resynchronise();
                else if (by == 0)
                    window_.viewer().resetShift();
                else
                    window_.viewer().shiftBy(by);
            });
        });
    }

    countLabel_ = new QLabel(window_.menuBar());
    countLabel_->setObjectName(QStringLiteral("DiffCount"));
    countLabel_->setContentsMargins(0, 0, 8, 0);
    window_.menuBar()->setCornerWidget(countLabel_, Qt::TopRightCorner);
}

DiffCommands::~DiffCommands()
{
    stopCount();
}

void DiffCommands::search(bool forward)
{
    viewer::Viewer& v = window_.viewer();
    if (v.aligned()) {
        // The table knows the hunks found so far: no search to wait for.
        forward ? v.nextHunk() : v.previousHunk();
        return;
    }
    const viewer::DumpState& st = v.state();
    v.takeNewLengths(); // the search reads the lengths the files have now
    if (!st.comparing()) {
        v.FinishDiffSearch({}); // only the beep
        return;
    }
    auto files = std::make_shared<const ScanFiles>(st);
    if (!files->ok()) {
        v.FinishDiffSearch({}); // a released slot has nothing to search
        return;
    }
    const std::int64_t from = st.slot[0].offset;
    const std::int64_t page = st.panel[0].pageSize;
    const std::size_t block = searchBlock;
    BackgroundJob* job = BackgroundJob::start<compare::RunSearch>(
        this,
        [files, from, page, block, forward](const std::atomic<bool>& cancel, const BackgroundJob::Progress& progress) {
            compare::DiffScan scan = files->scan(block, cancel, progress);
            return forward ? compare::Stops::next(scan, from, page) : compare::Stops::previous(scan, from);
        },
        [this](compare::RunSearch found) { window_.guarded([&] { window_.viewer().FinishDiffSearch(found); }); },
        [this, forward](std::exception_ptr error) {
            window_.guarded([&] {
                // A file that changed length during the search: search again
                // on its new length rather than report the short read.
                if (!window_.viewer().takeNewLengths())
                    std::rethrow_exception(error);
                search(forward);
            });
        });
    job->showProgressAfter(&window_, QStringLiteral("DiffProgress"),
                           forward ? tr("次の相違を探しています...") : tr("前の相違を探しています..."),
                           progressDelayMs);
    window_.holdCommandsDuring(job);
}

void DiffCommands::goTo()
{
    viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    if (!st.loaded(0) && !st.loaded(1)) {
        window_.beep();
        return;
    }
    QInputDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("GoToDialog"));
    dialog.setWindowTitle(tr("Go to"));
    dialog.setLabelText(tr("アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (!window_.execDialog(dialog))
        return;
    const auto error = v.goTo(dialog.textValue().toStdString());
    if (error)
        window_.showError(platform::sj(*error));
}

void DiffCommands::slotsChanged()
{
    stopCount();
    const viewer::DumpState& st = window_.viewer().state();
    auto files = std::make_shared<const ScanFiles>(st);
    if (!st.comparing() || !files->ok()) {
        showCount(QString());
        return;
    }
    showCount(tr("相違を数えています..."));
    countLabel_->setToolTip(QString());
    countJob_ = BackgroundJob::start<compare::DiffCount>(
        this,
        [files](const std::atomic<bool>& cancel, const BackgroundJob::Progress&) {
            return files->scan(compare::DiffScan::kDefaultBlock, cancel, {}).count();
        },
        [this](compare::DiffCount c) {
            countJob_ = nullptr;
            showCount(countTextOf(c));
            emit countShown(countText_);
        },
        [this](std::exception_ptr error) {
            countJob_ = nullptr;
            // A file that changed length: taking the new one counts anew.
            bool changed = false;
            window_.guarded([&] { changed = window_.viewer().takeNewLengths(); });
            if (changed)
                return;
            showCount(tr("相違を数えられません"));
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                countLabel_->setToolTip(QString::fromLocal8Bit(e.what()));
            } catch (...) {
            }
            emit countShown(countText_);
        });
}

void DiffCommands::stopCount()
{
    if (countJob_)
        countJob_->cancel();
    countJob_ = nullptr;
}

void DiffCommands::showCount(const QString& text)
{
    countText_ = text;
    countLabel_->setText(cornerText());
    countLabel_->adjustSize();
    // The menu bar places its corner widget only when it is set, so a longer
    // text would run past the window's edge without this.
    window_.menuBar()->setCornerWidget(countLabel_, Qt::TopRightCorner);
    countLabel_->show();
}

void DiffCommands::setAlignedSummary(const QString& text)
{
    alignedSummary_ = text;
    showCount(countText_);
}

QString DiffCommands::cornerText() const
{
    if (!alignedSummary_.isEmpty())
        return alignedSummary_;
    const std::int64_t shift = window_.viewer().state().shift;
    if (shift == 0 || !window_.viewer().state().comparing())
        return countText_;
    const QString shown = tr("ずれ %1").arg(QString::fromStdString(viewer::shiftText(shift)));
    return countText_.isEmpty() ? shown : shown + QStringLiteral("   ") + countText_;
}

} // namespace ui
