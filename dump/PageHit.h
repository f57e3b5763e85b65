#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Panel.h"
#include "dump/PanelGrid.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>

namespace dump {

/// A page as a panel shows it: its bytes, where they start in the file and
/// the codec its text column reads them with.
struct PageBytes {
    const text::TextCodec& codec;
    const std::uint8_t* data = nullptr;
    std::int64_t count = 0;  ///< bytes the page holds; none when below 1
    std::int64_t offset = 0; ///< the file offset of data[0]
};

/// The bytes shown under pixel (x, y) of a panel that draws page on grid,
/// in file offsets: the byte of a hex cell (a cell reaches half a unit
/// into the gaps either side of its two digits, so the gaps split between
/// neighbours), or every byte of the text column's character there (both
/// of a double-byte character, whichever half is hit). Nothing on the
/// addresses, the caption, the gap before the text column, the spaces after
/// a row's text or rows without data.
std::optional<ByteSpan> bytesAt(const PanelGrid& grid, const PageBytes& page, int x, int y);

/// The bytes nearest to (x, y), for a drag that may leave them: above the
/// rows the page's first byte, below its data its last one; in a row, the
/// hex cell or text character nearest along the row, by whichever of the
/// two the point is closer to. Nothing only when the page holds no bytes.
std::optional<ByteSpan> nearestBytes(const PanelGrid& grid, const PageBytes& page, int x, int y);

} // namespace dump
