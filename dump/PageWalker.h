#pragma once

// --- Project ---------------------------------------------------------------
#include "text/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace dump {

/// Walks the bytes of one page row by row, has the codec lay out each row
/// and hands the layout to a sink. The panel renderer, the text image and
/// the headless printer share this walk, so what is drawn, copied and
/// printed can never disagree. Codec is a TextCodec, or one of its final
/// classes, whose calls then inline.
///
/// A sink provides:
///   row(address, bytes, layout)   a data row: its address, its first byte
///                                 (layout.cells bytes are its cells) and
///                                 its layout; every row but the last is full
///   blankRows(count)              empty rows after the data
template <class Codec, class Sink>
void walkPage(const Codec& codec, const std::uint8_t* data, std::int64_t count, std::int64_t offset,
              std::int32_t pageSize, Sink& sink)
{
    // A row always starts sixteen bytes after the one before: a character
    // that spans two rows is shown whole at the end of the first and its
    // later bytes again as the first cells of the second, which learns how
    // many there are from the first row's spill. Each row is laid
    // out while the sink still works on the row before, and the two layouts
    // take turns, so none is copied.
    const std::int64_t rows = count > 0 ? (count + 15) / 16 : 0;
    text::RowLayout layouts[2];
    auto layOut = [&](std::int64_t r, int carry, text::RowLayout& row) {
        if (r < rows)
            codec.layoutRow(data, 16 * r, count, carry, row);
    };
    auto handOver = [&](std::int64_t r, text::RowLayout& now, text::RowLayout& ahead) {
        layOut(r + 1, now.spill, ahead);
        sink.row(offset + 16 * r, data + 16 * r, now);
    };
    layOut(0, 0, layouts[0]);
    std::int64_t r = 0;
    for (; r + 1 < rows; r += 2) {
        handOver(r, layouts[0], layouts[1]);
        handOver(r + 1, layouts[1], layouts[0]);
    }
    if (r < rows)
        handOver(r, layouts[0], layouts[1]);
    // Truncates toward zero, so a failed read (-1) counts as no data.
    const std::int64_t k = pageSize / 16 - count / 16;
    if (k > 0)
        sink.blankRows(static_cast<int>(k + 1));
}

} // namespace dump
