#pragma once

#include "compare/DiffScan.h"

#include <QObject>
#include <QString>

#include <cstddef>

class QLabel;
class QMenu;

namespace ui {

class BackgroundJob;
class MainWindow;

/// The window's commands for finding differences: next and previous
/// difference, go to an offset, moving the lower file alone against the
/// upper one, and the running count of differing bytes shown at the right
/// end of the menu bar (with the shift beside it while there is one).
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

    /// A slot was opened: count the differences anew, dropping a count
    /// still running on the files before.
    void slotsChanged();
    /// Drops the running count (the window is closing).
    void stopCount();

    /// The running count's text ("" outside comparison mode).
    QString countText() const { return countText_; }
    /// What the menu bar's corner shows: the shift while it is not 0, then
    /// the count.
    QString cornerText() const;
    /// What the aligned comparison says in the corner instead of the count
    /// ("" when it is off).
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
    void showCount(const QString& text);

    MainWindow& window_;
    QLabel* countLabel_ = nullptr;
    QString countText_;
    QString alignedSummary_;
    BackgroundJob* countJob_ = nullptr;
};

} // namespace ui
