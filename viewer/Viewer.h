#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"
#include "compare/Finder.h"
#include "compare/Resync.h"
#include "dump/Display.h"
#include "dump/PageHit.h"
#include "dump/SelectionText.h"
#include "platform/OffsetInput.h"
#include "viewer/AlignTask.h"
#include "viewer/AlignedView.h"
#include "viewer/Arrivals.h"
#include "viewer/CursorAndSelection.h"
#include "viewer/DumpState.h"
#include "viewer/Editing.h"
#include "viewer/Frontend.h"
#include "viewer/Navigation.h"
#include "viewer/PageUpdates.h"
#include "viewer/ShiftAndAlignment.h"
#include "viewer/StatusText.h"
#include "viewer/Task.h"
#include "viewer/TaskBuilder.h"
#include "viewer/WheelModifiers.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

/// A shift as the window shows it: sign, hexadecimal, then decimal,
/// "+$10 (+16)", "-$3 (-3)".
std::string shiftText(std::int64_t shift);

/// The paths of the window's command line (native bytes): every argument
/// after the program's name, without the first "--", which only marks the
/// end of the options. Names that start with "-" are paths like any other.
std::vector<std::string> commandLinePaths(std::vector<std::string> args);

/// The main window's commands, free of any window system: the two file
/// slots, opening, navigation, copying and the start-up redraw. Everything
/// visible goes through the Frontend. Commands may throw (a failed size
/// probe, an overflow); the window shows the exception's text in its default
/// error box and carries on.
///
/// The facade the window and the tests use: it opens files into the slots
/// and draws the pages itself, and hands each other command to the
/// controller that holds its part of the work over the shared DumpState
/// (Navigation, ShiftAndAlignment, CursorAndSelection, TaskBuilder). They
/// reach back through PageUpdates to draw the pages again and to take the
/// files' new lengths.
class Viewer : private PageUpdates {
public:
    explicit Viewer(Frontend& frontend);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    /// Bytes a scan reads per file per block, unless a caller says otherwise.
    static constexpr std::size_t kScanBlock = compare::DiffScan::kDefaultBlock;
    /// Bytes a search for a pattern reads per block, unless a caller says otherwise.
    static constexpr std::size_t kFindBlock = compare::Finder::kDefaultBlock;

    DumpState& state() { return state_; }
    const DumpState& state() const { return state_; }
    dump::Display& display() { return display_; }

    // --- Opening files ---------------------------------------------------
    /// The slot's open dialog; Cancel leaves the slot exactly as it was.
    void chooseFile(int slot);
    /// The one way a file comes into a slot (dialog, drop, command line):
    /// releases the slot's file (asking first what becomes of changes not
    /// saved; Cancel keeps everything), opens path in its place and draws its first
    /// page; slot 0's open enables the slot-2 button. Reports its own
    /// failures; a failed size probe, or the file the other slot holds,
    /// leaves it as an IoError (the slot then holds no file).
    void openInto(int slot, const std::string& path);
    /// A file dropped on the window: slot 0, slot 1, slot 0, ... in turn.
    void openDropped(const std::string& path);
    /// Opens the command-line paths (one into slot 0, two into both, three or
    /// more none). A failure is reported and the next path is still opened.
    /// True when the start-up redraw should be armed.
    bool openCommandLine(const std::vector<std::string>& paths);
    /// The start-up redraw of what the opens drew before the window showed.
    void startupRedraw();
    /// Draws again what the panels show, at the stored offsets: slot 0
    /// alone, slot 1 alone, or both compared; nothing before any open.
    void redrawShown() override;
    /// Releases both files (Quit).
    void closeFiles();
    /// Both panels read their text columns with codec from now on; what
    /// they show is drawn again at the same offsets.
    void setTextCodec(const text::TextCodec& codec);

    /// Measures the open files again. One whose length changed on disk since
    /// it was measured (truncated, grown), or that was written since (also
    /// at the same length), takes its new length: its status
    /// line, an offset kept within it (the page of its last byte), the
    /// length notice anew, its page drawn again, then Frontend::fileChanged.
    /// True when any changed.
    /// The commands below call it first, so each works on the lengths the
    /// files have now.
    bool takeNewLengths() override;

