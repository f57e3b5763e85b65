/*
 * Carries out edits as replacements of a byte range in a slot's piece table, with the files on
 * disk left alone until a save. Copying across and typing both work out a range, its new bytes and
 * what the edit means for the aligned table, then go through replace, which records a Step and
 * hands the new content to apply. Undo and redo move that Step between two stacks and go through
 * apply as well, so the length, the handle, the table and the window change together. A save runs
 * on a snapshot of the content, and its finish reopens the written file and drops the slot's edits
 * and steps.
 */
#include "viewer/Editing.h"

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/ReopenedFile.h"
#include "viewer/AlignmentTable.h"
#include "viewer/CursorAndSelection.h"
#include "viewer/DumpState.h"
#include "viewer/Frontend.h"
#include "viewer/PageUpdates.h"
#include "viewer/ShiftAndAlignment.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <utility>

namespace viewer {

// Holds references only, so the state, the window and the helpers must outlive this object.
Editing::Editing(DumpState& state, Frontend& frontend, PageUpdates& pages, ShiftAndAlignment& shiftAndAlignment,
                 CursorAndSelection& cursorAndSelection)
    : state_(state), frontend_(frontend), pages_(pages), shiftAndAlignment_(shiftAndAlignment),
      cursorAndSelection_(cursorAndSelection)
{
}

void Editing::setOn(bool on)
{
    on_ = on;
    // A digit typed before the switch must not pair with one typed long after it.
    heldDigit_.reset();
}

bool Editing::refusedWhileOff()
{
    if (on_)
        return false;
    frontend_.refuseEdit(Frontend::EditRefusal::EditingOff);
    return true;
}

bool Editing::modified(int slot) const
{
    // A handle without edits reads its file directly, so a null table counts as unmodified.
    const auto& edits = state_.panel[static_cast<std::size_t>(slot)].handle.edits();
    return edits && !edits->unchanged();
}

// An unedited slot has no table, so one is made that covers the file at its current length.
// Callers can then slice and replace without asking whether this is the first edit. The fresh
// table is not set on the handle here; that is left to apply.
std::shared_ptr<const platform::PieceTable> Editing::contentOf(int slot) const
{
    const dump::Panel& p = state_.panel[static_cast<std::size_t>(slot)];
    if (p.handle.edits())
        return p.handle.edits();
    auto plain = std::make_shared<platform::PieceTable>(p.fileLen);
    // Pieces added later point into bytes_, so the table takes a share in that buffer.
    plain->keepAlive(bytes_);
    return plain;
}

// Reads through the handle's source, so earlier edits are seen as content. A short read throws
// just as a failed one does: a caller gets all n bytes or none, and a partial copy never becomes
// an edit.
std::vector<std::uint8_t> Editing::bytesOf(int slot, std::int64_t at, std::int64_t n) const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    const dump::Panel& p = state_.panel[static_cast<std::size_t>(slot)];
    const std::int64_t got = platform::readAt(p.handle.source(), at, out.data(), n);
    // Only a negative result has set errno; a read that merely came up short is reported as an
    // unexpected end.
    if (got != n)
        throw platform::IoError::cannotRead(state_.slot[static_cast<std::size_t>(slot)].fileName,
                                            got < 0 ? errno : platform::kErrorUnexpectedEnd);
    return out;
}

Editing::Place Editing::here() const
{
    return Place{{state_.slot[0].offset, state_.slot[1].offset}, state_.shift, state_.cursor.slot, state_.cursor.at};
}

