#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace text {

/// What one row of a page shows: its hex cells and its text column, as a
/// text codec decides them from the row's bytes and the bytes after it.
/// Rows never depend on one another, so a page (or a whole file) can be laid
/// out row by row.
struct RowLayout {
    /// Hex cells in the row, 1-16: fewer only in the data's last row.
    int cells = 0;
    /// Bit p: cell p starts a character of more than one byte, whose other
    /// bytes follow it. Bit 15 set means those bytes begin the next row,
    /// which still shows them as its own first cells.
    std::uint32_t starts = 0;
    /// Bit p: cell p belongs to the character started before it.
    std::uint32_t follows = 0;
    /// Bytes of the next row that the character started in this row's last
    /// cells takes (bit 15 of starts); the next row shows them as ".".
    int spill = 0;
    /// Bytes in text.
    int textLength = 0;
    /// Cells of the text column's grid that text stands on: a narrow
    /// character takes one, a wide one two.
    int textCells = 0;
    /// The text column in the codec's column bytes (see TextCodec), at most
    /// TextCodec::kMaxRowUtf8 of them. Bytes past textLength are room for
    /// fixed-size copies, not text.
    alignas(16) std::uint8_t text[64] = {};

    /// The row holds sixteen cells; the next row (if any data is left)
    /// starts sixteen bytes on.
    bool full() const { return cells == 16; }
};

} // namespace text
