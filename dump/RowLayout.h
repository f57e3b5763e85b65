#pragma once

#include <cstdint>

namespace dump {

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
    /// Bytes in text: the cells, more when the last cell starts a character.
    int textLength = 0;
    /// The text column in the codec's own bytes: text[k] is what cell k
    /// shows (its byte, or "." for one that is not shown), text[16] on the
    /// bytes borrowed from the next row. Bytes past textLength are room for
    /// fixed-size copies, not text.
    alignas(16) std::uint8_t text[32] = {};

    /// The row holds sixteen cells; the next row (if any data is left)
    /// starts sixteen bytes on.
    bool full() const { return cells == 16; }
};

} // namespace dump