// Call it after apply: the clamps use the lengths of the new content, and aligned() must already
// tell whether the table survived. A Place is taken before its edit, so redo can meet a shorter
// file. With the cursor at 99 of 100 bytes, redoing a deletion of the last 20 puts it at 79.
void Editing::goTo(const Place& place)
{
    for (int s = 0; s < 2; ++s) {
        const dump::Panel& p = state_.panel[static_cast<std::size_t>(s)];
        // An empty file gives an upper bound of 0 rather than -1, which keeps the clamp's range
        // valid.
        state_.slot[static_cast<std::size_t>(s)].offset =
            std::clamp<std::int64_t>(place.offset[s], 0, std::max<std::int64_t>(p.fileLen - 1, 0));
    }
    // In the aligned comparison the table decides which bytes face each other, so the old shift is
    // not brought back.
    if (!shiftAndAlignment_.aligned())
        state_.shift = place.shift;
    const std::int64_t len = state_.panel[static_cast<std::size_t>(place.cursorSlot)].fileLen;
    if (place.cursorAt >= 0 && len > 0)
        cursorAndSelection_.placeCursor(place.cursorSlot, std::min(place.cursorAt, len - 1));
    pages_.redrawShown();
}

// The path each new edit takes. It asks nothing about editing being on or the range being valid;
// callers have settled both. The limit counts the inserted bytes alone, since what is removed is
// kept as pieces and not copied, so a deletion longer than kEditLimit goes through.
bool Editing::replace(int slot, std::int64_t at, std::int64_t removed, std::span<const std::uint8_t> bytes,
                      TableEdit tableEdit, Resolved resolved)
{
    if (static_cast<std::int64_t>(bytes.size()) > kEditLimit) {
        frontend_.refuseEdit(Frontend::EditRefusal::TooLarge);
        return false;
    }
    const auto before = contentOf(slot);
    Step step;
    step.slot = slot;
    step.at = at;
    step.removed = before->slice(at, removed);
    step.removedLength = removed;
    // A pure deletion leaves inserted empty instead of holding a piece of length 0.
    if (!bytes.empty())
        step.inserted.push_back(platform::Piece{static_cast<std::int64_t>(bytes.size()), 0, bytes_->keep(bytes)});
    step.insertedLength = static_cast<std::int64_t>(bytes.size());
    step.place = here();
    step.tableEdit = tableEdit;
    step.resolved = std::move(resolved);
    // A hunk index means something only in the table it came from; the serial lets apply recognise
    // that table on undo and redo.
    if (const AlignmentTable* table = shiftAndAlignment_.table())
        step.table = table->serial();
    auto after = before->replaced(at, removed, step.inserted);
    // The step moves onto the stack first, and apply then reads it from there. A new edit also
    // ends the line of undone ones, whose offsets no longer fit the content.
    undo_.push_back(std::move(step));
    redo_.clear();
    apply(slot, std::move(after), undo_.back(), false);
    return true;
}

// Shared by new edits, undo and redo. Content is the finished result, while step and undoing serve
// only to bring the aligned table along.
void Editing::apply(int slot, std::shared_ptr<const platform::PieceTable> content, const Step& step, bool undoing)
{
    dump::Panel& p = state_.panel[static_cast<std::size_t>(slot)];
    // Must come before setEdits, which may be given content by move and leave it empty here.
    p.fileLen = content->length();
    // Edits all undone: the file is read as itself again (its holes skipped).
    p.handle.setEdits(content->unchanged() ? nullptr : std::move(content));
    frontend_.setStatus(slot, state_.slot[static_cast<std::size_t>(slot)].fileName, p.fileLen);
    // The aligned table follows a hunk copied across (or put back) in
    // place; any other edit needs the pair aligned anew.
    AlignmentTable* table = shiftAndAlignment_.table();
    // The table is changed in place only if the edit kind allows it, the table is complete and it
    // is the very one the step was made in. Failing any of these, an alignment that is on gets
    // dropped.
    const bool tableKept = step.tableEdit != TableEdit::Realign && table && table->complete() &&
                           table->serial() == step.table;
    if (tableKept) {
        // Add is Resolve the other way round: a change put in, or taken out.
        const bool takeOut = (step.tableEdit == TableEdit::Resolve) != undoing;
        // Resolve when done and Add when undone take the hunk out; Add when done and Resolve when
        // undone put it in. Keep touches no hunk, as the bytes changed within one.
        if (step.tableEdit != TableEdit::Keep) {
            if (takeOut)
                table->resolve(step.resolved.index, slot);
            else
                table->restore(step.resolved.index, step.resolved.hunk, slot);
        }
        shiftAndAlignment_.forgetVisit();
    } else if (shiftAndAlignment_.aligned()) {
        shiftAndAlignment_.dropAlignment();
    }
    state_.lenNoticeCount = 0;
    if (state_.comparing() && state_.panel[0].fileLen == state_.panel[1].fileLen)
        frontend_.showDate();
    pages_.redrawShown();
    frontend_.contentEdited(slot, tableKept);
}

