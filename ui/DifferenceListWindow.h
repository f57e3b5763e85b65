#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"
#include "viewer/DifferenceList.h"

// --- Qt --------------------------------------------------------------------
#include <QByteArray>
#include <QDockWidget>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTableView;
class QTimer;

namespace ui {

class DifferenceListModel;

/// The difference list, a dock beside the dump panels (so it never covers
/// them): one row per hunk or run as they are found, its columns as wide as
/// what they show. Enter or a double click on a row goes there; Ctrl+C
/// copies the selected rows as the headless listing writes them
/// (`--diff --align` lines for hunks, `--diff` lines for runs), built a
/// slice at a time so that the window answers meanwhile, however many rows.
/// While the table has the focus, the keys it moves by are its own, not
/// the pages'.
class DifferenceListWindow : public QDockWidget {
    Q_OBJECT
public:
    DifferenceListWindow(DifferenceListModel& model, QWidget* parent);

    /// Enter or a double click on a row.
    std::function<void(const compare::Hunk& row)> goTo;
    /// The dock was closed by its button.
    std::function<void()> closed;

    QTableView& view() { return *view_; }
    /// The width that shows every column whole, the scroll bar and frame included.
    int neededWidth() const;
    /// Sizes the columns and the dock for room pixels at most: the
    /// headings whole where they fit, the cells whole where those fit.
    void fitTo(int room);

    /// Rows of the list, as half-open ranges in list order, none overlapping.
    using RowRanges = std::vector<std::pair<std::size_t, std::size_t>>;
    /// The selected rows of the list (note rows left out).
    RowRanges selectedRanges() const;
    /// The selected rows' lines, in list order, each ending in a line end.
    QString selectedLines() const;
    /// Puts selectedLines() on the clipboard; a slice at a time, the last
    /// one setting the clipboard. A copy under way starts again.
    void copySelected();
    /// How long a slice of a copy may take, in milliseconds: short enough
    /// that a key typed meanwhile waits no longer than the eye notices.
    int sliceMs = 20;
    /// True while a copy is being built.
    bool copying() const { return copy_.has_value(); }
    /// Goes to the current row.
    void goToCurrent();

    /// Appends the lines of list's rows [first, last) to out, as the
    /// headless listing writes them.
    static void appendLines(const viewer::DifferenceList& list, std::size_t first, std::size_t last, std::string& out);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Sizes the columns to what they can show: when forced, or when the
    /// offsets have grown a digit.
    void fitColumns(bool force = false);
    /// Spans a note row across the columns.
    void spanNoteRow();
    /// What the dock needs besides its columns: the scroll bar and frames.
    int frameAround() const;
    /// Builds the next slice of the copy under way; the last one sets the clipboard.
    void copySlice();
    void cancelCopy();

    DifferenceListModel& model_;
    QTableView* view_ = nullptr;
    QString title_;
    int offsetDigits_ = 7; ///< hex digits the widest offset shown so far needs
    int room_ = 0;         ///< the widest the dock may be; 0 before it is placed

    /// A copy being built.
    struct Copy {
        RowRanges ranges;
        std::size_t range = 0; ///< the range being written
        std::size_t next = 0;  ///< its next row
        std::size_t rows = 0;  ///< rows in all
        std::size_t done = 0;  ///< rows written
        QByteArray text;       ///< UTF-8
    };
    std::optional<Copy> copy_;
    QTimer* copyTimer_ = nullptr;
};

} // namespace ui
