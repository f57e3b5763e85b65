#include "viewer/Viewer.h"

// --- Project ---------------------------------------------------------------
#include "dump/PageFormatter.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/HexText.h"
#include "platform/SafeSave.h"
#include "viewer/ReopenedPair.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

std::string shiftText(std::int64_t shift)
{
    const char sign = shift < 0 ? '-' : '+';
    // Negating in unsigned arithmetic keeps the lowest 64-bit value defined, whose size no signed
    // 64-bit integer holds. For -3 the subtraction wraps round to 3, and the text becomes "-$3
    // (-3)".
    const auto size = shift < 0 ? 0 - static_cast<std::uint64_t>(shift) : static_cast<std::uint64_t>(shift);
    std::string out(1, sign);
    out += '$';
    out += platform::hexText(size);
    out += " (";
    out += sign;
    out += std::to_string(size);
    out += ')';
    return out;
}

std::vector<std::string> commandLinePaths(std::vector<std::string> args)
{
    // A second "--" stays in the list as a path: {"a", "--", "--"} gives {"a", "--"}.
    const auto end = std::find(args.begin(), args.end(), "--");
    if (end != args.end())
        args.erase(end);
    return args;
}

Viewer::Viewer(Frontend& frontend) : frontend_(frontend), display_(state_, frontend) {}

void Viewer::chooseFile(int slot)
{
    auto chosen = frontend_.runOpenDialog(slot);
    if (!chosen)
        return; // the slot keeps its file open, as if nothing had happened
    openInto(slot, *chosen);
}

void Viewer::openInto(int slot, const std::string& path)
{
    if (editing_.modified(slot) && !frontend_.settleEdits(slot))
        return; // Cancel: the slot keeps its file and its changes
    editing_.forget(slot);
    state_.panel[slot].handle.close();
    load(slot, path);
    if (slot == 0)
        frontend_.enableSlot2Button();
}

void Viewer::load(int slot, const std::string& path)
{
    dump::Panel& panel = state_.panel[slot];
    if (slot == 0)
        frontend_.showDate();
    state_.slot[slot].fileName = path;
    shiftAndAlignment_.forgetPair();
    const std::int64_t probed = platform::probeFileSize(path); // an IoError leaves here, unreported
    refuseFileOfOtherSlot(slot, path);
    panel.fileLen = panel.diskLen = probed;
    if (const auto sel = selection(); sel && sel->slot == slot)
        cursorAndSelection_.dropSelection(); // bytes of the file before; the open draws the panel

    // A save of this file that was killed half-way left its new content
    // beside it: no process will finish it now.
    platform::removeStaleSaves(path);
    const bool opened = panel.handle.open(path);
    bool compared = false;
    try {
        if (!opened) {
            frontend_.showError(slot == 0 ? "File-1 Open error." : "File Open error.");
        } else {
            // What the handle holds: a pseudo-file's copy may differ from
            // what the probe counted a moment before.
            const platform::FileLook held = panel.handle.look();
            if (held.length >= 0)
                panel.fileLen = panel.diskLen = held.length;
            panel.fileTime = held.written;
            frontend_.setStatus(slot, path, panel.fileLen);
            state_.fileFlags |= 1 << slot;
            state_.slot[slot].offset = 0;
            state_.shift = 0; // a new pair starts lined up
            state_.lenNoticeCount = 0;
            if (!state_.cursor.placed() || state_.cursor.slot == slot || !state_.loaded(state_.cursor.slot))
                cursorAndSelection_.placeCursor(slot, 0);
            cursorAndSelection_.markCursor();
            if (slot == 1 && state_.fileFlags == 3) {
                // The comparison draws both panels: the lower one drawn
                // alone first would only be drawn over.
                compared = true;
                display_.drawComparison(0);
            } else if (slot == 0 && holdLoneDraw_) {
                if (display_.readPanel(0, 0))
                    loneDrawHeld_ = true;
                else
                    frontend_.showError("File Open error.");
            } else {
                drawAlone(slot);
            }
        }
    } catch (const platform::IoError&) {
        frontend_.showError(slot == 0 ? "File I/O error." : "File-2 I/O error.");
    }

    if (slot == 1 && state_.fileFlags == 3 && !compared) {
        state_.lenNoticeCount = 0;
        display_.drawComparison(0);
    }
    frontend_.slotOpened(slot);
}

void Viewer::drawAlone(int slot)
{
    try {
        if (!display_.drawPanel(slot, 0))
            frontend_.showError("File Open error.");
    } catch (const platform::IoError&) {
        frontend_.showError(slot == 0 ? "File I/O error." : "File-2 I/O error.");
    }
}

void Viewer::refuseFileOfOtherSlot(int slot, const std::string& path) const
{
    // Both slots may share-lock one file, so the lock cannot tell; the
    // identity also catches hard and symbolic links to it.
    const platform::FileHandle& other = state_.panel[1 - slot].handle;
    // A path that yields no identity is not refused.
    const auto id = platform::fileIdOf(path);
    if (other.isOpen() && id && *id == other.id())
        throw platform::IoError::cannotOpen(path, platform::kErrorOpenInOtherPanel);
}

void Viewer::openDropped(const std::string& path)
{
    // The turn is taken before the open, so a drop that fails still passes the next one to the
    // other slot.
    state_.dropToggle ^= 1;
    openInto(state_.dropToggle == 1 ? 0 : 1, path);
}

