#pragma once

// --- Project ---------------------------------------------------------------
#include "ui/ErrorTexts.h"
#include "viewer/Frontend.h"
#include "viewer/Geometry.h"
#include "viewer/Viewer.h"
#include "ui/WindowLayout.h"
#include "viewer/Zoom.h"

// --- Qt --------------------------------------------------------------------
#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QString>

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCloseEvent;
class QDialog;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;

namespace ui {

struct ActionEntry;
class BackgroundJob;
class NavigationCommands;
class EditCommands;
class FindCommands;
class DumpPanel;
class PairOverview;
class TaskRunner;
class TextEncodingMenu;
class ValuesDock;

/// The main window: a control bar with the tool bar and the banner field,
/// the two dump panels with their status lines, and the menu.
/// It is the viewer's window: every command goes to the Viewer, and the
/// Viewer reaches the widgets through the Frontend this class implements.
class MainWindow : public QMainWindow, public viewer::Frontend {
    Q_OBJECT
public:
    /// Builds the controls with their fixed settings; startWith finishes.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Lays the window out from its default font, sets the hints, disables
    /// the copy commands, opens the command-line paths (native bytes), arms
    /// the start-up redraw when there were any, and accepts dropped files.
    void startWith(const std::vector<std::string>& paths);

    /// The explanation box that "説明(&S)" shows.
    void setExplanationBox(QDialog* box) { explanationBox_ = box; }
    /// Or the way to make it, the first time it is shown (as a child of the
    /// window): nothing of it is built before the window is on the screen.
    void setExplanationBoxMaker(std::function<QDialog*(QWidget* parent)> make) { makeExplanationBox_ = std::move(make); }

    viewer::Viewer& viewer() { return viewer_; }
    const viewer::WindowGeometry& geometryPlan() const { return layout_.plan(); }
    /// The dump font's size in pixels: 20 unless zoomed or fitted smaller.
    int zoomSize() const { return layout_.zoom(); }

    /// Runs a handler the way every event of the window is run: an exception
    /// it throws is shown in the error box, and the window carries on.
    template <class F>
    void guarded(F&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            errorBox(errorTextOf(e));
        } catch (...) {
            errorBox(ErrorTexts::unexpected());
        }
    }

    /// Runs a command of the user's (a key, a click, the wheel, a drop) in
    /// the guard: at once, or, while a job holds the commands, after it has
    /// ended, so that what was typed meanwhile happens in order.
    template <class F>
    void command(F&& handler)
    {
        if (holder_) {
            held_.emplace_back(std::forward<F>(handler));
            return;
        }
        guarded(handler);
    }
    /// Holds the commands from now until job has ended.
    void holdCommandsDuring(BackgroundJob* job);
    /// True while a job holds the commands.
    bool busy() const { return holder_ != nullptr; }

    // viewer::Frontend
    dump::Canvas& panelCanvas(int panel) override;
    void showError(const std::string& fixedText) override;
    void reportFailure(const std::exception& failure) override;
    void enableCopy(int panel) override;
    void showLengthNotice() override;
    void showDate() override;
    void setStatus(int slot, const std::string& path, std::int64_t length) override;
    void enableSlot2Button() override;
    void beep() override;
    std::optional<std::string> runOpenDialog(int slot) override;
    void setClipboard(const std::string& text, const text::TextCodec& codec) override;
    void slotOpened(int slot) override;
    void filesChanged(std::array<bool, 2> changed) override;
    void shiftChanged(bool leftAlignment) override;
    void selectionChanged() override;
    bool confirmLargeCopy(std::int64_t bytes) override;
    void refuseLargeCopy(std::int64_t bytes, std::int64_t limit) override;
    void setClipboardText(const std::string& utf8) override;
    void cursorMoved() override;
    void refuseEdit(EditRefusal why) override;
    void contentEdited(int slot, bool tableKept) override;
    void saveFailed(int slot, const std::string& path, std::exception_ptr failure, bool savingAs) override;
    bool settleEdits(int slot) override;

    /// Shows text in the window's status area (the right end of the lower
    /// status line) in a part of its own called name, after the parts shown
    /// before it; an empty text hides the part. Summaries of the comparison
    /// (the count, the shift) go here, so the menu bar keeps its room.
    void showInStatusArea(const QString& name, const QString& text);

    /// Shows a short note in the status area for a few seconds (a key that
    /// was refused says why).
    void showNote(const QString& text);

    /// The action table's item of this name (its objectName), or nullptr.
    QAction* action(const char* name) const;

