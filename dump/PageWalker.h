#pragma once

#include "dump/RowLayout.h"

#include <cstdint>

namespace dump {

/// Walks the bytes of one page row by row, lays out each row (layoutRow
/// decides its cells and text column) and hands the layout to a sink. The
/// panel renderer, the text image and the headless printer share this walk,
/// so what is drawn, copied and printed can never disagree.
///
/// A sink provides:
///   row(address, bytes, layout)   a data row: its address, its first byte
///                                 (layout.cells bytes are its cells) and
///                                 its layout; every row but the last is full
///   blankRows(count)              empty rows after the data
template <class Sink>
void walkPage(const std::uint8_t* data, std::int64_t count, std::int64_t offset, std::int32_t pageSize,
              Sink& sink)
{
    // Each row is laid out one row ahead of handing it over, so the next
    // row's layout can overlap the sink's work on this one.
    RowLayout layouts[2];
    if (count > 0)
        layoutRow(data, 0, count, layouts[0]);
    std::int64_t address = offset;
    // A row always starts sixteen bytes after the one before: a character
    // that spans two rows is shown whole at the end of the first and its
    // trail again as the first cell of the second.
    for (std::int64_t i = 0, r = 0; i < count; i += 16, r ^= 1) {
        if (i + 16 < count)
            layoutRow(data, i + 16, count, layouts[r ^ 1]);
        sink.row(address, data + i, layouts[r]);
        address += 16;
    }
    // Truncates toward zero, so a failed read (-1) counts as no data.
    const std::int64_t k = pageSize / 16 - count / 16;
    if (k > 0)
        sink.blankRows(static_cast<int>(k + 1));
}

} // namespace dump