// Tries the selection first, then the hunk in an aligned comparison or else the run under the
// shift. Both files and a placed cursor are needed, even when a selection is what gets copied.
void Editing::copyAcross(int from)
{
    if (refusedWhileOff())
        return;
    heldDigit_.reset();
    if (!state_.comparing() || !state_.cursor.placed()) {
        frontend_.beep();
        return;
    }
    // Has to precede the choice of a range, because the methods below clamp to the panels'
    // lengths.
    pages_.takeNewLengths();
    if (copySelection(from))
        return;
    if (shiftAndAlignment_.aligned())
        copyHunk(from);
    else
        copyRun(from);
}

// True means the request was dealt with, also by a beep or a refusal, so that copyAcross does not
// go on to copy a hunk or run the user did not select.
bool Editing::copySelection(int from)
{
    const auto sel = cursorAndSelection_.selection();
    if (!sel || sel->bytes.end <= sel->bytes.start)
        return false;
    // A click selects the byte (or the character) it places the cursor on:
    // that marks the cursor, not bytes to copy.
    if (sel->bytes.end - sel->bytes.start <= kClickSelects)
        return false;
    const int to = 1 - from;
    const AlignmentTable* table = shiftAndAlignment_.table();
    // The byte of the other file that faces offset of file f.
    const auto facing = [&](int f, std::int64_t offset) {
        if (table)
            return table->counterpart(f, offset).offset;
        return f == 0 ? offset + state_.shift : offset - state_.shift;
    };
    const std::int64_t fromLen = state_.panel[static_cast<std::size_t>(from)].fileLen;
    const std::int64_t toLen = state_.panel[static_cast<std::size_t>(to)].fileLen;
    // The selection may lie in either file; one made in the destination is first carried over to
    // the source. With shift 4, from 1 and bytes 10 to 20 selected in file 1, src is 14 and dst
    // comes back as 10.
    const std::int64_t src = std::clamp<std::int64_t>(sel->slot == from ? sel->bytes.start : facing(sel->slot, sel->bytes.start), 0, fromLen);
    const std::int64_t n = std::min(sel->bytes.end - sel->bytes.start, fromLen - src);
    const std::int64_t dst = std::clamp<std::int64_t>(facing(from, src), 0, toLen);
    if (n <= 0) {
        frontend_.beep();
        return true;
    }
    if (n > kEditLimit) {
        frontend_.refuseEdit(Frontend::EditRefusal::TooLarge);
        return true;
    }
    // Where the destination ends early it is overwritten up to its end and then grows. With 10
    // bytes to copy to 10 in a file of 15, 5 are removed and 10 inserted, which makes it 20 long.
    replace(to, dst, std::min(n, toLen - dst), bytesOf(from, src, n), TableEdit::Realign, Resolved{});
    return true;
}

void Editing::copyHunk(int from)
{
    AlignmentTable* table = shiftAndAlignment_.table();
    const Cursor& c = state_.cursor;
    std::optional<std::size_t> i = table ? table->hunkAt(c.slot, c.at) : std::nullopt;
    // A hunk that the cursor cannot stand on (bytes only the lower file
    // holds after the upper file's end) is the one F6 showed.
    if (!i && table)
        i = shiftAndAlignment_.view().current(state_.slot[0].offset);
    if (!i) {
        frontend_.beep();
        return;
    }
    const int to = 1 - from;
    const compare::Hunk h = table->hunk(*i);
    // A side that lacks the hunk's bytes counts as 0. For bytes only file 2 holds, copying from
    // file 2 gives n = length and removed = 0, an insertion; copying from file 1 gives n = 0 and
    // removed = length, a deletion. A change has both and is overwritten.
    const std::int64_t n = hunkHolds(h.kind, from) ? h.length : 0;
    if (n > kEditLimit) {
        frontend_.refuseEdit(Frontend::EditRefusal::TooLarge);
        return;
    }
    const std::int64_t removed = hunkHolds(h.kind, to) ? h.length : 0;
    replace(to, h.at[to], removed, bytesOf(from, h.at[from], n), TableEdit::Resolve, Resolved{*i, h});
}

