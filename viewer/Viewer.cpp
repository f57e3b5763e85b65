#include "viewer/Viewer.h"

#include "compare/BlockReader.h"
#include "compare/DiffStops.h"
#include "compare/Resync.h"
#include "platform/Arith.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/HexText.h"
#include "platform/ReadAt.h"
#include "dump/PageFormatter.h"
#include "dump/PageRenderer.h"
#include "viewer/OffsetInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace viewer {

namespace {

const char* const kDialogTitle[2] = {"File-1 Open", "File-2 Open"};

const std::string& dialogFilter()
{
    static const std::string f = platform::sj("全てのファイル(*.*)|*.*|テキストファイル(*.txt)|*.txt");
    return f;
}

} // namespace

std::int32_t wheelStep(const WheelModifiers& m)
{
    if (m.button)
        return 0x10;
    const int set = (m.shift ? 1 : 0) | (m.ctrl ? 2 : 0) | (m.alt ? 4 : 0);
    //                                  -     S     C     SC     A      SA      CA      SCA
    static const std::int32_t steps[8] = {0x10, 0x20, 0x80, 0x200, 0x100, 0x400, 0x800, 0x1000};
    return steps[set];
}

std::string statusText(const std::string& path, std::int64_t length)
{
    // Built by appending: GCC 12 at -O3 misreads operator+ chains here (-Wrestrict).
    std::string out(1, ' ');
    out += platform::upperAscii(platform::pathDisplayText(path));
    out += " (";
    out += platform::decimalText(length);
    out += " / $";
    out += platform::hexText(static_cast<std::uint64_t>(length));
    out += " バイト)";
    return out;
}

std::string shiftText(std::int64_t shift)
{
    const char sign = shift < 0 ? '-' : '+';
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
    const auto end = std::find(args.begin(), args.end(), "--");
    if (end != args.end())
        args.erase(end);
    return args;
}

void Viewer::chooseFile(int slot)
{
    auto chosen = frontend_.runOpenDialog(slot, kDialogTitle[slot], dialogFilter());
    if (!chosen)
        return; // the slot keeps its file open, as if nothing had happened
    openInto(slot, *chosen);
}

void Viewer::openInto(int slot, const std::string& path)
{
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
    dropAlignment(); // its table was for the files before
    const std::int64_t probed = platform::probeFileSize(path); // an IoError leaves here, unreported
    refuseFileOfOtherSlot(slot, path);
    panel.fileLen = probed;
    if (const auto sel = selection(); sel && sel->slot == slot)
        dropSelection(); // bytes of the file before; the open draws the panel

    const bool opened = panel.handle.open(path);
    try {
        if (!opened) {
            frontend_.showError(slot == 0 ? "File-1 Open error." : "File Open error.");
        } else {
            // What the handle holds: a pseudo-file's copy may differ from
            // what the probe counted a moment before.
            const platform::FileLook held = panel.handle.look();
            if (held.length >= 0)
                panel.fileLen = held.length;
            panel.fileTime = held.written;
            frontend_.setStatus(slot, statusText(path, panel.fileLen));
            state_.fileFlags |= 1 << slot;
            state_.slot[slot].offset = 0;
            state_.shift = 0; // a new pair starts lined up
            state_.lenNoticeCount = 0;
            if (!display_.drawPanel(slot, 0))
                frontend_.showError("File Open error.");
        }
    } catch (const platform::IoError&) {
        frontend_.showError(slot == 0 ? "File I/O error." : "File-2 I/O error.");
    }

    if (slot == 1 && state_.fileFlags == 3) {
        state_.lenNoticeCount = 0;
        display_.drawComparison(0);
    }
    frontend_.slotOpened(slot);
}

void Viewer::refuseFileOfOtherSlot(int slot, const std::string& path) const
{
    // Both slots may share-lock one file, so the lock cannot tell; the
    // identity also catches hard and symbolic links to it.
    const platform::FileHandle& other = state_.panel[1 - slot].handle;
    const auto id = platform::fileIdOf(path);
    if (other.isOpen() && id && *id == other.id())
        throw platform::IoError(platform::ioErrorText(path, "The file is already open in the other panel"));
}

