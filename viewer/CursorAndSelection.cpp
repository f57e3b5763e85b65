/*
 * Moves the cursor and the selection in answer to keys, mouse presses, drags and matches, and
 * copies the selected bytes. Cursor, page offsets, marks and anchor all live in the shared
 * DumpState; methods here change them, then ask PageUpdates to redraw, and tell the Frontend when
 * the selection or cursor changed. In comparison mode both panels follow slot 0's offset, so
 * scrolling either one moves that. A page offset has to be set before placeCursor, which records
 * the page the cursor belongs to.
 */
#include "viewer/CursorAndSelection.h"

// --- Project ---------------------------------------------------------------
#include "dump/PageRenderer.h"
#include "platform/Arith.h"
#include "platform/Errors.h"
#include "platform/ReadAt.h"
#include "viewer/DumpState.h"
#include "viewer/Frontend.h"
#include "viewer/PagePlacement.h"
#include "viewer/PageUpdates.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>

namespace viewer {

void CursorAndSelection::placeCursor(int slot, std::int64_t at)
{
    // It stays in the column it was last clicked in.
    state_.cursor = Cursor{slot, at, shownOffset(state_, slot), state_.cursor.drawn, state_.cursor.inText};
}

void CursorAndSelection::drawCursor()
{
    if (state_.cursor.drawn)
        return;
    // Set before the redraw, since markCursor leaves both frames empty while this is false.
    state_.cursor.drawn = true;
    pages_.redrawShown();
}

void CursorAndSelection::markCursor()
{
    Cursor& c = state_.cursor;
    if (c.placed() && state_.loaded(c.slot)) {
        const std::int64_t page = shownOffset(state_, c.slot);
        if (page != c.page) {
            const std::int64_t last = std::max<std::int64_t>(state_.panel[c.slot].fileLen - 1, 0);
            // Carries the cursor as far as its page moved: from page 0x100 to 0x200, byte 0x105
            // becomes 0x205. The clamp keeps it on a byte of the file, or at 0 when the file is
            // empty.
            c.at = std::clamp(platform::checkedAdd(c.at, platform::checkedSub(page, c.page)), std::int64_t{0}, last);
            c.page = page;
        }
    }
    // Asked only after the cursor has been carried along, or the other panel would frame the byte
    // facing its old place.
    const auto other = counterpart(state_);
    for (int s = 0; s < 2; ++s) {
        dump::CursorMark& mark = state_.panel[s].cursor;
        mark = {};
        if (!c.drawn)
            continue;
        if (c.placed() && s == c.slot)
            mark = {c.at, false};
        else if (other)
            mark = {*other, true};
    }
    frontend_.cursorMoved();
}

void CursorAndSelection::moveCursor(std::int64_t delta)
{
    // Lengths are refreshed first because the end checks below compare against fileLen.
    pages_.takeNewLengths();
    const Cursor c = state_.cursor;
    if (!c.placed() || !state_.loaded(c.slot)) {
        frontend_.beep();
        return;
    }
    const std::int64_t to = platform::checkedAdd(c.at, delta);
    if (to < 0 || to >= state_.panel[c.slot].fileLen) {
        frontend_.beep();
        return;
    }
    // Whole rows, as few as show the byte.
    const std::int64_t page = shownOffset(state_, c.slot);
    const std::int64_t size = state_.panel[c.slot].pageSize;
    std::int64_t rows = 0;
    if (to < page)
        rows = -((page - to + 15) / 16);
    else if (to >= page + size)
        rows = (to - page - size) / 16 + 1;
    const int moving = state_.comparing() ? 0 : c.slot;
    std::int64_t& offset = state_.slot[moving].offset;
    const std::int64_t next = platform::checkedAdd(offset, rows * 16);
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    // Refusals come before anything is written, so a beep leaves page and cursor as they were. A
    // move within the page skips this test.
    if (rows != 0 && (next < floor || next >= state_.panel[moving].fileLen)) {
        frontend_.beep();
        return;
    }
    // Were the cursor placed before this, it would record the old page and markCursor would carry
    // it a second time.
    offset = next;
    placeCursor(c.slot, to);
    state_.cursor.drawn = true;
    pages_.redraw(moving);
}

bool CursorAndSelection::showMatch(int slot, std::int64_t at, std::int64_t length)
{
    // The shared page cannot start at or past the upper file's end; refusing here leaves
    // selection, page and cursor untouched.
    if (state_.comparing() && PagePlacement::pageShowing(at) >= state_.panel[0].fileLen)
        return false;
    const dump::ByteSpan match{at, platform::checkedAdd(at, length)};
    setSelection(slot, match, match);
    const int moving = state_.comparing() ? 0 : slot;
    state_.slot[moving].offset = PagePlacement::pageShowing(at);
    // Keeps the drawn flag as it was, so showing a match does not by itself start framing the
    // cursor.
    placeCursor(slot, at);
    pages_.redraw(moving);
    return true;
}

std::optional<dump::ByteSpan> CursorAndSelection::shownMatch(int slot) const
{
    const dump::ByteSpan m = state_.panel[slot].mark;
    // An empty span stands for no selection, which is what resetting a mark relies on.
    if (m.end <= m.start)
        return std::nullopt;
    return m;
}

std::optional<CursorAndSelection::Selection> CursorAndSelection::selection() const
{
    for (int s = 0; s < 2; ++s)
        if (shownMatch(s))
            return Selection{s, state_.panel[s].mark};
    return std::nullopt;
}

void CursorAndSelection::setSelection(int slot, dump::ByteSpan bytes, dump::ByteSpan anchor)
{
    // Clearing the other panel's mark keeps the selection in one panel at a time, so selection()
    // can return the first it meets.
    state_.panel[1 - slot].mark = {};
    state_.panel[slot].mark = bytes;
    state_.anchor = anchor;
    frontend_.selectionChanged();
}

void CursorAndSelection::dropSelection()
{
    state_.panel[0].mark = {};
    state_.panel[1].mark = {};
    frontend_.selectionChanged();
}

void CursorAndSelection::clearSelection()
{
    if (!selection())
        return;
    dropSelection();
    pages_.redrawShown();
}

dump::PageBytes CursorAndSelection::shownPage(int slot) const
{
    const dump::Panel& p = state_.panel[slot];
    // A panel without a file shows no bytes, whatever its buffer holds.
    return {*p.codec, p.pageBuf.data(), state_.loaded(slot) ? p.readLen : 0, p.pageOffset};
}

dump::PanelGrid CursorAndSelection::shownGrid(int slot)
{
    const dump::Panel& p = state_.panel[slot];
    // Built from the same pageOffset and readLen as shownPage, so that a pixel is matched to the
    // page as drawn.
    return dump::pageGrid(frontend_.panelCanvas(slot), p.pageOffset, p.readLen);
}

void CursorAndSelection::pressAt(int slot, int x, int y, bool extend)
{
    const auto hit = dump::bytesAt(shownGrid(slot), shownPage(slot), x, y);
    const auto sel = selection();
    if (!hit) {
        // A plain press off the bytes drops the selection; an extending one that misses keeps it.
        if (!extend)
            clearSelection();
        return;
    }
    // Extending leaves the cursor where it was. With no selection in this panel, an extending
    // press starts a new one like a plain press.
    if (extend && sel && sel->slot == slot) {
        extendSelection(slot, *hit);
        return;
    }
    setSelection(slot, *hit, *hit);
    placeCursor(slot, hit->start);
    state_.cursor.drawn = true;
    // Comes after placeCursor, which carries over the column of the previous click.
    state_.cursor.inText = x >= shownGrid(slot).textX();
    pages_.redrawShown();
}

void CursorAndSelection::dragTo(int slot, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot)
        return;
    if (const auto hit = dump::nearestBytes(shownGrid(slot), shownPage(slot), x, y))
        extendSelection(slot, *hit);
}