// All offsets here are file 1's; file 2's byte is found by adding the shift. With lengths 100 and
// 120 and shift 10, floor is 0, common is 100 and tailEnd is 110, so bytes 100 to 109 exist in
// file 2 alone and belong to a run.
std::optional<compare::DiffRun> Editing::runAt(std::int64_t at1)
{
    // Read outwards from the cursor, at most kEditLimit bytes each way, so
    // that a pair that differs throughout never holds the window up: a run
    // longer than an edit can take is refused as too large.
    const std::int64_t shift = state_.shift;
    const std::int64_t len0 = state_.panel[0].fileLen;
    const std::int64_t len1 = state_.panel[1].fileLen;
    const std::int64_t floor = std::max<std::int64_t>(0, -shift);       // before it file 2 has no byte
    const std::int64_t common = std::min(len0, len1 - shift);            // both hold bytes below it
    const std::int64_t tailEnd = std::max(len0, len1 - shift);           // past the common part: all a run
    if (at1 < floor || at1 >= tailEnd)
        return std::nullopt;
    constexpr std::int64_t kBlock = 64 << 10;
    std::vector<std::uint8_t> a(kBlock), b(kBlock);
    const auto load = [&](std::int64_t from, std::int64_t n) {
        const platform::ByteSource one = state_.panel[0].handle.source();
        const platform::ByteSource two = state_.panel[1].handle.source();
        if (platform::readAt(one, from, a.data(), n) != n)
            throw platform::IoError::cannotRead(state_.slot[0].fileName, platform::kErrorUnexpectedEnd);
        if (platform::readAt(two, from + shift, b.data(), n) != n)
            throw platform::IoError::cannotRead(state_.slot[1].fileName, platform::kErrorUnexpectedEnd);
    };
    // Past the common part there is no second byte to compare, and the position is part of the
    // tail run.
    if (at1 < common) {
        load(at1, 1);
        if (a[0] == b[0])
            return std::nullopt; // the cursor stands on an equal byte
    }
    // For a position in the tail this starts at common, so the forward loop is skipped and the
    // tail is added below.
    std::int64_t end = std::min(at1, common);
    while (end < common) {
        const std::int64_t n = std::min(kBlock, common - end);
        load(end, n);
        std::int64_t k = 0;
        while (k < n && a[static_cast<std::size_t>(k)] != b[static_cast<std::size_t>(k)])
            ++k;
        end += k;
        if (k < n)
            break;
        // One byte over the limit is enough for copyRun to refuse; the run's true end is not
        // looked for.
        if (end - at1 > kEditLimit)
            return compare::DiffRun{at1, kEditLimit + 1}; // too large either way
    }
    if (end == common)
        end = tailEnd; // the longer file's tail goes on from a run that reaches it
    // Goes backwards from the position, or from the start of the tail, since differing bytes just
    // before the tail join it.
    std::int64_t start = std::min(at1, common);
    while (start > floor) {
        const std::int64_t n = std::min(kBlock, start - floor);
        load(start - n, n);
        std::int64_t k = n;
        while (k > 0 && a[static_cast<std::size_t>(k - 1)] != b[static_cast<std::size_t>(k - 1)])
            --k;
        // k is one past the last equal byte in the block. If it stops at 60 of 100, bytes 60 to 99
        // differ and start moves back by 40.
        start -= n - k;
        if (k > 0)
            break;
        if (at1 - start > kEditLimit)
            return compare::DiffRun{start, kEditLimit + 1};
    }
    return compare::DiffRun{start, end - start};
}

