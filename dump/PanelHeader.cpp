#include "dump/PanelHeader.h"

#include "dump/PageRenderer.h"
#include "dump/PanelGrid.h"

#include <string>

namespace dump {

void Finit(Canvas& canvas, int lineHeight)
{
    canvas.setBrushColour(Colour::Teal);
    canvas.setFontColour(Colour::White);
    // The caption and its bands need only the pitch, the line height here.
    const PanelGrid grid(0, lineHeight);
    canvas.textOut(0, PanelGrid::captionY(), kCaption);
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Black);
    const std::string band(76, ' ');
    for (int k = 1; k <= 16; ++k)
        canvas.textOut(0, grid.bandY(k), band);
}

} // namespace dump
