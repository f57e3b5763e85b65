#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/ValueReadings.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace viewer {

struct DumpState;

/// The byte the values panel reads: one byte of one slot's file. A click on
/// a byte puts it there, as do a difference or a match found; the page moves
/// carry it along, so it keeps its place on the panel.
struct Cursor {
    int slot = 0;          ///< the file it stands in: 0 upper, 1 lower
    std::int64_t at = -1;  ///< its offset in that file; below 0 before any open
    /// The slot's page offset when the cursor was placed or last followed
    /// the page: a page that has moved since carries the cursor as far.
    std::int64_t page = 0;
    /// Drawn on the panels: only once the user has used it (a click, its
    /// keys, the values panel), so a window that never does looks as
    /// the classic one.
    bool drawn = false;
    /// Placed by a click in the text column: typing there writes characters
    /// of the column's encoding rather than hex digits.
    bool inText = false;

    bool placed() const { return at >= 0; }
};

/// Where the page that slot's panel shows starts: in comparison mode the
/// shared offset, plus the shift for the lower file.
std::int64_t shownOffset(const DumpState& state, int slot);

/// The byte of the other file that lines up with the cursor: in comparison
/// mode the cursor's offset plus the shift (less it for a cursor in the lower
/// file), or in the aligned comparison its counterpart in the table; nothing
/// outside comparison mode, without a cursor, or where that lies before the
/// other file's start.
std::optional<std::int64_t> counterpart(const DumpState& state);

/// What the values panel shows: for each slot, the offset it reads (none
/// without a file or a byte to read there), and the readings row by row,
/// the upper file's and the lower file's. Rows are marked as differing only
/// in comparison mode; a file that ends first reads "—".
struct CursorValues {
    std::array<std::optional<std::int64_t>, 2> at;
    std::vector<dump::ReadingRow> rows;
};

/// Reads the bytes at the cursor and its counterpart from the slots' open
/// files. A read that fails reads as the end of the file there.
CursorValues cursorValues(const DumpState& state, dump::ByteOrder order);

} // namespace viewer
