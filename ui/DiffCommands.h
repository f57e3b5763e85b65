#pragma once

#include "compare/DiffScan.h"
#include "ui/BackgroundJob.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace ui {

class MainWindow;

/// The window's commands for finding differences: next and previous
/// difference, go to an offset, moving the lower file alone against the
/// upper one, and the running count of differing bytes shown in the
/// window's status area (with the shift and its direction before it while
/// there is one).
///
/// Searches and the count run as background jobs over descriptors of their
/// own (reopened from the slots' files). A search holds the window's other
/// commands until it ends and shows a progress dialog with Cancel once it
/// has run a moment; Cancel leaves everything as it was. The count runs
/// quietly beside whatever the user does.
class DiffCommands : public QObject {
    Q_OBJECT
public:
    DiffCommands(MainWindow& window, QMenu* pageMenu);
    ~DiffCommands() override;

    void nextDifference() { search(true); }
    void previousDifference() { search(false); }
    void goTo();

    /// Lists and binds the keys that move the upper file alone (Alt+Shift
    /// with the arrows, PageDown and PageUp), or takes them away.
    void setUpperFileKeys(bool on);

    /// A slot was opened: count the differences anew, dropping a count
    /// still running on the files before.
    void slotsChanged();
    /// Drops the running count (the window is closing).
    void stopCount();

    /// The running count's text ("" outside comparison mode).
    QString countText() const { return countText_; }
    /// What the status area shows: the aligned comparison's summary while
    /// it is on; else the shift and its direction while it is not 0, then
    /// the count.
    QString summaryText() const;
    /// What the aligned comparison says in the status area instead of the
    /// count ("" when it is off).
    void setAlignedSummary(const QString& text);

    /// True until a started count has been shown.
    bool counting() const { return countJob_ != nullptr; }

    /// How long a search runs before its progress dialog shows, and the
    /// block size searches read in; tests slow a search down with these.
    int progressDelayMs = 300;
    std::size_t searchBlock = compare::DiffScan::kDefaultBlock;

signals:
    /// The count finished and its text changed.
    void countShown(const QString& text);

private:
    void search(bool forward);
    /// F7: lines the files up where they agree again, as a job.
    void resynchronise();
    void showCount(const QString& text);
    /// The status area's part that shows the count.
    QLabel* countLabel();

    MainWindow& window_;
    QString countText_;
    QString alignedSummary_;
    std::vector<QAction*> upperKeys_;
    QPointer<BackgroundJob> countJob_; ///< the runner owns it and may end it first
};

} // namespace ui
