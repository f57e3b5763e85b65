#pragma once

// --- Project ---------------------------------------------------------------
#include "ui/BackgroundJob.h"
#include "viewer/DifferenceMap.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QPointer>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QTimer;

namespace compare {
struct DiffCount;
}

namespace ui {

class DifferenceListModel;
class DifferenceListWindow;
class DifferenceMapStrip;
class MainWindow;

/// What the window shows of the whole pair at once, and the one quiet job
/// that finds it: the running count of differing bytes, the aligned
/// comparison (its View menu item, F5) with its summary, the difference map
/// (Ctrl+F9) and the difference list (F9), a dock beside the panels. The summary, the shift and the
/// count go to the window's status area.
///
/// One job at a time reads the pair, built by the viewer:
/// - the aligned comparison on: the aligner over the whole pair, its hunks
///   streamed into the viewer's table, the map and the list, which show them
///   at once (the pages never wait for it); the plain count does not run;
/// - else, with the map or the list shown: the runs of differing bytes,
///   which give the count too;
/// - else: the count alone.
///
/// Any change of the pair (a file opened or changed on disk, the shift)
/// starts it anew; a file found changed while it runs stops it with a note,
/// and the next command, which takes the new contents, starts it again.
/// Closing the window cancels it at once.
class PairOverview : public QObject {
    Q_OBJECT
public:
    /// Takes its View menu items (the aligned comparison, the map and the
    /// list) from the window, checked as the settings remember them.
    explicit PairOverview(MainWindow& window);
    ~PairOverview() override;

    /// The aligned comparison chosen (by the menu, its key, or the settings).
    bool wanted() const { return wanted_; }
    /// Turns the aligned comparison on or off as the user does.
    void choose(bool on);
    void showMap(bool on);
    void showList(bool on);
    bool mapShown() const { return mapShown_; }

    /// The pair changed (a file opened or changed on disk, another shift, the
    /// aligned comparison left): the job starts anew on what the viewer
    /// holds now.
    void pairChanged();
    /// A hunk was copied across (or put back) and the viewer's table moved
    /// with it: the map and the list are built again from the table, and
    /// no job starts.
    void tableEdited();
    /// Cancels the job (the window is closing).
    void stop();

    /// True while a job reads the pair.
    bool running() const { return job_ != nullptr; }
    /// True until a count started has been shown.
    bool counting() const { return counting_; }
    /// The running count's text ("" outside comparison mode or in the
    /// aligned comparison).
    QString countText() const { return countText_; }
    /// What the aligned comparison says ("" when it is off).
    QString alignedSummary() const { return summary_; }
    /// What the status area shows: the aligned comparison's summary or note
    /// while there is one; else the shift and its direction while it is not
    /// 0, then the count.
    QString summaryText() const;

    const viewer::DifferenceMap& map() const { return map_; }
    DifferenceMapStrip* mapStrip() { return strip_; }
    /// The width the map strip adds beside the panels (0 while hidden).
    int stripWidth() const;
    /// The width the difference list's dock adds beside them (0 while hidden).
    int listWidth() const;

    /// Block size the jobs read in (tests slow a job down with it).
    std::size_t blockSize = viewer::Viewer::kScanBlock;

private:
    void restart();
    /// The map or the list was shown: filled from what is known, or by a
    /// job started for them.
    void refreshViews();
    void cancelJob();
    void startAlignJob();
    void startRunsJob();
    void startCountJob();
    /// A call on the window's thread, posted by the job's wake, that takes
    /// what arrived; it finds nobody once the job is dropped.
    std::function<void()> wakeCall();
    /// Hands what arrived to the map and the list (the viewer's table takes
    /// the hunks itself).
    void takeArrivals();
    /// Brings the map up to the table's hunks and frontier.
    void syncMapWithTable();
    void jobEnded();
    /// A count starts: the status area says so until it is shown.
    void beginCount();
    void showCount(const compare::DiffCount& count);
    void failed(std::exception_ptr error);
    void showSummary();

    MainWindow& window_;
    QAction* alignItem_ = nullptr;
    QAction* mapItem_ = nullptr;
    QAction* listItem_ = nullptr;
    bool wanted_ = false;
    bool mapShown_ = false;
    bool listShown_ = false;

    /// What the job reading the pair finds.
    enum class JobKind { None, Align, Runs, Count };
    QPointer<BackgroundJob> job_; ///< the runner owns it and may end it first
    JobKind kind_ = JobKind::None;
    /// Who takes the arrivals: reset when the job is dropped, so that a call
    /// posted before finds nobody.
    std::shared_ptr<PairOverview*> taker_;
    QTimer* progressTimer_ = nullptr;
    bool counting_ = false;
    bool runsKnown_ = false; ///< the map and the list hold every run of the pair
    QString countText_;
    QString summary_;
    QString stopped_; ///< why the last job stopped, shown until the next one

    viewer::DifferenceMap map_;
    std::size_t mapHunks_ = 0; ///< the table's hunks the map holds
    DifferenceListModel* listModel_ = nullptr;
    DifferenceListWindow* listWindow_ = nullptr;
    DifferenceMapStrip* strip_ = nullptr;
};

} // namespace ui
