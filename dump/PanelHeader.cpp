#include "dump/PanelHeader.h"

#include "dump/PageRenderer.h"

#include <string>

namespace dump {

void Finit(Canvas& canvas, int lineHeight)
{
    canvas.setBrushColour(Colour::Teal);
    canvas.setFontColour(Colour::White);
    canvas.textOut(0, 10, kCaption);
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Black);
    const std::string band(76, ' ');
    for (int k = 1; k <= 16; ++k)
        canvas.textOut(0, 10 + (lineHeight + 4) + (k - 1) * lineHeight, band);
}

} // namespace dump
