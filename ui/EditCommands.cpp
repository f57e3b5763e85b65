/*
 * Carries the editing commands of the main window to the viewer's editing object and shows the
 * results in the status area, the title and the menu items. Saving and patch writing are handed to
 * the window's task runner as a function that builds the task, and what follows runs in the task's
 * finish callback; only settling a slot saves on the spot, because its caller needs an answer.
 * Typed keys become bytes or hex digits depending on the cursor's column. Edits, refusals and save
 * failures come back through contentEdited, refused and saveFailed. There is no copy of the
 * editing state here: each method reads it afresh from the viewer.
 */
#include "ui/EditCommands.h"

// --- Project ---------------------------------------------------------------
#include "compare/Pattern.h"
#include "patch/PatchError.h"
#include "platform/Cp932.h"
#include "text/TextEncoding.h"
#include "platform/Errors.h"
#include "ui/ErrorTexts.h"
#include "ui/MainWindow.h"
#include "ui/PairOverview.h"
#include "ui/TaskRunner.h"
#include "viewer/PatchExport.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QKeyEvent>
#include <QLocale>
#include <QStringList>

// --- System ----------------------------------------------------------------
#include <utility>

namespace ui {

namespace {

// The size is passed explicitly, so a zero byte inside the string does not cut it short.
QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

/// The file's own name, as the status line shows names.
QString fileNameOf(const std::string& path)
{
    // Without a slash the whole path is the name: "/a/b.bin" gives "b.bin", and "b.bin" stays as
    // it is.
    const std::size_t slash = path.find_last_of('/');
    return utf8(platform::pathDisplayText(slash == std::string::npos ? path : path.substr(slash + 1)));
}

} // namespace

// The window is also the QObject parent, so it deletes this object and the reference kept here
// stays usable until then.
EditCommands::EditCommands(MainWindow& window) : QObject(&window), window_(window) {}

void EditCommands::setEditing(bool on)
{
    window_.viewer().editing().setOn(on);
    window_.showInStatusArea(QStringLiteral("Editing"), on ? tr("編集可") : QString());
    refreshItems();
}

void EditCommands::copyAcross(int from) { window_.viewer().editing().copyAcross(from); }

void EditCommands::undo() { window_.viewer().editing().undo(); }

void EditCommands::redo() { window_.viewer().editing().redo(); }

void EditCommands::setKeepBackup(bool keep) { window_.viewer().editing().setKeepBackup(keep); }

// Saves the modified slots one after the other, then calls after. Each successful save calls this
// again, and the scan restarts at slot 0: with both modified, slot 0 is saved, the second pass
// finds it unmodified and saves slot 1, and the third finds nothing and runs after. A failed or
// cancelled save breaks the chain, so after is not called.
void EditCommands::save(std::function<void()> after)
{
    viewer::Viewer& v = window_.viewer();
    for (int s = 0; s < 2; ++s) {
        if (v.modified(s)) {
            // The next changed file once this one is saved.
            saveSlot(s, std::nullopt, [this, after] { save(after); });
            return;
        }
    }
    if (after)
        after();
}

void EditCommands::saveAs()
{
    const viewer::DumpState& st = window_.viewer().state();
    // The cursor's slot comes first if it holds a file, then slot 0, then slot 1. Slot 1 is also
    // the result when neither is loaded, which the next check catches.
    const int slot = st.cursor.placed() && st.loaded(st.cursor.slot) ? st.cursor.slot : (st.loaded(0) ? 0 : 1);
    if (!st.loaded(slot)) {
        window_.beep();
        return;
    }
    if (const auto target = window_.chooseSavePath(slot))
        saveSlot(slot, *target, {});
}

void EditCommands::savePatch()
{
    viewer::Viewer& v = window_.viewer();
    if (!v.state().comparing()) {
        window_.beep();
        return;
    }
    const auto target = window_.choosePatchPath();
    if (!target)
        return;
    const auto format = viewer::patchFormatOfName(*target);
    if (!format) {
        window_.errorBox(tr("パッチの形式はファイル名の拡張子で選びます (.vcdiff, .bps, .ips)。"));
        return;
    }
    const std::string path = *target;
    // The state and alignment are read when the runner calls this, not when it is set up. The
    // format and path are copied in because the locals are gone if that happens later.
    TaskRunner::Build<viewer::PatchOutcome> build = [this, &v, format, path] {
        auto task = viewer::patchTask(v.state(), v.alignment(), *format, path);
        if (!task) {
            window_.showNote(tr("パッチは比較しているファイルの上には書けません"));
            return task;
        }
        task->finish = [this](const viewer::PatchOutcome& outcome) { patchWritten(outcome); };
        return task;
    };
    window_.tasks().runHolding(build, tr("パッチ"), tr("\"%1\" を書いています...").arg(fileNameOf(path)), 300);
}

void EditCommands::patchWritten(const viewer::PatchOutcome& outcome)
{
    if (outcome.failure) {
        try {
            // Rethrown only to sort the failure by type. PatchError has its own handler so that
            // the message can name the patch file.
            std::rethrow_exception(outcome.failure);
        } catch (const patch::PatchError& e) {
            window_.errorBox(tr("パッチ \"%1\" を書けません: %2").arg(fileNameOf(outcome.path), QString::fromUtf8(e.what())));
        } catch (const std::exception& e) {
            window_.errorBox(ErrorTexts::of(e));
        }
        return;
    }
    if (outcome.summary)
        window_.showNote(tr("パッチ \"%1\" を書きました (%2 バイト)")
                             .arg(fileNameOf(outcome.path))
                             .arg(QLocale::c().toString(static_cast<qlonglong>(outcome.summary->patchLength))));
}

// Without a target the slot's own file name is shown and saveTask receives an empty optional. An
// empty after means nothing follows the save.
void EditCommands::saveSlot(int slot, std::optional<std::string> target, std::function<void()> after)
{
    viewer::Viewer& v = window_.viewer();
    const QString name = fileNameOf(target ? *target : v.state().slot[static_cast<std::size_t>(slot)].fileName);
    TaskRunner::Build<viewer::Editing::SaveOutcome> build = [&v, slot, target, after] {
        auto task = v.editing().saveTask(slot, target);
        if (task) {
            // The task arrives with a finish of its own, which is moved into the wrapper and must
            // still run. It runs first, so that after, which may be save() looking for the next
            // modified slot, sees the state it leaves.
            task->finish = [finish = std::move(task->finish), after](const viewer::Editing::SaveOutcome& outcome) {
                finish(outcome);
                if (!outcome.failure && !outcome.cancelled && after)
                    after();
            };
        }
        return task;
    };
    window_.tasks().runHolding(build, tr("保存"), tr("\"%1\" を保存しています...").arg(name), 300);
}

// True means the caller may go on: the slot was unmodified, its changes were given up, or they
// were saved. Discard alters nothing here, so the slot still counts as modified afterwards.
bool EditCommands::settle(int slot)
{
    viewer::Viewer& v = window_.viewer();
    if (!v.modified(slot))
        return true;
    const QString name = fileNameOf(v.state().slot[static_cast<std::size_t>(slot)].fileName);
    switch (static_cast<Choice>(window_.askSaveChanges(tr("\"%1\" の変更は保存されていません。保存しますか？").arg(name)))) {
    case Choice::Discard:
        return true;
    case Choice::Cancel:
        return false;
    case Choice::Save:
        break;
    }
    // Saved at once: what asked waits for the answer.
    auto task = v.editing().saveTask(slot, std::nullopt);
    if (!task)
        return false;
    task->runHere();
    // The slot's state decides, not the outcome: if the save left it modified, the caller must
    // stop.
    return !v.modified(slot);
}

bool EditCommands::settleAll()
{
    // Slot 0 is settled first and may already be saved when a refusal for slot 1 stops the whole.
    for (int s = 0; s < 2; ++s)
        if (!settle(s))
            return false;
    return true;
}

// Returns true when the key was used up here, false when it is left to the caller. Shift is not
// among the modifiers turned away, since capitals need it.
bool EditCommands::typed(const QKeyEvent& event)
{
    viewer::Editing& editing = window_.viewer().editing();
    if (!editing.on() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const viewer::DumpState& st = window_.viewer().state();
    if (st.cursor.inText && st.cursor.placed()) {
        // A character of the text column's encoding, its bytes over the cursor's.
        const std::string encoding = text::encodingOfCodec(*st.panel[static_cast<std::size_t>(st.cursor.slot)].codec).name;
        const compare::Pattern bytes = compare::textPattern(text.toStdString(), encoding);
        if (!bytes.ok() || bytes.bytes.empty()) {
            // Still counts as used, so a character that cannot be encoded does not act as some
            // other key.
            window_.beep();
            window_.showNote(tr("\"%1\" はこの文字コードで書けません").arg(text));
            return true;
        }
        editing.typeBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.bytes.data()), bytes.bytes.size()));
        return true;
    }
    if (text.size() != 1)
        return false;
    bool ok = false;
    // Base 16 takes 0-9 and a-f in either case: "a" gives 10, while "g" fails and is left to the
    // caller.
    const int digit = text.toInt(&ok, 16);
    if (!ok)
        return false;
    editing.typeHexDigit(digit);
    // After the first digit of a byte one is held, and typing "a" shows "A_"; once the second
    // completes the byte, none is held and the note is emptied.
    if (const auto held = editing.heldDigit())
        window_.showNote(tr("%1_ (もう一桁でバイトを書き換えます)").arg(*held, 1, 16).toUpper());
    else
        window_.showInStatusArea(QStringLiteral("Note"), QString()); // the byte is written
    return true;
}

