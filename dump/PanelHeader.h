#pragma once

#include "dump/Canvas.h"
#include "dump/PanelGrid.h"

namespace dump {

/// Paints a panel's area outside its page body with the panel's teal ground,
/// so nothing an earlier page left there stays, then draws the caption row
/// (white on teal) and lays 16 blank bands over the data area, so a page that
/// then fails to draw leaves an empty panel. The grid's pitch spaces the
/// bands, its address digits place the caption over the cells.
void drawPanelFrame(Canvas& canvas, const PanelGrid& grid, int panelWidth, int panelHeight);

} // namespace dump
