#include "viewer/Geometry.h"

#include "platform/Arith.h"

#include <cstdint>

namespace viewer {

namespace {

using platform::checkedAdd;
using platform::checkedInt;
using platform::checkedMul;
using platform::checkedSub;

constexpr int kPanelTop = 36;     // below the control bar
constexpr int kFrameAndMenu = 62; // caption, menu bar and frame under the last status line

} // namespace

WindowGeometry windowGeometry(int h0, int w0, int statusBar1Height, int statusBar2Height)
{
    WindowGeometry g;
    g.lineHeight = checkedInt(checkedMul(checkedAdd(h0, 1), 13) / 10);
    g.charWidth = w0;
    // 75 characters of the default font, scaled by 13/10.
    const std::int64_t width = checkedMul(checkedMul(w0, 75), 13) / 10;
    g.outerWidth = checkedInt(width);
    g.panelWidth = checkedInt(checkedSub(width, 16));
    g.panelHeight = checkedInt(checkedMul(g.lineHeight, 18));

    g.paintBox1Top = kPanelTop;
    g.statusBar1Top = checkedInt(checkedAdd(g.paintBox1Top, g.panelHeight));
    g.paintBox2Top = checkedInt(checkedAdd(g.statusBar1Top, statusBar1Height));
    g.statusBar2Top = checkedInt(checkedAdd(g.paintBox2Top, g.panelHeight));
    g.outerHeight = checkedInt(checkedAdd(checkedAdd(g.statusBar2Top, statusBar2Height), kFrameAndMenu));
    return g;
}

} // namespace viewer