void Viewer::openDropped(const std::string& path)
{
    state_.dropToggle ^= 1;
    openInto(state_.dropToggle == 1 ? 0 : 1, path);
}

bool Viewer::openCommandLine(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 || paths.size() == 2) {
        for (std::size_t s = 0; s < paths.size(); ++s) {
            try {
                openInto(static_cast<int>(s), paths[s]);
            } catch (const std::exception& e) {
                // Report and go on: the other path and drops must still work.
                frontend_.showError(e.what());
            }
        }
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

void Viewer::setTextCodec(const dump::TextCodec& codec)
{
    state_.panel[0].codec = &codec;
    state_.panel[1].codec = &codec;
    redrawShown();
}

void Viewer::closeFiles()
{
    state_.panel[0].handle.close();
    state_.panel[1].handle.close();
}

int Viewer::currentSlot() const
{
    return state_.loaded(0) ? 0 : state_.loaded(1) ? 1 : -1;
}

bool Viewer::takeNewLengths()
{
    bool changed[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        dump::Panel& panel = state_.panel[s];
        if (!state_.loaded(s) || !panel.handle.isOpen())
            continue;
        const platform::FileLook look = panel.handle.look();
        const std::int64_t now = look.length;
        // A rewrite in place keeps the length but not the time of writing.
        if (now < 0 || (now == panel.fileLen && look.written == panel.fileTime))
            continue;
        panel.fileLen = now;
        panel.fileTime = look.written;
        std::int64_t& offset = state_.slot[s].offset;
        if (offset >= now)
            offset = lastPage(s);
        frontend_.setStatus(s, statusText(state_.slot[s].fileName, now));
        changed[s] = true;
    }
    if (!changed[0] && !changed[1])
        return false;
    state_.lenNoticeCount = 0;
    dropAlignment(); // found for the contents before; the window aligns anew
    if (state_.comparing() && state_.panel[0].fileLen == state_.panel[1].fileLen)
        frontend_.showDate();
    // The pages on screen may show bytes the files no longer hold.
    if (state_.comparing())
        redraw(0);
    else
        for (int s = 0; s < 2; ++s)
            if (changed[s])
                redraw(s);
    for (int s = 0; s < 2; ++s)
        if (changed[s])
            frontend_.fileChanged(s);
    return true;
}

bool Viewer::drawPages(int slot)
{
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
        const std::int64_t want = std::clamp<std::int64_t>(p.fileLen - at, 0, p.pageSize);
        if (p.readLen >= 0 && p.readLen < want)
            return false;
    }
    return true;
}

void Viewer::redraw(int slot)
{
    if (!drawPages(slot) && takeNewLengths())
        drawPages(slot);
}

std::int64_t Viewer::lastPage(int slot) const
{
    const std::int64_t len = state_.panel[slot].fileLen;
    const std::int64_t page = state_.panel[slot].pageSize;
    return len > 0 && page > 0 ? (len - 1) / page * page : 0;
}

void Viewer::stepForward(std::int64_t n)
{
    takeNewLengths();
    if (state_.comparing()) {
        const std::int64_t next = platform::checkedAdd(state_.slot[0].offset, n);
        if (next >= state_.panel[0].fileLen) {
            frontend_.beep();
            return;
        }
        state_.slot[0].offset = next;
        redraw(0);
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (!state_.loaded(s))
            continue;
        const std::int64_t next = platform::checkedAdd(state_.slot[s].offset, n);
        if (next < state_.panel[s].fileLen) {
            state_.slot[s].offset = next;
            redraw(s);
        } else {
            frontend_.beep();
        }
    }
}

void Viewer::stepBack(std::int64_t n)
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    const std::int64_t back = platform::checkedSub(state_.slot[s].offset, n);
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    state_.slot[s].offset = back < floor ? floor : back;
    redraw(s);
}