void Editing::copyRun(int from)
{
    const int to = 1 - from;
    const Cursor& c = state_.cursor;
    const std::int64_t shift = state_.shift;
    // runAt wants file 1's offset, so a cursor in file 2 has the shift taken off.
    const std::optional<compare::DiffRun> run = runAt(c.slot == 0 ? c.at : c.at - shift);
    if (!run) {
        frontend_.beep();
        return;
    }
    // The run in each file: where file 2 faces it under the shift.
    const auto stretch = [&](int f) {
        const std::int64_t len = state_.panel[static_cast<std::size_t>(f)].fileLen;
        const std::int64_t off = f == 1 ? shift : 0;
        const std::int64_t s = std::clamp<std::int64_t>(run->start + off, 0, len);
        // Clamping turns a tail into an insertion or a deletion. For the run 100 to 110 with
        // lengths 100 and 120 and shift 10, file 1's stretch is empty at 100 and file 2's is 110
        // to 120: copying from file 2 appends 10 bytes, copying from file 1 cuts 10 off.
        return std::pair{s, std::clamp<std::int64_t>(run->end() + off, s, len)};
    };
    const auto [srcStart, srcEnd] = stretch(from);
    const auto [dstStart, dstEnd] = stretch(to);
    // Each direction of runAt is limited on its own, so the two together can still exceed the
    // limit. Checked before bytesOf would allocate and read the stretch.
    if (run->length > kEditLimit || srcEnd - srcStart > kEditLimit) {
        frontend_.refuseEdit(Frontend::EditRefusal::TooLarge);
        return;
    }
    replace(to, dstStart, dstEnd - dstStart, bytesOf(from, srcStart, srcEnd - srcStart), TableEdit::Realign,
            Resolved{});
}

// Asks the table where the range stands: inside a hunk nothing changes in the table, across a
// hunk's edge it cannot follow, and in an equal stretch the bytes become a new change. Must run
// before replace, while the table still describes the old content.
std::pair<Editing::TableEdit, Editing::Resolved> Editing::overwriteInTable(int slot, std::int64_t at,
                                                                        std::span<const std::uint8_t> bytes) const
{
    const AlignmentTable* table = shiftAndAlignment_.table();
    if (!table || !table->complete() || bytes.empty())
        return {TableEdit::Realign, {}};
    const auto n = static_cast<std::int64_t>(bytes.size());
    const AlignmentTable::Standing st = table->standing(slot, at, n);
    using Kind = AlignmentTable::Standing::Kind;
    if (st.kind == Kind::InHunk)
        return {TableEdit::Keep, {}};
    if (st.kind == Kind::Across)
        return {TableEdit::Realign, {}};
    // A change of the typed bytes against the bytes facing them.
    compare::Hunk h;
    h.kind = compare::HunkKind::Changed;
    h.at[slot] = at;
    h.at[1 - slot] = st.other;
    h.length = n;
    // The hunk carries just the first bytes of each side, up to RunHead::kBytes, so no more than
    // that is read from the other file.
    const int head = static_cast<int>(std::min<std::int64_t>(n, compare::RunHead::kBytes));
    const std::vector<std::uint8_t> facing = bytesOf(1 - slot, st.other, head);
    std::copy_n(bytes.data(), head, h.head.bytes[slot]);
    std::copy_n(facing.data(), head, h.head.bytes[1 - slot]);
    h.head.count[0] = h.head.count[1] = head;
    return {TableEdit::Add, Resolved{st.index, h}};
}

void Editing::typeHexDigit(int digit)
{
    if (refusedWhileOff())
        return;
    // A refused digit leaves one already held waiting.
    if (digit < 0 || digit > 15 || !state_.cursor.placed()) {
        frontend_.beep();
        return;
    }
    if (!heldDigit_) {
        heldDigit_ = digit;
        return;
    }
    // The first digit is the high half: 4 and then 10 give 4 * 16 + 10 = 74, or 4A in hex.
    const std::uint8_t byte = static_cast<std::uint8_t>(*heldDigit_ * 16 + digit);
    heldDigit_.reset();
    typeBytes(std::span(&byte, 1));
}

