#include "ui/DiffCommands.h"

#include "compare/BlockReader.h"
#include "platform/Cp932.h"
#include "platform/HexText.h"
#include "ui/BackgroundJob.h"
#include "ui/DumpMain.h"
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
    std::string nameA, nameB; ///< what read errors call them

    explicit ScanFiles(const viewer::DumpState& st)
        : a(st.panel[0].handle.fd()), b(st.panel[1].handle.fd()), lenA(st.panel[0].fileLen), lenB(st.panel[1].fileLen),
          nameA(compare::fileLabel(st.slot[0].fileName)), nameB(compare::fileLabel(st.slot[1].fileName))
    {
    }
    bool ok() const { return a.fd() >= 0 && b.fd() >= 0; }
    compare::DiffScan scan(std::size_t block, const std::atomic<bool>& cancel,
                           const BackgroundJob::Progress& progress) const
    {
        compare::DiffScan s(a.fd(), lenA, b.fd(), lenB, block);
        s.nameFiles(nameA, nameB);
        s.setCancelFlag(&cancel);
        s.setProgress(progress);
        return s;
    }
};

QString countTextOf(const compare::DiffCount& c)
{
    if (!c.first)
        return DiffCommands::tr("相違なし (同一)");
    return DiffCommands::tr("相違 %1 バイト / 最初 $%2")
        .arg(QLocale::c().toString(static_cast<qlonglong>(c.differing)))
        .arg(QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(*c.first))));
}

} // namespace

DiffCommands::DiffCommands(TForm1& form, QMenu* pageMenu) : QObject(&form), form_(form)
{
    pageMenu->addSeparator();
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DiffCommands::*handler)();
    };
    const Item items[] = {
        {"NextDiff1", QT_TR_NOOP("次の相違(&N)"), QKeySequence(Qt::Key_F6), &DiffCommands::NextDiffClick},
        {"PrevDiff1", QT_TR_NOOP("前の相違(&R)"), QKeySequence(Qt::SHIFT | Qt::Key_F6), &DiffCommands::PrevDiffClick},
        {"GoTo1", QT_TR_NOOP("アドレス指定(&G)..."), QKeySequence(Qt::CTRL | Qt::Key_G), &DiffCommands::GoToClick},
    };
    for (const auto& item : items) {
        QAction* action = pageMenu->addAction(tr(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { form_.command([this, handler] { (this->*handler)(); }); });
    }

    countLabel_ = new QLabel(form_.menuBar());
    countLabel_->setObjectName(QStringLiteral("DiffCount"));
    countLabel_->setContentsMargins(0, 0, 8, 0);
    form_.menuBar()->setCornerWidget(countLabel_, Qt::TopRightCorner);
}

DiffCommands::~DiffCommands()
{
    stopCount();
}

void DiffCommands::search(bool forward)
{
    viewer::Viewer& v = form_.viewer();
    const viewer::DumpState& st = v.state();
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
    const std::size_t block = searchBlock;
    BackgroundJob* job = BackgroundJob::start<compare::RunSearch>(
        this,
        [files, from, block, forward](const std::atomic<bool>& cancel, const BackgroundJob::Progress& progress) {
            compare::DiffScan scan = files->scan(block, cancel, progress);
            return forward ? scan.nextRunStart(from) : scan.prevRunStart(from);
        },
        [this](compare::RunSearch found) { form_.guarded([&] { form_.viewer().FinishDiffSearch(found); }); },
        [this](std::exception_ptr error) { form_.guarded([&] { std::rethrow_exception(error); }); });
    job->showProgressAfter(&form_, QStringLiteral("DiffProgress"),
                           forward ? tr("次の相違を探しています...") : tr("前の相違を探しています..."),
                           progressDelayMs);
    form_.holdCommandsDuring(job);
}

void DiffCommands::GoToClick()
{
    viewer::Viewer& v = form_.viewer();
    const viewer::DumpState& st = v.state();
    if (!st.loaded(0) && !st.loaded(1)) {
        form_.beep();
        return;
    }
    QInputDialog dialog(&form_);
    dialog.setObjectName(QStringLiteral("GoToDialog"));
    dialog.setWindowTitle(tr("Go to"));
    dialog.setLabelText(tr("アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (!form_.execDialog(dialog))
        return;
    const auto error = v.GoTo(dialog.textValue().toStdString());
    if (error)
        form_.showError(platform::sj(*error));
}

void DiffCommands::slotsChanged()
{
    stopCount();
    const viewer::DumpState& st = form_.viewer().state();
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
            emit countShown(countLabel_->text());
        },
        [this](std::exception_ptr error) {
            countJob_ = nullptr;
            showCount(tr("相違を数えられません"));
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                countLabel_->setToolTip(QString::fromLocal8Bit(e.what()));
            } catch (...) {
            }
            emit countShown(countLabel_->text());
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
    countLabel_->setText(text);
    countLabel_->adjustSize();
    // The menu bar places its corner widget only when it is set, so a longer
    // text would run past the window's edge without this.
    form_.menuBar()->setCornerWidget(countLabel_, Qt::TopRightCorner);
    countLabel_->show();
}

QString DiffCommands::countText() const
{
    return countLabel_->text();
}

} // namespace ui
