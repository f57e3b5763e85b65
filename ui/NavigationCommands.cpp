/*
 * Turns the window's navigation commands into work for its Viewer. Both searches hand the window's
 * TaskRunner a function that builds the job, with a progress text and delay, while goTo asks in a
 * modal dialog and passes the typed text straight to the viewer.
 */
#include "ui/NavigationCommands.h"

// --- Project ---------------------------------------------------------------
#include "ui/ErrorTexts.h"
#include "ui/MainWindow.h"
#include "ui/TaskRunner.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QInputDialog>

// --- System ----------------------------------------------------------------
#include <string>
#include <utility>

namespace ui {

NavigationCommands::NavigationCommands(MainWindow& window) : QObject(&window), window_(window) {}

void NavigationCommands::setUpperFileKeys(bool on)
{
    // A name without an action is skipped. Hiding a QAction also stops its shortcut, so the keys
    // go with the menu items.
    for (const char* name : kUpperFileKeys)
        if (QAction* action = window_.action(name))
            action->setVisible(on);
}

void NavigationCommands::search(bool forward)
{
    viewer::Viewer& v = window_.viewer();
    // Copied into the lambda, so a later change of searchBlock cannot reach a search already
    // started. The viewer is captured by reference, as it is a member of the window.
    const std::size_t block = searchBlock;
    window_.tasks().runHolding<compare::RunSearch>([&v, forward, block] { return v.differenceTask(forward, block); },
                                                   QStringLiteral("DiffProgress"),
                                                   forward ? tr("次の相違を探しています...") : tr("前の相違を探しています..."),
                                                   progressDelayMs);
}

void NavigationCommands::resynchronise()
{
    viewer::Viewer& v = window_.viewer();
    const std::size_t block = searchBlock;
    window_.tasks().runHolding<viewer::Viewer::ResyncSearch>([&v, block] { return v.resyncTask(block); },
                                                             QStringLiteral("ResyncProgress"),
                                                             tr("ファイルが再び一致する位置を探しています..."),
                                                             progressDelayMs);
}

void NavigationCommands::goTo()
{
    viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    // One loaded file is enough to go to an offset; with none, the dialog is not shown.
    if (!st.loaded(0) && !st.loaded(1)) {
        window_.beep();
        return;
    }
    QInputDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("GoToDialog"));
    dialog.setWindowTitle(tr("アドレス指定"));
    dialog.setLabelText(tr("アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (!window_.execDialog(dialog))
        return;
    // Reached only when the dialog was accepted. Input the viewer refuses is explained in a box,
    // and the dialog is not reopened.
    const platform::OffsetInput in = v.goToInput(dialog.textValue().toStdString());
    if (!in.ok())
        window_.errorBox(ErrorTexts::ofGoTo(in));
}

} // namespace ui
