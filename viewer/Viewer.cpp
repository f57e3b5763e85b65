#include "viewer/Viewer.h"

#include "compare/BlockReader.h"
#include "platform/Arith.h"
#include "platform/Cp932.h"
#include "platform/DateText.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/HexText.h"
#include "dump/PageFormatter.h"
#include "viewer/OffsetInput.h"

#include <algorithm>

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

std::vector<std::string> commandLinePaths(std::vector<std::string> args)
{
    const auto end = std::find(args.begin(), args.end(), "--");
    if (end != args.end())
        args.erase(end);
    return args;
}

void Viewer::FileOpen(int slot)
{
    auto chosen = frontend_.runOpenDialog(slot, kDialogTitle[slot], dialogFilter());
    if (!chosen)
        return; // the slot keeps its file open, as if nothing had happened
    replaceFile(slot, *chosen);
}

void Viewer::replaceFile(int slot, const std::string& path)
{
    state_.panel[slot].handle.close();
    F_Open(slot, path);
    if (slot == 0)
        frontend_.enableSlot2Button();
}

void Viewer::F_Open(int slot, const std::string& path)
{
    dump::Panel& panel = state_.panel[slot];
    if (slot == 0)
        frontend_.setBanner(dump::Colour::Black, "  " + platform::bannerDateText(frontend_.today()));
    state_.slot[slot].fileName = path;
    const std::int64_t probed = platform::probeFileSize(path); // an IoError leaves here, unreported
    refuseFileOfOtherSlot(slot, path);
    panel.fileLen = probed;
    panel.mark = {}; // a match found in the file before

    const bool opened = panel.handle.open(path);
    try {
        if (!opened) {
            frontend_.showError(slot == 0 ? "File-1 Open error." : "File Open error.");
        } else {
            // What the handle holds: a pseudo-file's copy may differ from
            // what the probe counted a moment before.
            if (const std::int64_t held = panel.handle.length(); held >= 0)
                panel.fileLen = held;
            frontend_.setStatus(slot, statusText(path, panel.fileLen));
            state_.fileFlags |= 1 << slot;
            state_.slot[slot].offset = 0;
            state_.lenNoticeCount = 0;
            if (!display_.DispDump(slot, 0))
                frontend_.showError("File Open error.");
        }
    } catch (const platform::IoError&) {
        frontend_.showError(slot == 0 ? "File I/O error." : "File-2 I/O error.");
    }

    if (slot == 1 && state_.fileFlags == 3) {
        state_.lenNoticeCount = 0;
        display_.DispDump3(0);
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

void Viewer::DropFile(const std::string& path)
{
    state_.dropToggle ^= 1;
    replaceFile(state_.dropToggle == 1 ? 0 : 1, path);
}

bool Viewer::OpenCommandLine(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 || paths.size() == 2) {
        for (std::size_t s = 0; s < paths.size(); ++s) {
            try {
                F_Open(static_cast<int>(s), paths[s]);
            } catch (const std::exception& e) {
                // Report and go on: the other path and drops must still work.
                frontend_.showError(e.what());
            }
        }
    }
    return !paths.empty();
}

void Viewer::Timer1Timer()
{
    // At the stored offsets: 0 after the start-up opens, unless the user has
    // already moved, and then the panels must not jump back to 0.
    Redraw();
}

void Viewer::Redraw()
{
    switch (state_.fileFlags) {
    case 1:
        display_.DispDump(0, state_.slot[0].offset);
        break;
    case 2:
        display_.DispDump(1, state_.slot[1].offset);
        break;
    case 3:
        display_.DispDump3(state_.slot[0].offset);
        break;
    default:
        break;
    }
}

void Viewer::SetTextCodec(const dump::TextCodec& codec)
{
    state_.panel[0].codec = &codec;
    state_.panel[1].codec = &codec;
    Redraw();
}

void Viewer::CloseClick()
{
    state_.panel[0].handle.close();
    state_.panel[1].handle.close();
}

int Viewer::currentSlot() const
{
    return state_.loaded(0) ? 0 : state_.loaded(1) ? 1 : -1;
}

void Viewer::redraw(int slot)
{
    if (state_.comparing())
        display_.DispDump3(state_.slot[0].offset);
    else
        display_.DispDump(slot, state_.slot[slot].offset);
}

void Viewer::StepForward(std::int64_t n)
{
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

void Viewer::StepBack(std::int64_t n)
{
    const int s = currentSlot();
    if (s < 0)
        return;
    const std::int64_t back = platform::checkedSub(state_.slot[s].offset, n);
    state_.slot[s].offset = back < 0 ? 0 : back;
    redraw(s);
}

void Viewer::M1Click()
{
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

void Viewer::MouseWheel(const WheelModifiers& mods, std::int32_t delta)
{
    const std::int32_t step = wheelStep(mods);
    if (delta > 0)
        StepBack(step);
    else
        StepForward(step);
}

void Viewer::MoveTo(std::int64_t offset)
{
    const int s = currentSlot();
    if (s < 0)
        return;
    state_.slot[s].offset = offset;
    redraw(s);
}

void Viewer::MoveToEnd()
{
    const int s = currentSlot();
    if (s < 0)
        return;
    const std::int64_t len = state_.panel[s].fileLen;
    const std::int64_t page = state_.panel[s].pageSize;
    MoveTo(len > 0 ? (len - 1) / page * page : 0);
}

std::optional<compare::DiffScan> Viewer::diffScan(std::size_t blockSize) const
{
    if (!state_.comparing())
        return std::nullopt;
    const dump::Panel& a = state_.panel[0];
    const dump::Panel& b = state_.panel[1];
    compare::DiffScan scan(a.handle.fd(), a.fileLen, b.handle.fd(), b.fileLen, blockSize);
    scan.nameFiles(compare::fileLabel(state_.slot[0].fileName), compare::fileLabel(state_.slot[1].fileName));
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
    state_.slot[0].offset = found.start;
    redraw(0);
}

void Viewer::NextDiff()
{
    auto scan = diffScan();
    FinishDiffSearch(scan ? scan->nextRunStart(state_.slot[0].offset) : compare::RunSearch{});
}

void Viewer::PrevDiff()
{
    auto scan = diffScan();
    FinishDiffSearch(scan ? scan->prevRunStart(state_.slot[0].offset) : compare::RunSearch{});
}

std::optional<std::string> Viewer::GoTo(const std::string& text)
{
    const int s = currentSlot();
    if (s < 0)
        return std::string("No file is open.");
    const OffsetInput in = OffsetInput::parse(text, state_.slot[s].offset, state_.panel[s].fileLen);
    if (!in.ok())
        return in.error;
    MoveTo(*in.target);
    return std::nullopt;
}

std::int64_t Viewer::matchPageStart(std::int64_t at)
{
    return std::max<std::int64_t>(0, (at & ~std::int64_t{0xF}) - 0x20);
}

bool Viewer::ShowMatch(int slot, std::int64_t at, std::int64_t length)
{
    if (state_.comparing() && matchPageStart(at) >= state_.panel[0].fileLen)
        return false;
    state_.panel[0].mark = {};
    state_.panel[1].mark = {};
    state_.panel[slot].mark = dump::ByteSpan{at, platform::checkedAdd(at, length)};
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

void Viewer::CopyClick(int slot)
{
    frontend_.setClipboard(ExportText(slot), *state_.panel[slot].codec);
}

std::string Viewer::ExportText(int slot) const
{
    return dump::exportText(state_.slot[slot].fileName, state_.panel[slot].copyText);
}

} // namespace viewer
