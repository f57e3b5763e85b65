#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Finder.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>

class QDialog;
class QMenu;

namespace ui {

class MainWindow;

/// What the find dialog asked for.
struct FindRequest {
    QString typed;            ///< the pattern as typed
    bool hex = false;         ///< hex bytes, else a text in the text column's encoding
    bool ignoreCase = false;  ///< ASCII letters in either case
    int slot = 0;             ///< the file searched; in comparison mode both panels move
};

/// The window's find commands: Find (Ctrl+F) asks for a pattern in a small
/// dialog and shows the first match from the page shown on; Find next (F3)
/// and Find previous (Shift+F3) step from the match shown, beeping at the
/// ends. Searches run as background jobs, as the difference searches do.
class FindCommands : public QObject {
    Q_OBJECT
public:
    explicit FindCommands(MainWindow& window);

    void find();
    void findNext() { step(true); }
    void findPrevious() { step(false); }

    /// Searches for request at once, as the dialog's OK would; the message
    /// that keeps the dialog open, or "" when the search started.
    QString start(const FindRequest& request);

    /// The dialog's progress delay and the block size; tests slow a search
    /// down with these.
    int progressDelayMs = 300;
    std::size_t searchBlock = viewer::Viewer::kFindBlock;

private:
    /// Builds the dialog with its fields filled from the last request.
    void fillDialog(QDialog& dialog);
    void step(bool forward);
    void search(bool forward, std::int64_t from);

    MainWindow& window_;
    FindRequest last_;
    std::string bytes_; ///< the last pattern's bytes; empty before the first find
    compare::FindRules rules_; ///< how they match: a text only where a character of its encoding starts
};

} // namespace ui