void Viewer::backOneByte()
{
    takeNewLengths();
    if (state_.comparing() && state_.shift != 0) {
        // Slot 1 must not go before its start; at the floor nothing moves.
        if (state_.slot[0].offset - 1 >= state_.sharedFloor()) {
            state_.slot[0].offset -= 1;
            redraw(0);
        }
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (!state_.loaded(s))
            continue;
        std::int64_t& offset = state_.slot[s].offset;
        if (offset - 1 < 0) {
            offset = 0;
        } else {
            offset -= 1;
            redraw(s);
        }
        if (state_.comparing())
            return; // the shared offset has moved; slot 1 follows it
    }
}

void Viewer::turnWheel(const WheelModifiers& mods, std::int32_t delta)
{
    const std::int32_t step = wheelStep(mods);
    if (delta > 0)
        stepBack(step);
    else
        stepForward(step);
}

void Viewer::moveTo(std::int64_t offset)
{
    const int s = currentSlot();
    if (s < 0)
        return;
    // A file that shrank since the caller checked offset.
    if (takeNewLengths() && offset >= state_.panel[s].fileLen)
        offset = lastPage(s);
    state_.slot[s].offset = state_.comparing() ? std::max(offset, state_.sharedFloor()) : offset;
    redraw(s);
}

void Viewer::moveToEnd()
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    moveTo(lastPage(s));
}

std::optional<compare::DiffScan> Viewer::diffScan(std::size_t blockSize) const
{
    if (!state_.comparing())
        return std::nullopt;
    const dump::Panel& a = state_.panel[0];
    const dump::Panel& b = state_.panel[1];
    compare::DiffScan scan(a.handle.fd(), a.fileLen, b.handle.fd(), b.fileLen, blockSize);
    scan.nameFiles(compare::fileLabel(state_.slot[0].fileName), compare::fileLabel(state_.slot[1].fileName));
    scan.setShift(state_.shift);
    return scan;
}

void Viewer::FinishDiffSearch(const compare::RunSearch& found)
{
    if (found.cancelled())
        return;
    // The shared offset stays below slot 0's length, so a run that starts
    // at or past it cannot be shown.
    if (!state_.comparing() || !found.found() || found.start >= state_.panel[0].fileLen) {
        frontend_.beep();
        return;
    }
    // Two rows above the stop's first row show where it comes from.
    state_.slot[0].offset = std::max(compare::Stops::landing(found.start), state_.sharedFloor());
    redraw(0);
}

void Viewer::nextDifference()
{
    searchDiff(true);
}

void Viewer::previousDifference()
{
    searchDiff(false);
}

void Viewer::searchDiff(bool forward)
{
    takeNewLengths();
    auto search = [&] {
        auto scan = diffScan();
        if (!scan)
            return compare::RunSearch{};
        return forward ? compare::Stops::next(*scan, state_.slot[0].offset, state_.panel[0].pageSize)
                       : compare::Stops::previous(*scan, state_.slot[0].offset);
    };
    compare::RunSearch found;
    try {
        found = search();
    } catch (const platform::IoError&) {
        // A file that changed length during the scan: search again on its
        // new length; any other read error is the caller's to report.
        if (!takeNewLengths())
            throw;
        found = search();
    }
    FinishDiffSearch(found);
}

void Viewer::shiftBy(std::int64_t n)
{
    leaveAlignment();
    // Slot 1 must start inside its file: at or after 0, before its end.
    const std::int64_t shift = platform::checkedAdd(state_.shift, n);
    const std::int64_t lower = platform::checkedAdd(state_.slot[0].offset, shift);
    if (!state_.comparing() || lower < 0 || lower >= state_.panel[1].fileLen) {
        frontend_.beep();
        return;
    }
    setShift(shift);
}

void Viewer::resynchronise()
{
    takeNewLengths();
    leaveAlignment();
    auto scan = diffScan();
    std::int64_t first = -1;
    if (scan)
        scan->forEachRun(state_.slot[0].offset, [&](const compare::DiffRun& run, const compare::RunHead&) {
            first = run.start;
            return false;
        });
    std::optional<compare::Resync> found;
    if (first >= 0 && first < state_.panel[0].fileLen) {
        const dump::Panel& a = state_.panel[0];
        const dump::Panel& b = state_.panel[1];
        found = compare::resyncFiles(a.handle.fd(), a.fileLen, b.handle.fd(), b.fileLen, first, state_.shift);
    }
    if (!found) {
        frontend_.beep();
        return;
    }
    state_.shift = found->shift;
    state_.slot[0].offset = std::max(compare::Stops::landing(found->at), state_.sharedFloor());
    redraw(0);
    frontend_.shiftChanged();
}