    // --- Navigation ------------------------------------------------------
    void stepForward(std::int64_t n) { navigation_.stepForward(n); }
    void stepBack(std::int64_t n) { navigation_.stepBack(n); }
    void forwardOneByte() { stepForward(1); }
    void backOneByte() { navigation_.backOneByte(); }
    /// The page's size in rows (16 unless they follow the window). rows is
    /// kept within 1 and dump::kMaxPageRows; true when the page size
    /// changed, and the caller then draws again. The moves by a page, the
    /// last page, the page copy and the searches follow it.
    bool setPageRows(int rows) { return navigation_.setPageRows(rows); }
    int pageRows() const { return state_.panel[0].pageSize / 16; }

    void forwardOnePage() { stepForward(state_.panel[0].pageSize); }
    void backOnePage() { stepBack(state_.panel[0].pageSize); }
    void forwardEightPages() { stepForward(std::int64_t{state_.panel[0].pageSize} * 8); }
    void backEightPages() { stepBack(std::int64_t{state_.panel[0].pageSize} * 8); }
    /// One step per event, whatever the delta: back when delta > 0.
    void turnWheel(const WheelModifiers& mods, std::int32_t delta) { navigation_.turnWheel(mods, delta); }
    /// Moves the current slot (slot 0's shared offset in comparison mode) to
    /// offset, which the caller has checked, and redraws.
    void moveTo(std::int64_t offset) { navigation_.moveTo(offset); }
    /// Moves the page to start at the row that holds offset (a click on
    /// the difference map).
    void moveToRowOf(std::int64_t offset) { navigation_.moveToRowOf(offset); }
    /// A click on a mark of the map that stands for [from, to) of file 1:
    /// in the aligned comparison the first hunk there, shown as F6 shows
    /// it; otherwise the page of the row that holds from.
    void showMarked(std::int64_t from, std::int64_t to) { shiftAndAlignment_.showMarked(from, to); }
    /// Moves to the last page, counted in pages from 0 as Home and PageDown
    /// count them: the page that holds the current slot's last byte.
    void moveToEnd() { navigation_.moveToEnd(); }

    // --- Shift between the files ----------------------------------------
    /// Comparison mode: moves slot 1 alone by n bytes against slot 0 and
    /// redraws; beeps and changes nothing when slot 1 would then start
    /// before its file or at or past its end, or when not comparing.
    void shiftBy(std::int64_t n) { shiftAndAlignment_.shiftBy(n); }
    /// Comparison mode: moves slot 0 alone by n bytes against slot 1 (the
    /// shared offset moves, the lower page stays where it is: the shift
    /// changes by -n) and redraws; beeps and changes nothing when slot 0
    /// would then start before its file or at or past its end, or when not
    /// comparing.
    void shiftUpperBy(std::int64_t n) { shiftAndAlignment_.shiftUpperBy(n); }
    /// Lines the files up again (shift 0).
    void resetShift() { shiftAndAlignment_.resetShift(); }
    /// From the first difference at or after the top of the page: the
    /// nearest shift at which the files agree again (compare::findResync),
    /// applied, and the page where they agree again; beeps and changes
    /// nothing when there is none. Runs resyncTask here.
    void resynchronise() { taskBuilder_.resynchronise(); }

    // --- Differences and go-to ------------------------------------------
    /// Comparison mode: moves the shared offset to the page of the next /
    /// previous difference stop (see compare::Stops) and redraws both
    /// panels; beeps when there is none that slot 0 can show. Outside
    /// comparison mode: only the beep. Runs differenceTask here.
    void nextDifference() { taskBuilder_.findDifference(true); }
    void previousDifference() { taskBuilder_.findDifference(false); }
    /// The go-to dialog's text: moves as moveTo does and returns nothing, or
    /// returns the message to show and changes nothing.
    std::optional<std::string> goTo(const std::string& text) { return navigation_.goTo(text); }
    /// The same, giving what was read: the target moved to, or the kind of
    /// failure with what a message needs.
    platform::OffsetInput goToInput(const std::string& text) { return navigation_.goToInput(text); }

