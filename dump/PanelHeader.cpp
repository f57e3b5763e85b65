/*
 * Paints the panel around its page body, where the brush colour last set becomes the ground of the
 * text that follows.
 */
#include "dump/PanelHeader.h"

// --- Project ---------------------------------------------------------------
#include "dump/PageRenderer.h"

// --- System ----------------------------------------------------------------
#include <string>

namespace dump {

void drawPanelFrame(Canvas& canvas, const PanelGrid& grid, int panelWidth, int panelHeight, int rows)
{
    canvas.setBrushColour(Colour::Teal);
    // With w = 8 and seven address digits the body ends at x = 640, so a panel 600 pixels wide has
    // an empty right-hand area, which is skipped.
    for (const PixelRect& r : {grid.aboveBody(panelWidth), grid.rightOfBody(panelWidth, panelHeight)})
        if (!r.empty())
            canvas.fillRect(r.left, r.top, r.right, r.bottom);

    canvas.setFontColour(Colour::White);
    canvas.textOut(0, PanelGrid::captionY(), captionText(grid.extraDigits()));
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Black);
    const std::string band(76 + static_cast<std::size_t>(grid.extraDigits()), ' ');
    for (int k = 1; k <= rows; ++k)
        canvas.textOut(0, grid.bandY(k), band);
}

} // namespace dump