void Viewer::resetShift()
{
    leaveAlignment();
    if (state_.comparing() && state_.shift != 0)
        setShift(0);
}

void Viewer::setShift(std::int64_t shift)
{
    state_.shift = shift;
    redraw(0);
    frontend_.shiftChanged();
}

void Viewer::startAlignment()
{
    if (!state_.comparing())
        return;
    aligned_.start(state_.panel[0].fileLen, state_.panel[1].fileLen);
    display_.setCellJudge(&aligned_);
    state_.shift = 0;
    redraw(0);
}

void Viewer::stopAlignment()
{
    if (!aligned_.on())
        return;
    dropAlignment();
    state_.shift = 0;
    if (state_.comparing())
        redraw(0);
}

void Viewer::dropAlignment()
{
    aligned_.stop();
    display_.setCellJudge(nullptr);
}

void Viewer::leaveAlignment()
{
    if (!aligned_.on())
        return;
    const std::int64_t lower = lowerOffset();
    dropAlignment();
    state_.shift = lower - state_.slot[0].offset;
    redraw(0);
    frontend_.alignmentLeft();
}

std::int64_t Viewer::lowerOffset() const
{
    return aligned_.on() ? aligned_.lowerStart(state_.slot[0].offset) : state_.lowerOffset();
}

void Viewer::alignmentGrew(std::int64_t settledBefore)
{
    if (aligned_.on() && state_.comparing() && state_.slot[0].offset + state_.panel[0].pageSize > settledBefore)
        redraw(0);
}

void Viewer::stepHunk(bool forward)
{
    takeNewLengths();
    const auto hunk = state_.comparing() ? aligned_.step(state_.slot[0].offset, forward) : std::nullopt;
    if (!hunk) {
        frontend_.beep();
        return;
    }
    showHunk(*hunk);
}

void Viewer::showHunk(std::size_t hunk)
{
    const AlignmentTable* table = aligned_.table();
    if (!table || hunk >= table->size() || !state_.comparing())
        return;
    const std::int64_t len1 = state_.panel[0].fileLen;
    // A hunk at file 1's end (bytes only file 2 holds there) shows on its last page.
    const std::int64_t at = std::min(table->record(hunk).at[0], len1 > 0 ? len1 - 1 : 0);
    state_.slot[0].offset = compare::Stops::landing(at);
    aligned_.remember(hunk, state_.slot[0].offset);
    redraw(0);
}

std::optional<std::string> Viewer::goTo(const std::string& text)
{
    takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return std::string("No file is open.");
    const OffsetInput in = OffsetInput::parse(text, state_.slot[s].offset, state_.panel[s].fileLen);
    if (!in.ok())
        return in.error;
    moveTo(*in.target);
    return std::nullopt;
}

std::int64_t Viewer::matchPageStart(std::int64_t at)
{
    return std::max<std::int64_t>(0, (at & ~std::int64_t{0xF}) - 0x20);
}

bool Viewer::showMatch(int slot, std::int64_t at, std::int64_t length)
{
    if (state_.comparing() && matchPageStart(at) >= state_.panel[0].fileLen)
        return false;
    const dump::ByteSpan match{at, platform::checkedAdd(at, length)};
    setSelection(slot, match, match);
    const int moving = state_.comparing() ? 0 : slot;
    state_.slot[moving].offset = matchPageStart(at);
    redraw(moving);
    return true;
}

std::optional<dump::ByteSpan> Viewer::shownMatch(int slot) const
{
    const dump::ByteSpan m = state_.panel[slot].mark;
    if (m.end <= m.start)
        return std::nullopt;
    return m;
}