    // --- Long operations -------------------------------------------------
    // Each builds a task (see Task) that reads the files on descriptors of
    // its own; none when there is nothing to work on, and a command then
    // beeps. Builders that search take the files' new lengths first.

    /// What resynchronising found: where the files agree again, or none.
    using ResyncSearch = TaskBuilder::ResyncSearch;
    /// What F6 (forward) and Shift+F6 mean in the mode shown. In the plain
    /// comparison: the next or previous difference stop from the page shown,
    /// read in blocks of `block` bytes; finish moves the shared offset to the
    /// stop's page (PagePlacement) and redraws both panels, or beeps when
    /// there is none that slot 0 can show. In the aligned comparison: the
    /// next or previous hunk the table knows (nextHunk), read from nothing.
    /// None outside comparison mode or when a file cannot be reopened.
    std::optional<Task<compare::RunSearch>> differenceTask(bool forward,
                                                           std::size_t block = compare::DiffScan::kDefaultBlock)
    {
        return taskBuilder_.differenceTask(forward, block);
    }
    /// The count of differing bytes under the shift; finish is the
    /// caller's. None as for differenceTask.
    std::optional<Task<compare::DiffCount>> countTask() const { return taskBuilder_.countTask(); }
    /// The match of bytes in slot's file that starts at `from` or later
    /// (forward), or the last one before `from`. finish shows it (showMatch)
    /// or beeps. None when slot's file cannot be reopened.
    std::optional<Task<compare::FindResult>> findTask(int slot, const std::string& bytes, compare::FindRules rules,
                                                      bool forward, std::int64_t from,
                                                      std::size_t block = kFindBlock)
    {
        return taskBuilder_.findTask(slot, bytes, rules, forward, from, block);
    }
    /// From the first difference at or after the top of the page, the
    /// nearest shift at which the files agree again. finish applies it and
    /// shows the page where they agree again, or beeps when there is none.
    /// None as for differenceTask.
    std::optional<Task<ResyncSearch>> resyncTask(std::size_t block = compare::DiffScan::kDefaultBlock)
    {
        return taskBuilder_.resyncTask(block);
    }
    /// The aligned comparison's job over the whole pair (see AlignTask),
    /// reading blocks of `block` bytes: the hunks it finds wait until
    /// takeAlignedHunks; wake is called on its working thread when one
    /// arrives while none was waiting. finish appends the last of them and,
    /// when the job reached the end, completes the table. None outside the
    /// aligned comparison or when a file cannot be reopened.
    std::optional<Task<AlignOutcome>> alignTask(std::function<void()> wake,
                                                std::size_t block = compare::DiffScan::kDefaultBlock)
    {
        return shiftAndAlignment_.alignTask(std::move(wake), block);
    }
    /// Appends the hunks the aligned job found since the last take to the
    /// table, drawing the pages again where they show what was not settled;
    /// returns how many.
    std::size_t takeAlignedHunks() { return shiftAndAlignment_.takeAlignedHunks(); }

    /// A run of differing bytes with its first bytes in each file.
    using RunFound = TaskBuilder::RunFound;
    /// How the scan of the plain comparison's runs ended, and the count of
    /// differing bytes that its runs add up to.
    using RunsOutcome = TaskBuilder::RunsOutcome;
    /// The runs of differing bytes over the whole pair under the shift, for
    /// the difference map and list, and the count with them: they wait until
    /// takeRuns, wake as for alignTask. None in the aligned comparison,
    /// outside comparison mode or when a file cannot be reopened.
    std::optional<Task<RunsOutcome>> runsTask(std::function<void()> wake,
                                              std::size_t block = compare::DiffScan::kDefaultBlock)
    {
        return taskBuilder_.runsTask(std::move(wake), block);
    }
    /// The runs the last runsTask found since the last take, and how far it
    /// has read file 1.
    Arrivals<RunFound>::Batch takeRuns() { return taskBuilder_.takeRuns(); }