void CursorAndSelection::dragScroll(int slot, int rows, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot || rows == 0)
        return;
    pages_.takeNewLengths();
    const int s = state_.comparing() ? 0 : slot;
    std::int64_t& offset = state_.slot[s].offset;
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    // Scrolling up stops at the floor: from offset 0x20, five rows up would be -0x30 and becomes 0
    // when the floor is 0. Scrolling down past the end is not shortened; the page stays.
    const std::int64_t next = std::max(platform::checkedAdd(offset, std::int64_t{rows} * 0x10), floor);
    if (next < state_.panel[s].fileLen && next != offset) {
        offset = next;
        pages_.redraw(s);
    }
    // Runs after the redraw because it looks up the pixel on the page last drawn, and also when
    // the page could not move.
    dragTo(slot, x, y);
}

void CursorAndSelection::extendSelection(int slot, dump::ByteSpan to)
{
    const dump::ByteSpan a = state_.anchor;
    // Covers anchor and target whichever comes first. With anchor [0x10, 0x11), dragging to [0x08,
    // 0x09) selects [0x08, 0x11), and then to [0x14, 0x15) selects [0x10, 0x15).
    const dump::ByteSpan next{std::min(a.start, to.start), std::max(a.end, to.end)};
    if (next == state_.panel[slot].mark)
        return; // a drag within the bytes it was already on
    setSelection(slot, next, a);
    pages_.redrawShown();
}

std::string CursorAndSelection::selectedBytes() const
{
    const auto sel = selection();
    if (!sel)
        return {};
    const dump::Panel& p = state_.panel[sel->slot];
    const std::int64_t n = sel->bytes.end - sel->bytes.start;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    // Reads from the file rather than the page buffer, since a selection can reach beyond the page
    // shown.
    const std::int64_t got = platform::readAt(p.handle.source(), sel->bytes.start, bytes.data(), n);
    // Saved at once, before a later call can overwrite errno.
    const int err = errno;
    const std::string& file = state_.slot[sel->slot].fileName;
    if (got < 0)
        throw platform::IoError::cannotRead(file, err);
    // A short read throws too, so a caller gets the whole selection or an exception, not a part
    // padded with zero bytes.
    if (got < n)
        throw platform::IoError::cannotRead(file, platform::kErrorEndsBeforeSelection);
    return bytes;
}

void CursorAndSelection::copySelection(dump::CopyFormat format)
{
    const auto sel = selection();
    if (!sel) {
        frontend_.beep();
        return;
    }
    const std::int64_t size = sel->bytes.end - sel->bytes.start;
    // Both limits are tested before selectedBytes allocates and reads. Exactly 1 MiB is copied
    // without asking, and exactly 16 MiB is still allowed after a confirmation.
    if (size > kCopyLimit) {
        frontend_.refuseLargeCopy(size, kCopyLimit);
        return;
    }
    if (size > kCopyAsksAbove && !frontend_.confirmLargeCopy(size))
        return;
    // The bytes are read before the clipboard call is made, so a failed read throws without
    // reaching it.
    frontend_.setClipboardText(dump::selectionText(format, selectedBytes(), *state_.panel[sel->slot].codec));
}

} // namespace viewer
