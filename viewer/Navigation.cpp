/*
 * Changes the slots' offsets and has PageUpdates redraw what moved. The moving commands first call
 * takeNewLengths, so their limits come from the files' current lengths. When comparing, only slot
 * 0's offset is written, and a negative shift raises its lowest value to sharedFloor. Go-to, row
 * and end moves all pass through moveTo.
 */
#include "viewer/Navigation.h"

// --- Project ---------------------------------------------------------------
#include "platform/Arith.h"
#include "viewer/DumpState.h"
#include "viewer/Frontend.h"
#include "viewer/PagePlacement.h"
#include "viewer/PageUpdates.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

int Navigation::currentSlot() const
{
    // Callers must test for -1 before using the result as an index.
    return state_.loaded(0) ? 0 : state_.loaded(1) ? 1 : -1;
}

std::int64_t Navigation::lastPage(int slot) const
{
    const std::int64_t len = state_.panel[slot].fileLen;
    const std::int64_t page = state_.panel[slot].pageSize;
    // Taking 1 off first keeps a full last page from counting as one more: with pages of 256,
    // length 512 gives 256, and 513 gives 512.
    return len > 0 && page > 0 ? (len - 1) / page * page : 0;
}

bool Navigation::setPageRows(int rows)
{
    const std::int32_t size = std::clamp(rows, 1, dump::kMaxPageRows) * 16;
    // Both panels must already match, since they share one page size. Nothing is redrawn here; the
    // result tells the caller whether the size changed.
    if (state_.panel[0].pageSize == size && state_.panel[1].pageSize == size)
        return false;
    state_.panel[0].pageSize = size;
    state_.panel[1].pageSize = size;
    return true;
}

void Navigation::stepForward(std::int64_t n)
{
    pages_.takeNewLengths();
    if (state_.comparing()) {
        const std::int64_t next = platform::checkedAdd(state_.slot[0].offset, n);
        // Only file 1's length limits the shared offset. A step that would reach it is refused
        // whole with a beep, not shortened.
        if (next >= state_.panel[0].fileLen) {
            frontend_.beep();
            return;
        }
        state_.slot[0].offset = next;
        pages_.redraw(0);
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (!state_.loaded(s))
            continue;
        const std::int64_t next = platform::checkedAdd(state_.slot[s].offset, n);
        if (next < state_.panel[s].fileLen) {
            state_.slot[s].offset = next;
            pages_.redraw(s);
        } else {
            frontend_.beep();
        }
    }
}

void Navigation::stepBack(std::int64_t n)
{
    pages_.takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    const std::int64_t back = platform::checkedSub(state_.slot[s].offset, n);
    // With a shift of -32 the floor is 32, where slot 1 stands at its offset 0. Unlike
    // stepForward, a step too far is cut short at the floor.
    const std::int64_t floor = state_.comparing() ? state_.sharedFloor() : 0;
    state_.slot[s].offset = back < floor ? floor : back;
    pages_.redraw(s);
}

void Navigation::backOneByte()
{
    pages_.takeNewLengths();
    // An unshifted pair has floor 0 and goes through the loop below, which returns after slot 0.
    if (state_.comparing() && state_.shift != 0) {
        // Slot 1 must not go before its start; at the floor nothing moves.
        if (state_.slot[0].offset - 1 >= state_.sharedFloor()) {
            state_.slot[0].offset -= 1;
            pages_.redraw(0);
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
            pages_.redraw(s);
        }
        if (state_.comparing())
            return; // the shared offset has moved; slot 1 follows it
    }
}

void Navigation::turnWheel(const WheelModifiers& mods, std::int32_t delta)
{
    // Only the sign of delta counts; the distance comes from the modifiers, one step a call.
    const std::int32_t step = wheelStep(mods);
    if (delta > 0)
        stepBack(step);
    else
        stepForward(step);
}

void Navigation::moveTo(std::int64_t offset)
{
    const int s = currentSlot();
    if (s < 0)
        return;
    // A file that shrank since the caller checked offset.
    if (pages_.takeNewLengths() && offset >= state_.panel[s].fileLen)
        offset = lastPage(s);
    // Offset is measured against the length only when takeNewLengths reports a change, so callers
    // must pass one inside the file.
    state_.slot[s].offset = state_.comparing() ? std::max(offset, state_.sharedFloor()) : offset;
    pages_.redraw(s);
}

void Navigation::moveToRowOf(std::int64_t offset) { moveTo(PagePlacement::rowOf(offset)); }

void Navigation::moveToEnd()
{
    pages_.takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return;
    // The lengths were taken before this, because lastPage computes from the stored fileLen.
    moveTo(lastPage(s));
}

std::optional<std::string> Navigation::goTo(const std::string& text)
{
    const platform::OffsetInput in = goToInput(text);
    if (!in.ok())
        return in.error;
    return std::nullopt;
}

platform::OffsetInput Navigation::goToInput(const std::string& text)
{
    pages_.takeNewLengths();
    const int s = currentSlot();
    if (s < 0)
        return platform::OffsetInput::noFile();
    const platform::OffsetInput in = platform::OffsetInput::parse(text, state_.slot[s].offset, state_.panel[s].fileLen);
    // The returned target stays as parsed even if moveTo raises it: with a shift of -32, target 10
    // lands on 32.
    if (in.ok())
        moveTo(*in.target);
    return in;
}

} // namespace viewer