void EditCommands::contentEdited(int slot)
{
    (void)slot; // its status line, with the mark, came with the edit
    window_.setWindowTitle(title());
    refreshItems();
}

void EditCommands::refused(viewer::Frontend::EditRefusal why)
{
    window_.beep();
    switch (why) {
    case viewer::Frontend::EditRefusal::EditingOff:
        window_.showNote(tr("編集は許可されていません (編集メニューの「編集を許可」、Ctrl+E)"));
        break;
    case viewer::Frontend::EditRefusal::TooLarge:
        // Shifting by 20 turns bytes into MiB: 16777216 would show as 16.
        window_.showNote(tr("一度に書き換えられるのは %1 MiB までです").arg(viewer::Editing::kEditLimit >> 20));
        break;
    }
}

void EditCommands::saveFailed(int slot, const std::string& path, std::exception_ptr failure, bool savingAs)
{
    (void)path;
    QString text;
    int code = 0;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::IoError& e) {
        text = ErrorTexts::of(e);
        // Other exceptions leave the code at 0 and get the plain error box at the end.
        code = e.code();
    } catch (const std::exception& e) {
        text = ErrorTexts::of(e);
    }
    // A file that another program changed, or that has other names, is
    // still safe to save under a name of its own.
    if (!savingAs && (code == platform::kErrorChangedOnDisk || code == platform::kErrorHardLinked)) {
        if (window_.askToGoOn(tr("保存"), text + QStringLiteral("\n\n") + tr("別の名前で保存しますか？"))) {
            // This save has no follow-up, so a chain begun by save() ends here. If no path is
            // chosen, nothing is written.
            if (const auto target = window_.chooseSavePath(slot))
                saveSlot(slot, *target, {});
        }
        return;
    }
    window_.errorBox(text);
}

QString EditCommands::title() const
{
    const viewer::Viewer& v = window_.viewer();
    QStringList changed;
    for (int s = 0; s < 2; ++s)
        if (v.modified(s))
            changed << fileNameOf(v.state().slot[static_cast<std::size_t>(s)].fileName);
    const QString classic = QStringLiteral("Duoscope.exe  Ver 1.2  2004.2");
    if (changed.isEmpty())
        return classic;
    return classic + QStringLiteral(" - ") + changed.join(QStringLiteral(", ")) + tr(" (未保存の変更あり)");
}

QString EditCommands::changedMark() { return tr(" [未保存の変更あり]"); }

void EditCommands::refreshItems()
{
    const viewer::Viewer& v = window_.viewer();
    const auto enable = [this](const char* name, bool enabled) {
        // A name the window has no action for is passed over.
        if (QAction* item = window_.action(name))
            item->setEnabled(enabled);
    };
    // The copy keys stay enabled, so that with editing off they say why.
    enable("Undo1", v.editing().canUndo());
    enable("Redo1", v.editing().canRedo());
    enable("Save1", v.modified(0) || v.modified(1));
}

} // namespace ui
