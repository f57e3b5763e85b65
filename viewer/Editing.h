#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"
#include "platform/PieceTable.h"
#include "platform/SafeSave.h"
#include "viewer/Task.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

class CursorAndSelection;
class Frontend;
class PageUpdates;
class ShiftAndAlignment;
struct DumpState;

/// Changes to the slots' contents, held in memory until saved: editing
/// turned on or off, a difference copied from one file into the other, a
/// byte typed over, and undo and redo. Every edit makes a new piece table
/// for its slot (see platform::PieceTable), which the slot's handle reads
/// from then on, so the pages, the scans and the clipboard see it at once.
///
/// With editing off (the default) nothing here changes any content.
class Editing {
public:
    /// The most bytes a click selects (a double-byte character): a selection
    /// of no more is the cursor's mark, not bytes to copy.
    static constexpr std::int64_t kClickSelects = 2;
    /// The most bytes one edit copies into memory.
    static constexpr std::int64_t kEditLimit = std::int64_t{256} << 20;

    Editing(DumpState& state, Frontend& frontend, PageUpdates& pages, ShiftAndAlignment& shiftAndAlignment,
            CursorAndSelection& cursorAndSelection);
    Editing(const Editing&) = delete;
    Editing& operator=(const Editing&) = delete;

    bool on() const { return on_; }
    /// Turns editing on or off for the window; off keeps the edits made
    /// (they can still be saved or undone once it is on again).
    void setOn(bool on);

    /// Copies the difference at the cursor from file `from` (0 upper, 1
    /// lower) into the other, so that the place is equal afterwards: the
    /// selection's bytes where there is one; in the aligned comparison the
    /// hunk at the cursor (a change overwritten, bytes that only the
    /// source holds inserted, bytes only the destination holds deleted);
    /// else the run of differing bytes at the cursor. A selection of no more
    /// than a click selects (kClickSelects) counts as the cursor. Beeps where there is
    /// nothing to copy; refuses with editing off.
    void copyAcross(int from);

    /// A hex digit (0 to 15) typed at the cursor: the first is held, the
    /// second makes the byte, which overwrites the cursor's byte; the
    /// cursor then moves on one byte.
    void typeHexDigit(int digit);
    /// Bytes typed in the text column (a character in its encoding):
    /// overwrite those at the cursor, which moves past them.
    void typeBytes(std::span<const std::uint8_t> bytes);
    /// The hex digit typed first and waiting for its second, if any.
    std::optional<int> heldDigit() const { return heldDigit_; }

    bool canUndo() const { return !undo_.empty(); }
    std::size_t undoSteps() const { return undo_.size(); }
    bool canRedo() const { return !redo_.empty(); }
    /// Takes back the last edit (or makes again the last undone) and shows
    /// the place where it happened.
    void undo();
    void redo();

    /// Whether slot's content differs from its file.
    bool modified(int slot) const;

    /// What a save did.
    struct SaveOutcome {
        std::string path;           ///< written (native bytes)
        bool cancelled = false;
        std::exception_ptr failure; ///< an IoError of kind Write, or of the read of the content
        platform::ExpectedFile now; ///< the file as written
    };
    /// Writes slot's content safely (platform::saveOver): over its own file
    /// (target none), or as a new file target (Save As), which the slot
    /// then holds. finish takes the file written into the slot (with its
    /// shared lock), dropping the edits and their history, or tells the
    /// window why it failed. None when the slot holds no file.
    std::optional<Task<SaveOutcome>> saveTask(int slot, std::optional<std::string> target);
    /// Keep the previous version as NAME~ on each save.
    void setKeepBackup(bool keep) { keepBackup_ = keep; }
    bool keepBackup() const { return keepBackup_; }
    /// The slot holds another file now, or the one it held was saved: its
    /// edits and their history go.
    void forget(int slot);
    /// Heap bytes the edits hold (their bytes and undo steps).
    std::size_t memoryBytes() const;

private:
    /// Where the pages and the cursor stood.
    struct Place {
        std::int64_t offset[2] = {0, 0};
        std::int64_t shift = 0;
        int cursorSlot = 0;
        std::int64_t cursorAt = -1;
    };
    /// What an edit did to the aligned table, so that undo and redo can do
    /// it again or take it back in place.
    enum class TableEdit {
        Realign, ///< the table cannot follow: the pair is aligned anew
        Keep,    ///< the bytes changed inside a hunk: the table stands
        Resolve, ///< hunk was copied across and goes
        Add,     ///< bytes of an equal stretch were overwritten: hunk, a change, comes in
    };
    struct Resolved {
        std::size_t index = 0;
        compare::Hunk hunk;
    };
    /// One edit: [at, at + removed) of slot's content replaced.
    struct Step {
        int slot = 0;
        std::int64_t at = 0;
        std::vector<platform::Piece> removed;
        std::vector<platform::Piece> inserted;
        std::int64_t removedLength = 0;
        std::int64_t insertedLength = 0;
        Place place;
        TableEdit tableEdit = TableEdit::Realign;
        Resolved resolved;       ///< the hunk of Resolve and Add
        std::uint64_t table = 0; ///< the serial of the table it was made in
    };

    /// Replaces [at, at + removed) of slot's content with bytes and keeps
    /// the step for undo; false (refused) when too large.
    bool replace(int slot, std::int64_t at, std::int64_t removed, std::span<const std::uint8_t> bytes,
                 TableEdit tableEdit, Resolved resolved);
    /// What an overwrite of [at, at + bytes) of slot does to the table.
    std::pair<TableEdit, Resolved> overwriteInTable(int slot, std::int64_t at, std::span<const std::uint8_t> bytes) const;
    /// Makes slot read content, brings the aligned table along (step's
    /// hunk resolved, or restored when undoing) and tells the window.
    void apply(int slot, std::shared_ptr<const platform::PieceTable> content, const Step& step, bool undoing);
    /// Bytes [at, at + n) of slot's content.
    std::vector<std::uint8_t> bytesOf(int slot, std::int64_t at, std::int64_t n) const;
    std::shared_ptr<const platform::PieceTable> contentOf(int slot) const;
    Place here() const;
    void goTo(const Place& place);
    /// Copies the selection across; false when there is none.
    bool copySelection(int from);
    void copyHunk(int from);
    void copyRun(int from);
    /// The run of differing bytes (under the shift, in file 1's offsets)
    /// that holds at1, read outwards from it; one longer than kEditLimit
    /// when the run is longer than an edit takes; none on an equal byte.
    std::optional<compare::DiffRun> runAt(std::int64_t at1);
    /// True (after telling the window) when editing is off.
    bool refusedWhileOff();
    /// A save ended: the slot holds the file written, or the window hears why not.
    void saved(int slot, bool savingAs, const SaveOutcome& outcome);

    DumpState& state_;
    Frontend& frontend_;
    PageUpdates& pages_;
    ShiftAndAlignment& shiftAndAlignment_;
    CursorAndSelection& cursorAndSelection_;
    bool on_ = false;
    bool keepBackup_ = false;
    std::optional<int> heldDigit_;
    std::shared_ptr<platform::EditBytes> bytes_ = std::make_shared<platform::EditBytes>();
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

} // namespace viewer