bool Viewer::openCommandLine(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 || paths.size() == 2) {
        holdLoneDraw_ = paths.size() == 2;
        for (std::size_t s = 0; s < paths.size(); ++s) {
            try {
                openInto(static_cast<int>(s), paths[s]);
            } catch (const std::exception& e) {
                // Report and go on: the other path and drops must still work.
                frontend_.reportFailure(e);
            }
            holdLoneDraw_ = false;
        }
        if (loneDrawHeld_ && state_.fileFlags == 1)
            drawAlone(0);
        loneDrawHeld_ = false;
    }
    return !paths.empty();
}

void Viewer::startupRedraw()
{
    takeNewLengths();
    // At the stored offsets: 0 after the start-up opens, unless the user has
    // already moved, and then the panels must not jump back to 0.
    redrawShown();
}

void Viewer::redrawShown()
{
    cursorAndSelection_.markCursor();
    switch (state_.fileFlags) {
    case 1:
        display_.drawPanel(0, state_.slot[0].offset);
        break;
    case 2:
        display_.drawPanel(1, state_.slot[1].offset);
        break;
    case 3:
        display_.drawComparison(state_.slot[0].offset, lowerOffset());
        break;
    default:
        break;
    }
}

void Viewer::setTextCodec(const text::TextCodec& codec)
{
    // Only the address is kept, so codec must outlive its use by the panels.
    state_.panel[0].codec = &codec;
    state_.panel[1].codec = &codec;
    redrawShown();
}

void Viewer::closeFiles()
{
    // Only the handles are closed; takeNewLengths passes over a slot whose handle is not open.
    state_.panel[0].handle.close();
    state_.panel[1].handle.close();
}

bool Viewer::takeNewLengths()
{
    bool changed[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        dump::Panel& panel = state_.panel[s];
        if (!state_.loaded(s) || !panel.handle.isOpen())
            continue;
        // A save (ours in another window, an editor's) puts a new file in
        // the old one's place: a slot without edits takes it up.
        const std::string& path = state_.slot[s].fileName;
        if (const auto id = platform::fileIdOf(path); id && *id != panel.handle.id() && !panel.handle.edits()) {
            // Only a file that opens replaces the one held: else the old stays shown.
            platform::FileHandle fresh;
            if (fresh.open(path)) {
                panel.handle.swap(fresh);
                panel.diskLen = -1; // what the new file holds is new, whatever its length
            }
        }
        const platform::FileLook look = panel.handle.look();
        const std::int64_t now = look.length;
        if (!changedSince(look, panel.diskLen, panel.fileTime))
            continue;
        panel.diskLen = now;
        panel.fileTime = look.written;
        if (panel.handle.edits()) {
            // The edits stand over the file as it was; the window is told,
            // and a save over it will be refused.
            changed[s] = true;
            continue;
        }
        panel.fileLen = now;
        std::int64_t& offset = state_.slot[s].offset;
        if (offset >= now)
            offset = navigation_.lastPage(s);
        frontend_.setStatus(s, state_.slot[s].fileName, now);
        changed[s] = true;
    }
    if (!changed[0] && !changed[1])
        return false;
    state_.lenNoticeCount = 0;
    shiftAndAlignment_.dropAlignment(); // found for the contents before; the window aligns anew
    if (state_.comparing() && state_.panel[0].fileLen == state_.panel[1].fileLen)
        frontend_.showDate();
    // The pages on screen may show bytes the files no longer hold.
    if (state_.comparing())
        redraw(0);
    else
        for (int s = 0; s < 2; ++s)
            if (changed[s])
                redraw(s);
    frontend_.filesChanged({changed[0], changed[1]});
    return true;
}

// When comparing, both panels are drawn and checked whichever slot is given, with slot 0's offset
// as the shared one.
bool Viewer::drawPages(int slot)
{
    cursorAndSelection_.markCursor();
    const int first = state_.comparing() ? 0 : slot;
    const int last = state_.comparing() ? 1 : slot;
    const std::int64_t offset = state_.slot[state_.comparing() ? 0 : slot].offset;
    if (state_.comparing())
        display_.drawComparison(offset, lowerOffset());
    else
        display_.drawPanel(slot, offset);
    for (int s = first; s <= last; ++s) {
        const dump::Panel& p = state_.panel[s];
        const std::int64_t at = state_.comparing() && s == 1 ? lowerOffset() : offset;
        // The bytes the page should hold by the stored length: with 1000 bytes, a start at 768 and
        // a page of 256 that is 232, so a read of 100 is short. A start past the end wants 0.
        const std::int64_t want = std::clamp<std::int64_t>(p.fileLen - at, 0, p.pageSize);
        if (p.readLen >= 0 && p.readLen < want)
            return false;
    }
    return true;
}

void Viewer::redraw(int slot)
{
    // takeNewLengths calls back into this method, and the nesting ends once a measurement finds
    // nothing changed. A short page with unchanged files is left as drawn.
    if (!drawPages(slot) && takeNewLengths())
        drawPages(slot);
}

bool Viewer::filesChangedOnDisk() const
{
    for (int s = 0; s < 2; ++s) {
        const dump::Panel& p = state_.panel[s];
        if (state_.loaded(s) && changedSince(p.handle.look(), p.diskLen, p.fileTime))
            return true;
    }
    return false;
}

void Viewer::copyPage(int slot)
{
    takeNewLengths(); // the page last drawn may hold bytes the file no longer has
    frontend_.setClipboard(clipboardText(slot), *state_.panel[slot].codec);
}

std::string Viewer::clipboardText(int slot) const
{
    return dump::exportText(state_.slot[slot].fileName, state_.panel[slot].copyText);
}

} // namespace viewer
