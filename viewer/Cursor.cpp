/*
 * Works out where each panel's page starts, which byte of the other file faces the cursor, and the
 * values read at both places. It all comes from DumpState on demand and nothing is written back.
 * cursorValues takes the cursor's own offset, asks counterpart for the facing one, then reads and
 * decodes a few bytes at each.
 */
#include "viewer/Cursor.h"

// --- Project ---------------------------------------------------------------
#include "platform/ReadAt.h"
#include "viewer/AlignedView.h"
#include "viewer/DumpState.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

namespace {

bool aligned(const DumpState& state) { return state.alignedView != nullptr && state.alignedView->on(); }

} // namespace

std::int64_t shownOffset(const DumpState& state, int slot)
{
    if (!state.comparing())
        return state.slot[static_cast<std::size_t>(slot)].offset;
    if (slot == 0)
        return state.slot[0].offset;
    // An alignment's shift changes from hunk to hunk, so the aligned view must supply the lower
    // page's start; the plain comparison has a single shift.
    return aligned(state) ? state.alignedView->lowerStart(state.slot[0].offset) : state.lowerOffset();
}

std::optional<std::int64_t> counterpart(const DumpState& state)
{
    const Cursor& c = state.cursor;
    if (!state.comparing() || !c.placed())
        return std::nullopt;
    if (aligned(state)) {
        // The table's answer: inside bytes only one file holds, the edge of
        // that hunk in the other file (possibly its end, which reads "—").
        const std::int64_t other = state.alignedView->table()->counterpart(c.slot, c.at).offset;
        return other < 0 ? std::nullopt : std::optional<std::int64_t>(other);
    }
    std::int64_t other = 0;
    // Overflow counts as no counterpart. With a shift of 16, upper byte 100 faces lower byte 116,
    // while lower byte 10 gives -6 and so nothing.
    const bool wraps = c.slot == 0 ? __builtin_add_overflow(c.at, state.shift, &other)
                                   : __builtin_sub_overflow(c.at, state.shift, &other);
    if (wraps || other < 0)
        return std::nullopt;
    return other;
}

namespace {

/// Up to the widest reading's bytes of slot's file at offset: fewer where
/// the file ends, none past it or when the read fails.
std::vector<std::uint8_t> bytesAt(const DumpState& state, int slot, std::int64_t offset)
{
    const dump::Panel& p = state.panel[static_cast<std::size_t>(slot)];
    // With 100 bytes in the file and offset 98 at most 2 are asked for; an offset past the end
    // clamps to 0.
    const std::int64_t want = std::clamp<std::int64_t>(p.fileLen - offset, 0, dump::kReadingBytes);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(want));
    if (want == 0 || !p.handle.isOpen())
        return {};
    const std::int64_t got = platform::readAt(p.handle.source(), offset, bytes.data(), want);
    // A failed read gives a negative count, which must become 0 before the cast to an unsigned
    // size.
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    return bytes;
}

} // namespace

CursorValues cursorValues(const DumpState& state, dump::ByteOrder order)
{
    CursorValues out;
    const Cursor& c = state.cursor;
    if (c.placed() && state.loaded(c.slot))
        out.at[static_cast<std::size_t>(c.slot)] = c.at;
    if (const auto other = counterpart(state))
        out.at[static_cast<std::size_t>(1 - c.slot)] = *other;
    std::vector<dump::Reading> readings[2];
    for (int s = 0; s < 2; ++s) {
        const auto& at = out.at[static_cast<std::size_t>(s)];
        if (at)
            readings[s] = dump::readValues(bytesAt(state, s, *at), order, *state.panel[static_cast<std::size_t>(s)].codec);
    }
    out.rows = dump::compareReadings(readings[0], readings[1]);
    // Outside comparison mode only one slot has readings, so a difference between the two sides
    // would mean nothing.
    if (!state.comparing())
        for (dump::ReadingRow& row : out.rows)
            row.differs = false;
    return out;
}

} // namespace viewer
