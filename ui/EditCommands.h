#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/Frontend.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <exception>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

namespace viewer {
struct PatchOutcome;
}

namespace ui {

class MainWindow;

/// The Edit menu: editing turned on for the window (Ctrl+E; off, nothing
/// is ever written), a difference copied down into the lower file
/// (Ctrl+Shift+Down) or up into the upper one (Ctrl+Shift+Up), hex digits
/// typed over the cursor's byte, undo (Ctrl+Z) and redo (Ctrl+Shift+Z,
/// Ctrl+Y), and saving: Ctrl+S saves every changed file over itself, Save
/// As (Ctrl+Shift+S) the cursor's file under another name, both through
/// the safe save. Closing, quitting and opening another file into a changed
/// panel ask Save / Discard / Cancel. The title and the status lines say
/// which file holds changes not saved.
class EditCommands : public QObject {
    Q_OBJECT
public:
    explicit EditCommands(MainWindow& window);

    void setEditing(bool on);
    void copyAcross(int from);
    void undo();
    void redo();
    /// Saves every changed file over itself, one after the other, each as a
    /// job with progress; then runs after, when all were saved.
    void save(std::function<void()> after = {});
    /// Saves the file of the panel the cursor stands in under a name the
    /// user chooses.
    void saveAs();
    void setKeepBackup(bool keep);
    /// Writes a patch that turns the upper file into the lower one (File
    /// menu: Save Differences as Patch...), in the format its name's
    /// extension says, as a held job with progress.
    void savePatch();

    /// slot holds changes and is about to be released: asks Save, Discard
    /// or Cancel, saving at once for Save; true when the slot may go.
    bool settle(int slot);
    /// The same for every changed slot (Quit, closing the window).
    bool settleAll();

    /// A key while editing is on: a hex digit goes to the cursor's byte.
    /// True when the key was taken.
    bool typed(const QKeyEvent& event);

    // What the viewer tells the window.
    void contentEdited(int slot);
    void refused(viewer::Frontend::EditRefusal why);
    void saveFailed(int slot, const std::string& path, std::exception_ptr failure, bool savingAs);

    /// The window's title: the classic one, and the changed files' names.
    QString title() const;
    /// What the status line adds after a changed file's length.
    static QString changedMark();

    /// Enables the menu items that depend on what can be undone or saved.
    void refreshItems();

    /// The answers settle() takes.
    enum class Choice { Save, Discard, Cancel };

private:
    /// A patch job ended: a note of what was written, or why not.
    void patchWritten(const viewer::PatchOutcome& outcome);
    /// Runs the save of slot (to target, or over its own file) as a held
    /// job; after runs once it succeeded.
    void saveSlot(int slot, std::optional<std::string> target, std::function<void()> after);

    MainWindow& window_;
};

} // namespace ui
