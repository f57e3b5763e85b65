/*
 * Works out in pixels the lines that mark the cursor in the hex cells and the text column, and
 * paints the hex frame.
 */
#include "dump/CursorFrame.h"


namespace dump {

std::array<PixelRect, 4> cellFrame(const PanelGrid& grid, std::int64_t k, int line)
{
    const int x = grid.byteX(k);
    const int y = grid.byteY(k);
    const int left = x - line - 1;
    const int right = x + 2 * grid.unit() + line + 1;
    const int bottom = y + grid.pitch();
    return {{
        {left, y, right, y + line},
        {left, bottom - line, right, bottom},
        {left, y, left + line, bottom},
        {right - line, y, right, bottom},
    }};
}

PixelRect textUnderline(const PanelGrid& grid, std::int64_t row, const text::TextChar& c, int line)
{
    const int left = grid.textX() + c.column * grid.unit();
    const int bottom = grid.rowY(row) + grid.pitch();
    return {left, bottom - line, left + c.span * grid.unit(), bottom};
}

void drawCellFrame(Canvas& canvas, const PanelGrid& grid, std::int64_t row, int c, int line)
{
    canvas.setBrushColour(Colour::Cursor);
    for (const PixelRect& r : cellFrame(grid, row * 16 + c, line))
        canvas.fillRect(r.left, r.top, r.right, r.bottom);
    // The row drawing goes on with a white ground, so the brush is put back.
    canvas.setBrushColour(Colour::White);
}

} // namespace dump