    /// A task's run failed: when a file has changed length since the task
    /// was built, takes the new lengths and returns true, and the caller
    /// builds the task anew and runs it again; any other failure is thrown on.
    bool retryAfter(std::exception_ptr failure) { return taskBuilder_.retryAfter(std::move(failure)); }
    // --- Aligned comparison -----------------------------------------------
    /// Comparison mode: lines the pair up through a new, empty table (see
    /// alignment()) that the window fills as its job finds hunks; the lower
    /// page then starts at the counterpart of the upper page's start and the
    /// cells are coloured by the table. The shift goes back to 0 and the
    /// upper page stays. Outside comparison mode nothing happens.
    void startAlignment() { shiftAndAlignment_.startAlignment(); }
    /// Back to byte k against byte k under the shift the pages showed, as
    /// the shift keys and resynchronising leave it.
    void stopAlignment() { shiftAndAlignment_.stopAlignment(); }
    bool aligned() const { return shiftAndAlignment_.aligned(); }
    /// True after a shift key or resynchronising took the pair out of the
    /// aligned comparison, until it is aligned again, turned off or another
    /// file is opened.
    bool alignmentLeftByShift() const { return shiftAndAlignment_.leftByShift(); }
    /// The table being filled, or nullptr outside the aligned comparison.
    AlignmentTable* alignment() { return shiftAndAlignment_.table(); }
    const AlignedView& alignedView() const { return shiftAndAlignment_.view(); }
    /// Hunks were appended to the table (or it was finished): draws the
    /// pages again when what they show was not yet settled before
    /// (settledBefore: the table's frontier in file 1 before the batch).
    void alignmentGrew(std::int64_t settledBefore) { shiftAndAlignment_.alignmentGrew(settledBefore); }
    /// F6 / Shift+F6 in the aligned comparison: both pages at the next
    /// (previous) hunk's start in each file, two rows above it; beeps when
    /// none is known yet.
    void nextHunk() { shiftAndAlignment_.stepHunk(true); }
    void previousHunk() { shiftAndAlignment_.stepHunk(false); }
    /// Places the upper page two rows above hunk's start in file 1 (the
    /// lower follows through the table) and remembers it for F6.
    void showHunk(std::size_t hunk) { shiftAndAlignment_.showHunk(hunk); }
    /// Shows a row of the difference list: in the aligned comparison its
    /// hunk, as F6 shows it; else the page that shows its start in file 1
    /// two rows down (PagePlacement).
    void showDifference(const compare::Hunk& row) { shiftAndAlignment_.showDifference(row); }
    /// Whether either file has changed on disk since it was measured.
    bool filesChangedOnDisk() const;
    /// Where the lower panel's page starts now: the upper page's start plus
    /// the shift, or its counterpart in the aligned comparison.
    std::int64_t lowerOffset() const { return shiftAndAlignment_.lowerOffset(); }

    // --- Find ------------------------------------------------------------
    /// Makes the found match [at, at + length) of slot's file the selection
    /// and places the page at PagePlacement::pageShowing(at); in comparison mode the
    /// shared offset moves, so both panels follow. False,
    /// changing nothing, when that page lies past slot 0's end in
    /// comparison mode (a match in the longer file 2's tail).
    bool showMatch(int slot, std::int64_t at, std::int64_t length)
    {
        return cursorAndSelection_.showMatch(slot, at, length);
    }
    /// Where the next search of slot goes on from: the selection in it (a
    /// match shown, or bytes picked), or none (a search then starts at the
    /// page shown).
    std::optional<dump::ByteSpan> shownMatch(int slot) const { return cursorAndSelection_.shownMatch(slot); }

    // --- Selection -------------------------------------------------------
    /// The selection: the slot whose panel shows it and its bytes in that
    /// slot's file. One panel holds it at a time, so the copy commands
    /// always know what to copy.
    using Selection = CursorAndSelection::Selection;
    std::optional<Selection> selection() const { return cursorAndSelection_.selection(); }
    /// The left button pressed at pixel (x, y) of slot's panel: selects
    /// the bytes under it (see dump::bytesAt), from which a drag goes on;
    /// with extend (Shift held) the selection grows to them from where it
    /// started instead, when it is in this panel. A press off the bytes
    /// drops the selection, or with extend changes nothing.
    void pressAt(int slot, int x, int y, bool extend) { cursorAndSelection_.pressAt(slot, x, y, extend); }
    /// The pointer dragged to (x, y) after a press in slot's panel: selects
    /// from where the selection started to the nearest bytes (see
    /// dump::nearestBytes). Nothing when the press selected nothing.
    void dragTo(int slot, int x, int y) { cursorAndSelection_.dragTo(slot, x, y); }
    /// A drag held past the panel's top (rows < 0) or bottom edge: the page
    /// moves that many rows, quietly staying put at either end, and the
    /// selection follows the pointer at (x, y); in comparison mode the pages
    /// move together, as with the keys.
    void dragScroll(int slot, int rows, int x, int y) { cursorAndSelection_.dragScroll(slot, rows, x, y); }
    /// Drops the selection and draws the panels without it.
    void clearSelection() { cursorAndSelection_.clearSelection(); }

