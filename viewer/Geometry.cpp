/*
 * Works out pixel layouts for two stacked panels with their status lines, then fits the window to
 * a screen area. windowGeometry makes the first layout, and zoomedGeometry and withClientHeight
 * derive new ones from it. Those three end in stack, which turns panel and status heights into
 * tops and the outer height. Status heights are not stored, so the derived layouts read them back
 * from the gaps between tops, which ties them to the order and constants stack uses.
 */
#include "viewer/Geometry.h"

// --- Project ---------------------------------------------------------------
#include "dump/PanelGrid.h"
#include "platform/Arith.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdint>

namespace viewer {

namespace {

using platform::checkedAdd;
using platform::checkedInt;
using platform::checkedMul;
using platform::checkedSub;

constexpr int kPanelTop = 36;     // below the control bar
constexpr int kFrameAndMenu = 62; // caption, menu bar and frame under the last status line

/// The bottom of a page's sixteenth row: what a panel must reach down to.
int pageBottom(PanelMetrics m) { return dump::PanelGrid(m.unit, m.pitch).rowY(16); }

/// Stacks the panels and status lines of g from its panel height down.
void stack(WindowGeometry& g, int statusBar1Height, int statusBar2Height)
{
    // Each top builds on the one before, so the order matters. With panelHeight 360 and status
    // lines of 20, the tops are 36, 396, 416 and 776, and outerHeight is 776 + 20 + 62 = 858.
    g.paintBox1Top = kPanelTop;
    g.statusBar1Top = checkedInt(checkedAdd(g.paintBox1Top, g.panelHeight));
    g.paintBox2Top = checkedInt(checkedAdd(g.statusBar1Top, statusBar1Height));
    g.statusBar2Top = checkedInt(checkedAdd(g.paintBox2Top, g.panelHeight));
    g.outerHeight = checkedInt(checkedAdd(checkedAdd(g.statusBar2Top, statusBar2Height), kFrameAndMenu));
}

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
    stack(g, statusBar1Height, statusBar2Height);
    return g;
}

WindowGeometry zoomedGeometry(const WindowGeometry& classic, PanelMetrics atDefault, PanelMetrics zoomed)
{
    if (zoomed.unit == atDefault.unit && zoomed.pitch == atDefault.pitch)
        return classic;
    // This undoes the sums of stack; a term added there must be taken off here too, or the status
    // lines change height with each new layout.
    const int statusBar1Height = classic.paintBox2Top - classic.statusBar1Top;
    const int statusBar2Height = classic.outerHeight - kFrameAndMenu - classic.statusBar2Top;

    WindowGeometry g = classic;
    // A unit of 0 would divide by zero, so the panels then keep their width. Otherwise a width of
    // 666 going from unit 8 to 12 becomes 999.
    if (atDefault.unit > 0)
        g.panelWidth = checkedInt(checkedMul(classic.panelWidth, zoomed.unit) / atDefault.unit);
    // Adds the panels' gain instead of scaling, so the margin beside them stays the same at every
    // font size.
    g.outerWidth = checkedInt(checkedAdd(classic.outerWidth, checkedSub(g.panelWidth, classic.panelWidth)));
    const std::int64_t taller = checkedSub(pageBottom(zoomed), pageBottom(atDefault));
    g.panelHeight = checkedInt(checkedAdd(classic.panelHeight, taller));
    // The caption's blank bands keep their pitch in step with the rows'.
    g.lineHeight = checkedInt(checkedAdd(classic.lineHeight, checkedSub(zoomed.pitch, atDefault.pitch)));
    stack(g, statusBar1Height, statusBar2Height);
    return g;
}

WindowGeometry withClientHeight(const WindowGeometry& g, int clientHeight, int minPanelHeight)
{
    const int statusBar1Height = g.paintBox2Top - g.statusBar1Top;
    const int statusBar2Height = g.outerHeight - kFrameAndMenu - g.statusBar2Top;
    const std::int64_t fixed = checkedAdd(checkedAdd(kPanelTop, statusBar1Height), statusBar2Height);
    WindowGeometry out = g;
    // With a client height of 801 and status lines of 20, 725 pixels remain and each panel gets
    // 362. A client area smaller than the fixed parts gives a negative share, which minPanelHeight
    // replaces.
    out.panelHeight = checkedInt(std::max<std::int64_t>(checkedSub(clientHeight, fixed) / 2, minPanelHeight));
    stack(out, statusBar1Height, statusBar2Height);
    return out;
}

int rowsHeld(PanelMetrics m, int panelHeight, int maxRows)
{
    if (m.pitch <= 0)
        return 1;
    const int top = dump::PanelGrid(m.unit, m.pitch).rowY(0);
    const int rows = panelHeight > top ? (panelHeight - top) / m.pitch : 0;
    // std::clamp needs its bounds in order, hence the upper bound of at least 1.
    return std::clamp(rows, 1, std::max(maxRows, 1));
}

int panelHeightFor(PanelMetrics m, int rows)
{
    return checkedInt(checkedAdd(dump::PanelGrid(m.unit, m.pitch).rowY(0), checkedMul(rows, m.pitch)));
}

bool fitsInto(const ScreenRect& area, int outerWidth, int outerHeight)
{
    return outerWidth <= area.width && outerHeight <= area.height;
}

ScreenRect placeInside(const ScreenRect& area, int x, int y, int outerWidth, int outerHeight)
{
    // Widened first: the sums of a huge area and a huge window must not wrap.
    auto along = [](std::int64_t start, std::int64_t room, std::int64_t at, std::int64_t size) {
        // The far edge is applied first and the near edge last, so the near edge wins. In a room
        // of 1000 from 0, size 300 at 900 moves to 700, while size 1200 gets -200 and then 0.
        return static_cast<int>(std::max(start, std::min(at, start + room - size)));
    };
    return {along(area.x, area.width, x, outerWidth), along(area.y, area.height, y, outerHeight), outerWidth,
            outerHeight};
}

ScreenRect centreInside(const ScreenRect& area, int outerWidth, int outerHeight)
{
    const std::int64_t x = area.x + (std::int64_t{area.width} - outerWidth) / 2;
    const std::int64_t y = area.y + (std::int64_t{area.height} - outerHeight) / 2;
    return placeInside(area, static_cast<int>(std::max<std::int64_t>(x, area.x)),
                       static_cast<int>(std::max<std::int64_t>(y, area.y)), outerWidth, outerHeight);
}

} // namespace viewer
