#include "ui/DiffCommands.h"

#include "platform/Cp932.h"
#include "platform/HexText.h"
#include "ui/DumpMain.h"
#include "ui/QtConvert.h"
#include "viewer/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <exception>
#include <future>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ui {

namespace {

/// A descriptor of our own on the file behind a slot's descriptor, so a
/// worker can read on while the slot is closed or opened again. Opened
/// through /proc, it carries no lock and so never holds the file for us.
class ScanFile {
public:
    explicit ScanFile(int slotFd)
    {
        if (slotFd >= 0)
            fd_ = ::open(("/proc/self/fd/" + std::to_string(slotFd)).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~ScanFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ScanFile(const ScanFile&) = delete;
    ScanFile& operator=(const ScanFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

QString countTextOf(const compare::DiffCount& c)
{
    if (!c.first)
        return QStringLiteral("相違なし (同一)");
    return QStringLiteral("相違 %1 バイト / 最初 $%2")
        .arg(QLocale::c().toString(static_cast<qlonglong>(c.differing)))
        .arg(QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(*c.first))));
}

} // namespace

DiffCommands::DiffCommands(TForm1& form, QMenu* pageMenu) : QObject(&form), form_(form)
{
    viewer::Viewer& v = form_.viewer();
    pageMenu->addSeparator();
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DiffCommands::*handler)();
    };
    const Item items[] = {
        {"NextDiff1", "次の相違(&N)", QKeySequence(Qt::Key_F6), &DiffCommands::NextDiffClick},
        {"PrevDiff1", "前の相違(&R)", QKeySequence(Qt::SHIFT | Qt::Key_F6), &DiffCommands::PrevDiffClick},
        {"GoTo1", "アドレス指定(&G)...", QKeySequence(Qt::CTRL | Qt::Key_G), &DiffCommands::GoToClick},
    };
    for (const auto& item : items) {
        QAction* action = pageMenu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }

    addKey("KeyPageDown", QKeySequence(Qt::Key_PageDown), [&v] { v.P100Click(); });
    addKey("KeyPageUp", QKeySequence(Qt::Key_PageUp), [&v] { v.M100Click(); });
    addKey("KeyCtrlPageDown", QKeySequence(Qt::CTRL | Qt::Key_PageDown), [&v] { v.P800Click(); });
    addKey("KeyCtrlPageUp", QKeySequence(Qt::CTRL | Qt::Key_PageUp), [&v] { v.M800Click(); });
    addKey("KeyRight", QKeySequence(Qt::Key_Right), [&v] { v.P1Click(); });
    addKey("KeyLeft", QKeySequence(Qt::Key_Left), [&v] { v.M1Click(); });
    addKey("KeyDown", QKeySequence(Qt::Key_Down), [&v] { v.StepForward(0x10); });
    addKey("KeyUp", QKeySequence(Qt::Key_Up), [&v] { v.StepBack(0x10); });
    addKey("KeyHome", QKeySequence(Qt::Key_Home), [&v] { v.MoveTo(0); });

    countLabel_ = new QLabel(form_.menuBar());
    countLabel_->setObjectName(QStringLiteral("DiffCount"));
    countLabel_->setContentsMargins(0, 0, 8, 0);
    form_.menuBar()->setCornerWidget(countLabel_, Qt::TopRightCorner);

    countPoll_ = new QTimer(this);
    countPoll_->setInterval(50);
    connect(countPoll_, &QTimer::timeout, this, &DiffCommands::pollCount);
}

DiffCommands::~DiffCommands()
{
    stopCount();
}

void DiffCommands::addKey(const char* name, const QKeySequence& keys, std::function<void()> command)
{
    auto* action = new QAction(&form_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    form_.addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { form_.guarded(command); });
}

