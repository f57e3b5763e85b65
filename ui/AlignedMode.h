#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/DiffScan.h"
#include "viewer/DifferenceMap.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace ui {

class BackgroundJob;
class DifferenceListModel;
class DifferenceListWindow;
class DifferenceMapStrip;
class MainWindow;

/// The aligned comparison, the difference map and the difference list of
/// the window: their View menu items, and the background jobs that find what
/// they show.
///
/// With the aligned comparison on and two files open, one job runs the
/// aligner over the whole pair and streams its hunks into the viewer's
/// table, the map and the list, which show them at once; the pages never
/// wait for it. The menu bar's corner tells the places and bytes changed,
/// inserted and deleted, and how far the job has come. With it off, and the
/// map or the list shown, a quiet scan streams the runs of differing bytes
/// into them instead.
///
/// A file found changed stops the job with a note in the corner; the next
/// command, which takes the new contents, starts it again. Turning the mode
/// off, opening another file or closing the window cancels it at once.
class AlignedMode : public QObject {
    Q_OBJECT
public:
    /// Adds its items to the View menu and reads the settings.
    AlignedMode(MainWindow& window, QMenu* viewMenu);
    ~AlignedMode() override;

    /// The aligned comparison chosen (by the menu, its key, or the settings).
    bool wanted() const { return wanted_; }
    /// Turns the aligned comparison on or off as the user does (and keeps
    /// the choice in the settings).
    void choose(bool on);
    void showMap(bool on);
    void showList(bool on);
    bool mapShown() const { return mapShown_; }

    /// A file was opened: the chosen mode applies to the new pair.
    void slotOpened();
    /// The files changed (found changed on disk, shifted): start anew.
    void pairChanged();
    /// A shift key took the pair out of the aligned comparison.
    void left();
    /// Cancels every job (the window is closing).
    void stop();

    /// True while a job streams into the map, the list or the table.
    bool running() const { return job_ != nullptr; }
    /// What the menu bar's corner says of the aligned comparison ("" when off).
    QString summary() const { return summary_; }

    const viewer::DifferenceMap& map() const { return map_; }
    DifferenceListModel& listModel() { return *listModel_; }
    DifferenceListWindow* listWindow() { return listWindow_; }
    DifferenceMapStrip* mapStrip() { return strip_; }

    /// The width the map strip adds beside the panels (0 while hidden).
    int stripWidth() const;

    /// Block size the jobs read in (tests slow a job down with it).
    std::size_t blockSize = compare::DiffScan::kDefaultBlock;

signals:
    /// The corner's text changed.
    void summaryChanged(const QString& text);
    /// A job has ended (answered, failed or stopped).
    void jobEnded();

private:
    struct Inbox;

    void restart();
    /// The map or the list was shown: filled from what is known, or by a
    /// scan started for them.
    void refreshViews();
    void cancelJob();
    void startAlignJob();
    void startRunsJob();
    /// Hands the hunks or runs that arrived to the table, the map and the list.
    void takeArrivals();
    void alignDone(bool complete);
    void failed(std::exception_ptr error);
    void showSummary();
    void setSummary(const QString& text);
    void placeStrip();

    MainWindow& window_;
    QAction* alignItem_ = nullptr;
    QAction* mapItem_ = nullptr;
    QAction* listItem_ = nullptr;
    bool wanted_ = false;
    bool mapShown_ = false;
    bool listShown_ = false;
    bool suspended_ = false; ///< a shift key took the pair out until the next choice or open

    BackgroundJob* job_ = nullptr;
    std::shared_ptr<Inbox> inbox_;
    QTimer* progressTimer_ = nullptr;
    QString summary_;
    QString stopped_; ///< why the last job stopped, shown until the next one

    viewer::DifferenceMap map_;
    DifferenceListModel* listModel_ = nullptr;
    DifferenceListWindow* listWindow_ = nullptr;
    DifferenceMapStrip* strip_ = nullptr;
};

} // namespace ui
