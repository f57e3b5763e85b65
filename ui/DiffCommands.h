#pragma once

#include "compare/DiffScan.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace ui {

class TForm1;

/// The window's commands for finding differences: next and previous
/// difference, go to an offset, the keyboard moves, and the running count of
/// differing bytes shown at the right end of the menu bar.
///
/// Searches run on a worker thread over descriptors of their own (reopened
/// from the slots' files); one that takes longer than a moment shows a modal
/// progress dialog, the window repainting behind it, whose Cancel leaves
/// everything as it was.
class DiffCommands : public QObject {
    Q_OBJECT
public:
    DiffCommands(TForm1& form, QMenu* pageMenu);
    ~DiffCommands() override;

    void NextDiffClick() { search(true); }
    void PrevDiffClick() { search(false); }
    void GoToClick();

    /// A slot was opened: count the differences anew.
    void slotsChanged();

    /// The running count's text ("" outside comparison mode).
    QString countText() const;
    /// True until a started count has been shown.
    bool counting() const { return countWorker_ != nullptr; }

    /// How long a search runs before its progress dialog shows, and the
    /// block size searches read in; tests slow a search down with these.
    int progressDelayMs = 300;
    std::size_t searchBlock = compare::DiffScan::kDefaultBlock;

signals:
    /// The count finished and its text changed.
    void countShown(const QString& text);

private:
    void search(bool forward);
    void addKey(const char* name, const QKeySequence& keys, std::function<void()> command);
    void stopCount();
    void showCount(const QString& text);
    void pollCount();

    TForm1& form_;
    QLabel* countLabel_ = nullptr;

    // The running count: its worker, the flag that stops it, and its answer.
    std::unique_ptr<std::thread> countWorker_;
    std::shared_ptr<std::atomic<bool>> countCancel_;
    std::shared_ptr<std::atomic<bool>> countDone_;
    std::shared_ptr<compare::DiffCount> countResult_;
    std::shared_ptr<QString> countError_;
    QTimer* countPoll_ = nullptr;
};

} // namespace ui