    /// A selection of more bytes than this asks before it is copied.
    static constexpr std::int64_t kCopyAsksAbove = CursorAndSelection::kCopyAsksAbove;
    /// A selection of more bytes than this is not copied at all: its text
    /// (three times as large as hex) would hold the window up and crowd the
    /// memory of every program the clipboard hands it to.
    static constexpr std::int64_t kCopyLimit = CursorAndSelection::kCopyLimit;
    /// Copies the selection's bytes, read from its file, to the clipboard
    /// in format (the text read by its panel's codec); beeps when there is
    /// none. A read that fails throws an IoError naming the file.
    void copySelection(dump::CopyFormat format) { cursorAndSelection_.copySelection(format); }
    /// The selection's bytes as its file holds them now.
    std::string selectedBytes() const { return cursorAndSelection_.selectedBytes(); }

    // --- Cursor ----------------------------------------------------------
    /// The byte the values panel reads (see Cursor): placed by a click on a
    /// byte, a difference or a match found, carried along by page moves.
    const Cursor& cursor() const { return state_.cursor; }
    /// Moves the cursor by delta bytes in its file (1 a byte, 16 a row); the
    /// page moves by whole rows as far as it must to show it. Beeps and
    /// changes nothing when that would leave its file, or need a page that
    /// the window cannot show (past the upper file's end when comparing).
    void moveCursor(std::int64_t delta) { cursorAndSelection_.moveCursor(delta); }
    /// Draws the cursor on the panels from now on (the values panel reads
    /// it); the panels are drawn again.
    void drawCursor() { cursorAndSelection_.drawCursor(); }

    // --- Editing ---------------------------------------------------------
    /// Edits held in memory until saved, and their undo (see Editing).
    Editing& editing() { return editing_; }
    const Editing& editing() const { return editing_; }
    /// Whether slot's content holds changes not saved.
    bool modified(int slot) const { return editing_.modified(slot); }

    // --- Clipboard -------------------------------------------------------
    void copyPage(int slot);
    /// The text a copy of slot would put on the clipboard.
    std::string clipboardText(int slot) const;

private:
    /// openInto's work once the slot's file is released.
    void load(int slot, const std::string& path);
    /// A command line of two files: file 1's page is read at its open but
    /// drawn only if file 2 does not open beside it, since the comparison
    /// draws both panels.
    bool holdLoneDraw_ = false;
    bool loneDrawHeld_ = false;
    /// The page of a file just opened, drawn alone at offset 0, its errors
    /// reported as the open reports them.
    void drawAlone(int slot);
    /// Throws an IoError when path is the file the other slot holds.
    void refuseFileOfOtherSlot(int slot, const std::string& path) const;
    /// See PageUpdates::redraw.
    void redraw(int slot) override;
    /// Draws as redraw does; false when a page came up short.
    bool drawPages(int slot);

    Frontend& frontend_;
    DumpState state_;
    dump::Display display_;
    CursorAndSelection cursorAndSelection_{state_, frontend_, *this};
    Navigation navigation_{state_, frontend_, *this};
    ShiftAndAlignment shiftAndAlignment_{state_, frontend_, display_, *this, cursorAndSelection_, navigation_};
    TaskBuilder taskBuilder_{state_, frontend_, *this, cursorAndSelection_, shiftAndAlignment_};
    Editing editing_{state_, frontend_, *this, shiftAndAlignment_, cursorAndSelection_};
};

} // namespace viewer