void DiffCommands::search(bool forward)
{
    form_.guarded([&] {
        viewer::Viewer& v = form_.viewer();
        const viewer::DumpState& st = v.state();
        if (!st.comparing()) {
            v.FinishDiffSearch({}); // only the beep
            return;
        }
        ScanFile a(st.panel[0].handle.fd());
        ScanFile b(st.panel[1].handle.fd());
        if (a.fd() < 0 || b.fd() < 0) {
            v.FinishDiffSearch({}); // a released slot has nothing to search
            return;
        }
        compare::DiffScan scan(a.fd(), st.panel[0].fileLen, b.fd(), st.panel[1].fileLen, searchBlock);
        std::atomic<bool> cancel{false};
        std::atomic<std::int64_t> progressDone{0}, progressTotal{1};
        scan.setCancelFlag(&cancel);
        scan.setProgress([&](std::int64_t d, std::int64_t t) {
            progressDone = d;
            progressTotal = t > 0 ? t : 1;
        });
        const std::int64_t from = st.slot[0].offset;
        compare::RunSearch result;
        std::exception_ptr error;
        std::promise<void> finished;
        std::future<void> done = finished.get_future();
        std::thread worker([&] {
            try {
                result = forward ? scan.nextRunStart(from) : scan.prevRunStart(from);
            } catch (...) {
                error = std::current_exception();
            }
            finished.set_value();
        });

        // A short search just runs: keys typed meanwhile wait in the queue and
        // are not lost. A long one shows its progress in a modal dialog, and
        // the window repaints while it runs.
        if (done.wait_for(std::chrono::milliseconds(progressDelayMs)) != std::future_status::ready) {
            QProgressDialog dialog(forward ? QStringLiteral("次の相違を探しています...")
                                           : QStringLiteral("前の相違を探しています..."),
                                   QStringLiteral("Cancel"), 0, 1000, &form_);
            dialog.setObjectName(QStringLiteral("DiffProgress"));
            dialog.setWindowTitle(QStringLiteral("Duoscope"));
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.setMinimumDuration(0);
            dialog.setAutoReset(false);
            dialog.setAutoClose(false);
            QEventLoop loop;
            QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] { cancel = true; });
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    loop.quit();
                else if (!cancel)
                    dialog.setValue(static_cast<int>(progressDone.load() * 1000 / progressTotal.load()));
            });
            dialog.show();
            tick.start(20);
            loop.exec();
        }
        worker.join();
        if (error)
            std::rethrow_exception(error);
        v.FinishDiffSearch(result);
    });
}

void DiffCommands::GoToClick()
{
    form_.guarded([&] {
        viewer::Viewer& v = form_.viewer();
        const viewer::DumpState& st = v.state();
        if (!st.loaded(0) && !st.loaded(1)) {
            form_.beep();
            return;
        }
        QInputDialog dialog(&form_);
        dialog.setObjectName(QStringLiteral("GoToDialog"));
        dialog.setWindowTitle(QStringLiteral("Go to"));
        dialog.setLabelText(QStringLiteral("アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):"));
        dialog.setInputMode(QInputDialog::TextInput);
        if (!form_.execDialog(dialog))
            return;
        const auto error = v.GoTo(dialog.textValue().toStdString());
        if (error)
            form_.showError(platform::sj(*error));
    });
}

void DiffCommands::slotsChanged()
{
    stopCount();
    const viewer::DumpState& st = form_.viewer().state();
    if (!st.comparing()) {
        showCount(QString());
        return;
    }
    auto a = std::make_shared<ScanFile>(st.panel[0].handle.fd());
    auto b = std::make_shared<ScanFile>(st.panel[1].handle.fd());
    if (a->fd() < 0 || b->fd() < 0) {
        showCount(QString());
        return;
    }
    showCount(QStringLiteral("相違を数えています..."));
    countCancel_ = std::make_shared<std::atomic<bool>>(false);
    countDone_ = std::make_shared<std::atomic<bool>>(false);
    countResult_ = std::make_shared<compare::DiffCount>();
    countError_ = std::make_shared<QString>();
    const std::int64_t len1 = st.panel[0].fileLen, len2 = st.panel[1].fileLen;
    countWorker_ = std::make_unique<std::thread>(
        [a, b, len1, len2, cancel = countCancel_, done = countDone_, result = countResult_, err = countError_] {
            try {
                compare::DiffScan scan(a->fd(), len1, b->fd(), len2);
                scan.setCancelFlag(cancel.get());
                *result = scan.count();
            } catch (const std::exception& e) {
                *err = QString::fromLocal8Bit(e.what());
            }
            *done = true;
        });
    countPoll_->start();
}

void DiffCommands::stopCount()
{
    if (!countWorker_)
        return;
    *countCancel_ = true;
    countWorker_->join();
    countWorker_.reset();
    countPoll_->stop();
}

void DiffCommands::pollCount()
{
    if (!countWorker_ || !*countDone_)
        return;
    countWorker_->join();
    countWorker_.reset();
    countPoll_->stop();
    if (!countError_->isEmpty())
        showCount(QStringLiteral("相違を数えられません"));
    else if (countResult_->status == compare::ScanStatus::Cancelled)
        showCount(QString());
    else
        showCount(countTextOf(*countResult_));
    countLabel_->setToolTip(*countError_);
    emit countShown(countLabel_->text());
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
