#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"

// --- Qt --------------------------------------------------------------------
#include <QString>
#include <QWidget>

// --- System ----------------------------------------------------------------
#include <functional>

class QLabel;
class QTableView;

namespace ui {

class DifferenceListModel;

/// The difference list in a window of its own beside the main window
/// (so the main window keeps the size its fit rules give it; a plain window,
/// not a tool window, so the main window's keys stay out of it): one row per
/// hunk or run as they are found. Enter or a double click on a row goes
/// there; Ctrl+C copies the selected rows as the headless listing writes
/// them (`--diff --align` lines for hunks, `--diff` lines for runs).
class DifferenceListWindow : public QWidget {
    Q_OBJECT
public:
    DifferenceListWindow(DifferenceListModel& model, QWidget* parent);

    /// Enter or a double click on a row.
    std::function<void(const compare::Hunk& row)> goTo;
    /// The window was closed by its frame.
    std::function<void()> closed;

    /// Shows the window to the right of window where the screen has room,
    /// else over its right part.
    void showBeside(QWidget* window);

    QTableView& view() { return *view_; }
    /// The selected rows' lines, in list order, each ending in a line end.
    QString selectedLines() const;
    /// Puts selectedLines() on the clipboard.
    void copySelected();
    /// Goes to the current row.
    void goToCurrent();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DifferenceListModel& model_;
    QTableView* view_ = nullptr;
};

} // namespace ui
