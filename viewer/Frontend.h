#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Panel.h"
#include "text/TextCodec.h"
#include "platform/DateText.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace viewer {

/// Everything the viewer does to the window besides drawing the panels. The
/// viewer says what it means (a file's path and length, a failure, today's
/// date) and the window writes the text in its language; paths are native
/// bytes.
class Frontend : public dump::DisplayPort {
public:
    /// The status line under panel slot: the file at path (native bytes)
    /// of length bytes (see statusText).
    virtual void setStatus(int slot, const std::string& path, std::int64_t length) = 0;
    /// Enables the "Select File-2" tool button.
    virtual void enableSlot2Button() = 0;
    /// The system beep.
    virtual void beep() = 0;
    /// Runs the slot's open dialog; the chosen path, or nothing on Cancel.
    virtual std::optional<std::string> runOpenDialog(int slot) = 0;
    /// A failure the viewer reports and goes on after (a command-line path
    /// that cannot be opened): the error box with its message.
    virtual void reportFailure(const std::exception& failure) = 0;
    /// Puts an exported page on the system clipboard: a path line in UTF-8,
    /// then lines whose text columns are in codec's bytes.
    virtual void setClipboard(const std::string& text, const text::TextCodec& codec) = 0;
    /// A file has been opened into slot (or an open of it has failed after
    /// releasing its old file): what depends on both files starts anew.
    virtual void slotOpened(int slot) { (void)slot; }
    /// Files changed on disk while open (truncated, grown, written over):
    /// changed[slot] for each. The viewer has taken their new lengths and
    /// status lines. Told once for all the files one look found changed:
    /// say so, and start anew what depends on the files.
    virtual void filesChanged(std::array<bool, 2> changed) { (void)changed; }
    /// The shift between the files has changed, told once for each change:
    /// what compares starts anew. leftAlignment: a shift key or
    /// resynchronising first took the pair out of the aligned comparison,
    /// keeping the place it showed (Viewer::alignmentLeftByShift says so
    /// until the pair is aligned again or another file is opened).
    virtual void shiftChanged(bool leftAlignment) { (void)leftAlignment; }
    /// The selection was made, changed or dropped: the commands that copy
    /// it follow.
    virtual void selectionChanged() {}
    /// The panels have been drawn again: the cursor, its counterpart or the
    /// bytes under them may have changed (a click, a page move, the shift,
    /// an open). What reads the cursor's bytes reads them again.
    virtual void cursorMoved() {}
    /// Asks whether to go on copying a selection of `bytes` bytes, more
    /// than a clipboard usually takes; false copies nothing.
    virtual bool confirmLargeCopy(std::int64_t bytes) = 0;
    /// Says that a selection of `bytes` bytes is too large to copy: at most
    /// `limit` bytes are.
    virtual void refuseLargeCopy(std::int64_t bytes, std::int64_t limit) = 0;
    /// Puts UTF-8 text on the system clipboard as it is.
    virtual void setClipboardText(const std::string& utf8) = 0;
    /// Today's date.
    virtual platform::Date today() { return platform::today(); }
    /// Today's date (today()) in the banner, in black.
    virtual void showDate() = 0;

    /// Why an edit was not made (besides a beep where nothing stands to copy).
    enum class EditRefusal {
        EditingOff,   ///< editing has not been turned on
        TooLarge,     ///< more bytes than an edit holds in memory
    };
    virtual void refuseEdit(EditRefusal why) { (void)why; beep(); }
    /// A slot's content was edited, an edit undone or redone, or a slot
    /// saved: its status line and the window's title say whether it holds
    /// changes not saved. tableKept: the aligned table was brought up to
    /// date with the edit (the map and the list take it from there); else
    /// whatever reads the pair starts again on the new content.
    virtual void contentEdited(int slot, bool tableKept) { (void)slot, (void)tableKept; }
    /// A save of slot's content to path failed (failure: an IoError), or was
    /// refused because the file on disk is no longer the one opened; the
    /// edits stay. savingAs: it was a Save As.
    virtual void saveFailed(int slot, const std::string& path, std::exception_ptr failure, bool savingAs)
    {
        (void)slot, (void)path, (void)savingAs;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            reportFailure(e);
        }
    }
    /// slot holds changes not saved and is about to be released (another
    /// file opened into it): true once they are saved or the user discards
    /// them, false (Cancel) to keep the slot as it is.
    virtual bool settleEdits(int slot) { (void)slot; return true; }
};

} // namespace viewer
