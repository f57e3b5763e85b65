#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Canvas.h"
#include "dump/PanelGrid.h"

namespace dump {

/// Paints a panel's area outside its page body with the panel's teal ground,
/// so nothing an earlier page left there stays, then draws the caption row
/// (white on teal) and lays a blank band over the data area for each of the
/// page's rows (16 unless the rows follow the window), so a page that then
/// fails to draw leaves an empty panel. The grid's pitch spaces the bands,
/// its address digits place the caption over the cells.
void drawPanelFrame(Canvas& canvas, const PanelGrid& grid, int panelWidth, int panelHeight, int rows = 16);

} // namespace dump
