#pragma once

#include "dump/Panel.h"
#include "dump/TextCodec.h"
#include "platform/DateText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace viewer {

/// Everything the viewer does to the window besides drawing the panels.
/// Texts are code page 932, except those that carry a file name (the status
/// line, the clipboard's path line), which are UTF-8 so that every character
/// of the name survives; paths are native bytes.
class Frontend : public dump::DisplayPort {
public:
    /// The status line under panel slot (UTF-8).
    virtual void setStatus(int slot, const std::string& utf8) = 0;
    /// Enables the "Select File-2" tool button.
    virtual void enableSlot2Button() = 0;
    /// The system beep.
    virtual void beep() = 0;
    /// Runs the slot's open dialog; the chosen path, or nothing on Cancel.
    virtual std::optional<std::string> runOpenDialog(int slot, const std::string& title,
                                                     const std::string& filter) = 0;
    /// Puts an exported page on the system clipboard: a path line in UTF-8,
    /// then lines whose text columns are in codec's bytes.
    virtual void setClipboard(const std::string& text, const dump::TextCodec& codec) = 0;
    /// A file has been opened into slot (or an open of it has failed after
    /// releasing its old file): what depends on both files starts anew.
    virtual void slotOpened(int slot) { (void)slot; }
    /// The file of slot changed length on disk while open (truncated or
    /// grown): the viewer has taken its new length and status line. Say so
    /// once, and start anew what depends on the files' lengths.
    virtual void fileChanged(int slot) { (void)slot; }
    /// The shift between the files has changed: what compares starts anew.
    virtual void shiftChanged() {}
    /// A shift key (or resynchronisation) took the pair out of the aligned
    /// comparison, keeping the place it showed: say so, and stop aligning.
    virtual void alignmentLeft() {}
    /// The selection was made, changed or dropped: the commands that copy
    /// it follow.
    virtual void selectionChanged() {}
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
    /// Today's date in the banner, in black, written the Japanese way.
    virtual void showDate() { setBanner(dump::Colour::Black, "  " + platform::bannerDateText(today())); }
};

} // namespace viewer