void Editing::typeBytes(std::span<const std::uint8_t> bytes)
{
    if (refusedWhileOff())
        return;
    const Cursor c = state_.cursor;
    const std::int64_t len = c.placed() ? state_.panel[static_cast<std::size_t>(c.slot)].fileLen : 0;
    if (bytes.empty() || !c.placed() || c.at >= len) {
        frontend_.beep();
        return;
    }
    // With the cursor at 8 of 10 bytes, 4 typed bytes are cut to 2, so the length stays the same.
    const std::int64_t n = std::min(static_cast<std::int64_t>(bytes.size()), len - c.at);
    bytes = bytes.first(static_cast<std::size_t>(n)); // typing overwrites, never past the end
    const auto [tableEdit, resolved] = overwriteInTable(c.slot, c.at, bytes);
    if (!replace(c.slot, c.at, n, bytes, tableEdit, resolved))
        return;
    // The byte a click selected is written over: the cursor alone goes on.
    if (const auto sel = cursorAndSelection_.selection(); sel && sel->bytes.end - sel->bytes.start <= kClickSelects)
        cursorAndSelection_.dropSelection();
    // The cursor moves only if a byte is left to stand on. At the end of the file it stays, and
    // the page is drawn again because the selection may have gone after apply's own redraw.
    if (c.at + n < state_.panel[static_cast<std::size_t>(c.slot)].fileLen)
        cursorAndSelection_.moveCursor(n);
    else
        pages_.redrawShown();
}

// Swaps the inserted range back for the removed pieces. Steps come off in reverse order, so at and
// insertedLength fit the content as it stands.
void Editing::undo()
{
    heldDigit_.reset();
    if (undo_.empty()) {
        frontend_.beep();
        return;
    }
    Step step = std::move(undo_.back());
    undo_.pop_back();
    auto content = contentOf(step.slot)->replaced(step.at, step.insertedLength, step.removed);
    // The step changes stacks before apply and goTo, which read it from its new home; content is
    // computed first because the move empties step.
    redo_.push_back(std::move(step));
    apply(redo_.back().slot, std::move(content), redo_.back(), true);
    goTo(redo_.back().place);
}

// The mirror of undo: the removed range gives way to the inserted pieces again, whose bytes bytes_
// has kept.
void Editing::redo()
{
    heldDigit_.reset();
    if (redo_.empty()) {
        frontend_.beep();
        return;
    }
    Step step = std::move(redo_.back());
    redo_.pop_back();
    auto content = contentOf(step.slot)->replaced(step.at, step.removedLength, step.inserted);
    undo_.push_back(std::move(step));
    apply(undo_.back().slot, std::move(content), undo_.back(), false);
    goTo(undo_.back().place);
}

// The other slot's steps stay and can still be undone, but with the table dropped instead of
// changed in place.
void Editing::forget(int slot)
{
    heldDigit_.reset();
    for (std::vector<Step>* steps : {&undo_, &redo_}) {
        std::erase_if(*steps, [slot](const Step& s) { return s.slot == slot; });
        // The table's places of the others' hunks counted the steps gone.
        for (Step& s : *steps)
            s.tableEdit = TableEdit::Realign;
    }
    state_.panel[static_cast<std::size_t>(slot)].handle.setEdits(nullptr);
}