    /// Next / previous difference, go-to and the shift keys.
    NavigationCommands& navigationCommands() { return *navigationCommands_; }
    /// The running count, the aligned comparison, the difference map and list.
    PairOverview& pairOverview() { return *pairOverview_; }
    /// Find, find next and find previous.
    FindCommands& findCommands() { return *findCommands_; }
    /// Editing, copying differences across, undo and saving.
    EditCommands& editCommands() { return *editCommands_; }
    /// Runs the window's long operations.
    TaskRunner& tasks() { return *tasks_; }
    /// The text column's encoding menu.
    TextEncodingMenu& textEncoding() { return *textEncoding_; }
    /// The values panel, a dock that reads the bytes at the cursor; built
    /// on first need, as most windows never show it.
    ValuesDock& valuesDock();
    /// Shows or hides the values panel; chosen, it is remembered.
    void showValuesPanel(bool shown, bool chosen = true);
    /// The width of the screen's part a window may use.
    int availableAreaWidth() const { return availableArea().width; }
    /// The room beside the panels (the difference map) was shown or hidden:
    /// the window is laid out again, fitted to the screen as a zoom is.
    void sideWidthChanged();

protected:
    /// Shows a modal error box; returns when the user has closed it.
    virtual void errorBox(const QString& text);
    /// Runs a dialog modally; true when the user accepted it.
    virtual bool execDialog(QDialog& dialog);
    /// Asks a question with OK and Cancel; true for OK.
    virtual bool askToGoOn(const QString& title, const QString& question);
    /// Asks what becomes of changes not saved: Save, Discard or Cancel.
    virtual int askSaveChanges(const QString& question);
    /// The name to save slot's file under (native bytes), or none (Cancel).
    virtual std::optional<std::string> chooseSavePath(int slot);
    /// The name of a patch to write (native bytes), its extension saying
    /// the format, or none (Cancel).
    virtual std::optional<std::string> choosePatchPath();
    /// Hex digits typed while editing is on go to the cursor's byte.
    void keyPressEvent(QKeyEvent* event) override;
    /// The part of the screen a window may use, in the window's pixels.
    virtual viewer::ScreenRect availableArea() const;

    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    /// With the rows following the window, the panels take its new height.
    void resizeEvent(QResizeEvent* event) override;
    /// Closing never waits: a job that holds the commands is cancelled.
    void closeEvent(QCloseEvent* event) override;

private:
    /// Shows text in the banner field in colour, in capitals.
    void showBanner(dump::Colour colour, const QString& text);
    /// Fits the banner's text to the room the control bar leaves it.
    void fitBanner();

    static QString errorTextOf(const std::exception& e);
    /// Accepts a drag or drop of file names as a copy (or a link), never a
    /// move; false, ignoring it, when the source offers neither or no names.
    static bool acceptAsCopy(QDropEvent* event);

    void createControls();
    void createToolBar(QWidget* controlBar);
    /// The menus and keys, from the action table.
    void createMenus();
    /// One entry of the action table: its item in menu (or a key of the
    /// window alone when menu is nullptr), checked as remembered.
    void addEntry(const ActionEntry& entry, QMenu* menu);
    /// The values panel, hidden until chosen.
    void createValuesPanel();
    void releaseCommands();
    QFileDialog& openDialog(int slot);
    /// Says once that the slot's file changed on disk (see ChangeNotice).
    void tellFileChanged(int slot);
    /// Shows the slot's status line fitted to its bar, whole in its tool tip.
    void showStatus(int slot);
    /// The width a status area part takes to show text whole.
    static int partWidth(const QLabel* part, const QString& text);

    // Handlers, each run inside the guard.
    void quit();
    void showExplanation();
    void startupRedraw();

    viewer::Viewer viewer_{*this};
    WindowLayout layout_{*this};

    QWidget* controlBar_ = nullptr;
    QWidget* toolBar_ = nullptr;
    std::array<QToolButton*, 11> toolButton_{}; // indexed by the button's number; 4 is the separator
    QLineEdit* banner_ = nullptr;
    QString bannerText_; ///< whole, as last shown
    std::array<DumpPanel*, 2> panel_{};
    std::array<QStatusBar*, 2> statusBar_{};
    std::array<QString, 2> statusText_{}; // whole, as the viewer wrote it
    std::vector<QLabel*> statusArea_;     // the parts of the status area, in order
    std::array<QFileDialog*, 2> openDialog_{};
    QTimer* startupTimer_ = nullptr;
    QTimer* noteTimer_ = nullptr; ///< takes the note away
    QHash<QString, QAction*> actions_; ///< the action table's items, by name
    QDialog* explanationBox_ = nullptr;
    TaskRunner* tasks_ = nullptr;
    std::function<QDialog*(QWidget*)> makeExplanationBox_;
    NavigationCommands* navigationCommands_ = nullptr;
    FindCommands* findCommands_ = nullptr;
    EditCommands* editCommands_ = nullptr;
    TextEncodingMenu* textEncoding_ = nullptr;
    ValuesDock* valuesDock_ = nullptr;
    PairOverview* pairOverview_ = nullptr;
    BackgroundJob* holder_ = nullptr;        ///< the job the commands wait for
    std::deque<std::function<void()>> held_; ///< commands given meanwhile, in order
    /// The last change of each slot's file that a box told of, so that one
    /// change is told once however many commands and jobs notice it.
    struct ChangeNotice {
        std::int64_t length = -1;
        std::int64_t noticedAt = 0; ///< nanoseconds since the epoch
        bool showing = false;       ///< its box is open
    };
    std::array<ChangeNotice, 2> changeNotice_{};

    friend class ActionTable;  // its handlers run the window's commands
    friend class WindowLayout; // places the window's widgets
    friend class NavigationCommands; // runs its dialogs the way the window does
    friend class FindCommands;
    friend class EditCommands; // asks and saves the way the window does
};

} // namespace ui
