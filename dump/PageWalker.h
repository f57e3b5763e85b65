#pragma once

#include "dump/ByteClass.h"

#include <cstdint>

namespace dump {

/// Walks the bytes of one page row by row, deciding for every byte its cell,
/// its colour and what the text column shows, and hands each decision to a
/// sink. The panel renderer and the text image share this walk, so what is
/// drawn and what is copied can never disagree.
///
/// A sink provides:
///   rowStart(address)                        a data row begins
///   cell(column, byte, colour)               a hex cell, column 0-15
///   text(byte) / text(lead, trail)           bytes the text column receives
///   fullRowEnd()                             16 cells drawn; the next row follows
///   partialRowEnd(n)                         data ended after n cells (1-15)
///   blankRows(count)                         empty rows after the data
template <class Sink>
void walkPage(const std::uint8_t* data, std::int64_t count, std::int64_t offset, std::int32_t pageSize,
              Sink& sink)
{
    std::int64_t i = 0;
    std::int64_t address = offset;
    while (i < count) {
        sink.rowStart(address);
        int j = 0;
        while (j < 16) {
            if (j > 0 && i == count) {
                sink.partialRowEnd(j);
                goto blank; // a partial row is always the last data row
            }
            const int c1 = data[i];
            ++i;
            ++j;
            // The last byte of the data never pairs: "." is not a trail byte.
            const int c2 = i < count ? data[i] : '.';
            // A row that starts on a trail byte followed by a lead byte shows it
            // as "." so the next character is read from its own lead byte.
            const bool skipFirst = j == 1 && IsTrailByte(c1) && IsLeadByte(c2);
            sink.cell(j - 1, static_cast<std::uint8_t>(c1), CellColour(static_cast<std::uint8_t>(c1)));
            if (skipFirst) {
                sink.text('.');
            } else if (IsLeadByte(c1) && IsTrailByte(c2)) {
                sink.text(static_cast<std::uint8_t>(c1), static_cast<std::uint8_t>(c2));
                if (j < 16) {
                    sink.cell(j, static_cast<std::uint8_t>(c2), Colour::Black);
                    ++i;
                    ++j;
                }
                // In the 16th cell the trail byte stays the next row's first byte.
            } else if (IsPrintByte(c1)) {
                sink.text(static_cast<std::uint8_t>(c1));
            } else {
                sink.text('.');
            }
        }
        sink.fullRowEnd();
        address += 16;
    }
blank:
    // Truncates toward zero, so a failed read (-1) counts as no data.
    const std::int64_t k = pageSize / 16 - count / 16;
    if (k > 0)
        sink.blankRows(static_cast<int>(k + 1));
}

} // namespace dump
