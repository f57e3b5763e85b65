#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/PageHit.h"
#include "dump/Panel.h"
#include "dump/SelectionText.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>

namespace viewer {

class Frontend;
class PageUpdates;
struct DumpState;

/// The byte the values panel reads and the bytes picked in a panel: the
/// cursor's placement and moves, a press, drag and drag past an edge, a
/// match shown, and copying what is picked (see Viewer for each command's
/// rules).
class CursorAndSelection {
public:
    /// The selection: the slot whose panel shows it and its bytes in that
    /// slot's file. One panel holds it at a time.
    struct Selection {
        int slot = 0;
        dump::ByteSpan bytes;
    };
    /// A selection of more bytes than this asks before it is copied.
    static constexpr std::int64_t kCopyAsksAbove = std::int64_t{1} << 20;
    /// A selection of more bytes than this is not copied at all.
    static constexpr std::int64_t kCopyLimit = std::int64_t{16} << 20;

    CursorAndSelection(DumpState& state, Frontend& frontend, PageUpdates& pages)
        : state_(state), frontend_(frontend), pages_(pages)
    {
    }
    CursorAndSelection(const CursorAndSelection&) = delete;
    CursorAndSelection& operator=(const CursorAndSelection&) = delete;

    // --- Cursor ----------------------------------------------------------
    /// Puts the cursor on byte at of slot's file, on the page the slot
    /// shows now; draws nothing.
    void placeCursor(int slot, std::int64_t at);
    /// Before a draw: the cursor follows its page where that has moved (kept
    /// inside its file), and both panels learn where to frame it and its
    /// counterpart; then the frontend hears of it.
    void markCursor();
    void moveCursor(std::int64_t delta);
    void drawCursor();

    // --- Selection -------------------------------------------------------
    bool showMatch(int slot, std::int64_t at, std::int64_t length);
    std::optional<dump::ByteSpan> shownMatch(int slot) const;
    std::optional<Selection> selection() const;
    void pressAt(int slot, int x, int y, bool extend);
    void dragTo(int slot, int x, int y);
    void dragScroll(int slot, int rows, int x, int y);
    /// Drops the selection and draws the panels without it.
    void clearSelection();
    /// Drops the selection without drawing.
    void dropSelection();
    void copySelection(dump::CopyFormat format);
    std::string selectedBytes() const;

private:
    /// Makes bytes of slot's file the selection, started at anchor, and
    /// drops any other; draws nothing.
    void setSelection(int slot, dump::ByteSpan bytes, dump::ByteSpan anchor);
    /// Selects from the anchor to the bytes `to` of slot's file and draws,
    /// unless that is already the selection.
    void extendSelection(int slot, dump::ByteSpan to);
    /// The page slot's panel last drew, for finding the bytes under a pixel.
    dump::PageBytes shownPage(int slot) const;
    /// The grid that page was drawn on (the panel's font, its widest address).
    dump::PanelGrid shownGrid(int slot);

    DumpState& state_;
    Frontend& frontend_;
    PageUpdates& pages_;
};

} // namespace viewer