std::optional<Viewer::Selection> Viewer::selection() const
{
    for (int s = 0; s < 2; ++s)
        if (shownMatch(s))
            return Selection{s, state_.panel[s].mark};
    return std::nullopt;
}

void Viewer::setSelection(int slot, dump::ByteSpan bytes, dump::ByteSpan anchor)
{
    state_.panel[1 - slot].mark = {};
    state_.panel[slot].mark = bytes;
    state_.anchor = anchor;
    frontend_.selectionChanged();
}

void Viewer::dropSelection()
{
    state_.panel[0].mark = {};
    state_.panel[1].mark = {};
    frontend_.selectionChanged();
}

void Viewer::clearSelection()
{
    if (!selection())
        return;
    dropSelection();
    redrawShown();
}

dump::PageBytes Viewer::shownPage(int slot) const
{
    const dump::Panel& p = state_.panel[slot];
    // A panel without a file shows no bytes, whatever its buffer holds.
    return {*p.codec, p.pageBuf.data(), state_.loaded(slot) ? p.readLen : 0, p.pageOffset};
}

dump::PanelGrid Viewer::shownGrid(int slot)
{
    const dump::Panel& p = state_.panel[slot];
    return dump::pageGrid(frontend_.panelCanvas(slot), p.pageOffset, p.readLen);
}

void Viewer::pressAt(int slot, int x, int y, bool extend)
{
    const auto hit = dump::bytesAt(shownGrid(slot), shownPage(slot), x, y);
    const auto sel = selection();
    if (!hit) {
        if (!extend)
            clearSelection();
        return;
    }
    if (extend && sel && sel->slot == slot) {
        extendSelection(slot, *hit);
        return;
    }
    setSelection(slot, *hit, *hit);
    redrawShown();
}

void Viewer::dragTo(int slot, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot)
        return;
    if (const auto hit = dump::nearestBytes(shownGrid(slot), shownPage(slot), x, y))
        extendSelection(slot, *hit);
}

void Viewer::dragScroll(int slot, int rows, int x, int y)
{
    const auto sel = selection();
    if (!sel || sel->slot != slot || rows == 0)
        return;
    takeNewLengths();
    const int s = state_.comparing() ? 0 : slot;
    std::int64_t& offset = state_.slot[s].offset;
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    const std::int64_t next = std::max(platform::checkedAdd(offset, std::int64_t{rows} * 0x10), floor);
    if (next < state_.panel[s].fileLen && next != offset) {
        offset = next;
        redraw(s);
    }
    dragTo(slot, x, y);
}

void Viewer::extendSelection(int slot, dump::ByteSpan to)
{
    const dump::ByteSpan a = state_.anchor;
    const dump::ByteSpan next{std::min(a.start, to.start), std::max(a.end, to.end)};
    if (next == state_.panel[slot].mark)
        return; // a drag within the bytes it was already on
    setSelection(slot, next, a);
    redrawShown();
}

std::string Viewer::selectedBytes() const
{
    const auto sel = selection();
    if (!sel)
        return {};
    const dump::Panel& p = state_.panel[sel->slot];
    const std::int64_t n = sel->bytes.end - sel->bytes.start;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    const std::int64_t got = platform::readAt(p.handle.fd(), sel->bytes.start, bytes.data(), n);
    const int err = errno;
    const std::string file = compare::fileLabel(state_.slot[sel->slot].fileName);
    if (got < 0)
        throw platform::IoError(file + " read error: " + std::strerror(err));
    if (got < n)
        throw platform::IoError(file + " read error: the file ends before the selection does; it has changed on disk");
    return bytes;
}

void Viewer::copySelection(dump::CopyFormat format)
{
    const auto sel = selection();
    if (!sel) {
        frontend_.beep();
        return;
    }
    const std::int64_t size = sel->bytes.end - sel->bytes.start;
    if (size > kCopyLimit) {
        frontend_.refuseLargeCopy(size, kCopyLimit);
        return;
    }
    if (size > kCopyAsksAbove && !frontend_.confirmLargeCopy(size))
        return;
    frontend_.setClipboardText(dump::selectionText(format, selectedBytes(), *state_.panel[sel->slot].codec));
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
