/*
 * Fills the page menu with the commands that walk the differences, jump to an offset and move one
 * file against the other, and carries them out. A triggered action passes through the window's
 * command() first; from there a move or a typed offset goes straight to the viewer, while a search
 * or a resynchronisation is handed to the window's task runner. Both kinds of search read their
 * block size and progress delay from the public fields at the moment they start.
 */
#include "ui/DiffCommands.h"

#include "ui/ErrorTexts.h"
#include "ui/MainWindow.h"
#include "ui/TaskRunner.h"
#include "viewer/Viewer.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

#include <string>
#include <utility>

namespace ui {

namespace {

/// Not a move of the lower file: line the files up where they agree again.
constexpr std::int64_t kResync = INT64_MIN;

} // namespace

// The menu order follows the loops, not the tables: navigation, then the upper file's moves, then
// the lower file's. As a child of the window this object is deleted with it, and the connections,
// which name it as their context, end with it.
DiffCommands::DiffCommands(MainWindow& window, QMenu* pageMenu) : QObject(&window), window_(window)
{
    pageMenu->addSeparator();
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DiffCommands::*handler)();
    };
    // These captions are only marked for translation, as the table holds plain character pointers;
    // the loop below looks each one up with tr(). The shift tables hold QStrings that are
    // translated already.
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
        // item refers into a local array that is gone when the constructor returns, but the lambda
        // runs on a later trigger, so it must capture a copy of the member pointer.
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
    // The value of by decides the whole command: Alt+Down carries 0x10 and moves by 16 bytes,
    // Alt+PageUp carries -0x100 and moves by -256. 0 and kResync are no distances, so an entry
    // meant as a move must not use them.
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
    // The upper file alone: listed and bound only while the View menu's
    // option is on.
    const ShiftItem upperShifts[] = {
        {"UpperPlus1", tr("上のファイルだけ +1"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right), 1},
        {"UpperMinus1", tr("上のファイルだけ -1"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left), -1},
        {"UpperPlus10", tr("上のファイルだけ +$10"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down), 0x10},
        {"UpperMinus10", tr("上のファイルだけ -$10"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up), -0x10},
        {"UpperPlus100", tr("上のファイルだけ +$100"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageDown), 0x100},
        {"UpperMinus100", tr("上のファイルだけ -$100"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageUp), -0x100},
    };
    for (const auto& item : upperShifts) {
        QAction* action = pageMenu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt treats a hidden action as disabled, so this also keeps its shortcut from firing until
        // setUpperFileKeys(true) shows it.
        action->setVisible(false);
        const std::int64_t by = item.by;
        connect(action, &QAction::triggered, this,
                [this, by] { window_.command([this, by] { window_.viewer().shiftUpperBy(by); }); });
        upperKeys_.push_back(action);
    }
    for (const auto& item : shifts) {
        QAction* action = pageMenu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const std::int64_t by = item.by;
        connect(action, &QAction::triggered, this, [this, by] {
            window_.command([this, by] {
                // The two special values must be sorted out before shiftBy(), which would
                // otherwise get INT64_MIN or 0 as a distance.
                if (by == kResync)
                    resynchronise();
                else if (by == 0)
                    window_.viewer().resetShift();
                else
                    window_.viewer().shiftBy(by);
            });
        });
    }

}

void DiffCommands::setUpperFileKeys(bool on)
{
    for (QAction* action : upperKeys_)
        action->setVisible(on);
}

void DiffCommands::search(bool forward)
{
    viewer::Viewer& v = window_.viewer();
    const std::size_t block = searchBlock;
    // The block size is copied into the lambda, so a later change of searchBlock leaves this
    // search alone. The viewer is captured by reference and has to exist for as long as the lambda
    // may be called.
    window_.tasks().runHolding<compare::RunSearch>([&v, forward, block] { return v.differenceTask(forward, block); },
                                                   QStringLiteral("DiffProgress"),
                                                   forward ? tr("次の相違を探しています...") : tr("前の相違を探しています..."),
                                                   progressDelayMs);
}

void DiffCommands::resynchronise()
{
    viewer::Viewer& v = window_.viewer();
    const std::size_t block = searchBlock;
    window_.tasks().runHolding<viewer::Viewer::ResyncSearch>([&v, block] { return v.resyncTask(block); },
                                                             QStringLiteral("ResyncProgress"),
                                                             tr("ファイルが再び一致する位置を探しています..."),
                                                             progressDelayMs);
}

void DiffCommands::goTo()
{
    viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    // One loaded file is enough to go to an offset; only with both slots empty is there nothing to
    // move in, and the user hears a beep instead of seeing a dialog.
    if (!st.loaded(0) && !st.loaded(1)) {
        window_.beep();
        return;
    }
    QInputDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("GoToDialog"));
    dialog.setWindowTitle(tr("アドレス指定"));
    dialog.setLabelText(tr("アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):"));
    dialog.setInputMode(QInputDialog::TextInput);
    // A dismissed dialog ends here, before the text is looked at, so a half-typed address brings
    // up no error.
    if (!window_.execDialog(dialog))
        return;
    const platform::OffsetInput in = v.goToInput(dialog.textValue().toStdString());
    if (!in.ok())
        window_.errorBox(ErrorTexts::ofGoTo(in));
}

} // namespace ui