// Gathers here all that the writing needs, so run works from its own copies and does not touch
// this object; only finish does.
std::optional<Task<Editing::SaveOutcome>> Editing::saveTask(int slot, std::optional<std::string> target)
{
    const dump::Panel& p = state_.panel[static_cast<std::size_t>(slot)];
    if (!state_.loaded(slot) || !p.handle.isOpen())
        return std::nullopt;
    auto file = std::make_shared<const platform::ReopenedFile>(p.handle.fd());
    if (file->fd() < 0)
        return std::nullopt;
    // An edit makes a new table rather than changing this one, so edits made during the save do
    // not alter what is written.
    const auto content = contentOf(slot);
    // diskLen and not fileLen, which already includes the edits and would not match the file on
    // disk.
    const platform::ExpectedFile expected{p.handle.id(), p.diskLen, p.fileTime};
    const std::string path = target ? *target : state_.slot[static_cast<std::size_t>(slot)].fileName;
    const platform::SaveOptions options{keepBackup_};
    const bool savingAs = target.has_value();
    // The other panel's file is never replaced by this one's: the two panels
    // would then hold one file.
    const platform::FileId other = state_.loaded(1 - slot) ? state_.panel[static_cast<std::size_t>(1 - slot)].handle.id()
                                                           : platform::FileId{};
    Task<SaveOutcome> task;
    task.run = [file, content, expected, path, options, savingAs, other](const std::atomic<bool>& cancel,
                                                                         const Progress& progress) {
        // The extents point at bytes the captured content keeps alive. Piece takes its length
        // first, SaveExtent last.
        std::vector<platform::SaveExtent> extents;
        extents.reserve(content->pieces().size());
        for (const platform::Piece& piece : content->pieces())
            extents.push_back({piece.fileOffset, piece.data, piece.length});
        SaveOutcome outcome;
        outcome.path = path;
        try {
            // Thrown inside the try, so this refusal reaches the window the same way as a failed
            // write. It applies to Save As alone.
            if (const auto id = platform::fileIdOf(path); savingAs && id && *id == other)
                throw platform::IoError::cannotWrite(path, platform::kErrorOpenInOtherPanel);
            outcome.now = savingAs ? platform::saveAs(path, file->fd(), extents, options, &cancel, progress)
                                   : platform::saveOver(path, expected, file->fd(), extents, options, &cancel, progress);
        } catch (const platform::IoError& e) {
            outcome.cancelled = e.code() == platform::kErrorSaveCancelled;
            outcome.failure = std::current_exception();
        }
        return outcome;
    };
    task.finish = [this, slot, savingAs](const SaveOutcome& outcome) { saved(slot, savingAs, outcome); };
    return task;
}

// Failure and cancellation return before forget, so the edits and their undo steps survive until a
// save has succeeded.
void Editing::saved(int slot, bool savingAs, const SaveOutcome& outcome)
{
    if (outcome.cancelled)
        return; // nothing was written: the edits stay
    if (outcome.failure) {
        frontend_.saveFailed(slot, outcome.path, outcome.failure, savingAs);
        return;
    }
    // The slot holds the file just written (its shared lock on the new
    // file), which is what it showed: the pages, the offsets and the aligned
    // table stay as they were.
    dump::Panel& p = state_.panel[static_cast<std::size_t>(slot)];
    forget(slot);
    p.handle.close();
    state_.slot[static_cast<std::size_t>(slot)].fileName = outcome.path;
    if (!p.handle.open(outcome.path)) {
        frontend_.showError(slot == 0 ? "File-1 Open error." : "File Open error.");
        return;
    }
    const platform::FileLook look = p.handle.look();
    // With the edits gone, the shown length and the length on disk are the same again.
    p.fileLen = p.diskLen = look.length;
    p.fileTime = look.written;
    frontend_.setStatus(slot, outcome.path, p.fileLen);
    pages_.redrawShown();
    frontend_.contentEdited(slot, true);
}

// Counts the kept bytes, each step and the room its two piece lists have reserved; the piece
// tables themselves are not included.
std::size_t Editing::memoryBytes() const
{
    std::size_t n = bytes_->memoryBytes();
    for (const std::vector<Step>* steps : {&undo_, &redo_})
        for (const Step& s : *steps)
            n += sizeof(Step) + (s.removed.capacity() + s.inserted.capacity()) * sizeof(platform::Piece);
    return n;
}

} // namespace viewer
