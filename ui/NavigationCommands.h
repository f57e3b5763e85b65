#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstddef>


namespace ui {

class MainWindow;

/// The window's commands that move through the differences and between
/// the files: next and previous difference (what they mean in each mode is
/// the viewer's), go to an offset, moving one file alone against the other,
/// and lining the files up again where they agree (F7).
///
/// Searches run as background jobs that the viewer builds: the window's
/// other commands wait until one ends, and a progress dialog with Cancel
/// shows once it has run a moment; Cancel leaves everything as it was.
class NavigationCommands : public QObject {
    Q_OBJECT
public:
    explicit NavigationCommands(MainWindow& window);

    void nextDifference() { search(true); }
    void previousDifference() { search(false); }
    void goTo();
    /// F7: lines the files up where they agree again, as a job.
    void resynchronise();

    /// Lists and binds the keys that move the upper file alone (Alt+Shift
    /// with the arrows, PageDown and PageUp), or takes them away.
    static constexpr const char* kUpperFileKeys[] = {"UpperPlus1",  "UpperMinus1",  "UpperPlus10",
                                                      "UpperMinus10", "UpperPlus100", "UpperMinus100"};
    void setUpperFileKeys(bool on);

    /// How long a search runs before its progress dialog shows, and the
    /// block size searches read in; tests slow a search down with these.
    int progressDelayMs = 300;
    std::size_t searchBlock = viewer::Viewer::kScanBlock;

private:
    void search(bool forward);

    MainWindow& window_;
};

} // namespace ui
