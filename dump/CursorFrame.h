#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Canvas.h"
#include "dump/PanelGrid.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>

namespace dump {

/// Pixels of the cursor's lines; its counterpart in the other file is drawn
/// with thinner ones.
inline constexpr int kCursorLine = 2;
inline constexpr int kCounterpartLine = 1;

/// The four lines (top, bottom, left, right) framing the hex cell of page
/// byte k: the top and bottom lines inside the row's band, where the digits
/// do not reach, the sides a pixel out in the gaps between cells, so the
/// digits and their ground stay as they are.
std::array<PixelRect, 4> cellFrame(const PanelGrid& grid, std::int64_t k, int line);

/// The line under a character of page row `row` in the text column: across
/// the cells it stands on, at the bottom of the row's band.
PixelRect textUnderline(const PanelGrid& grid, std::int64_t row, const text::TextChar& c, int line);

/// Frames hex cell c of page row `row` with lines `line` pixels wide.
void drawCellFrame(Canvas& canvas, const PanelGrid& grid, std::int64_t row, int c, int line);

} // namespace dump
