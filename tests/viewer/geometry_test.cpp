#include "platform/Errors.h"
#include "dump/PanelGrid.h"
#include "viewer/Geometry.h"
#include "viewer/Zoom.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using viewer::windowGeometry;

// h0 = 15, w0 = 8 with status lines 28 high: 16 * 13 / 10 = 20, 8 * 75 * 13 / 10 = 780.
TEST(WindowGeometry, MeasuredFifteenByEightLaysOutTheWholeWindow)
{
    const auto g = windowGeometry(15, 8, 28, 28);
    EXPECT_EQ(g.lineHeight, 20);
    EXPECT_EQ(g.charWidth, 8);
    EXPECT_EQ(g.outerWidth, 780);
    EXPECT_EQ(g.panelWidth, 764);
    EXPECT_EQ(g.panelHeight, 360);
    EXPECT_EQ(g.paintBox1Top, 36);
    EXPECT_EQ(g.statusBar1Top, 396);
    EXPECT_EQ(g.paintBox2Top, 424);
    EXPECT_EQ(g.statusBar2Top, 784);
    EXPECT_EQ(g.outerHeight, 874);
}

struct Truncation {
    int h0, w0;
    int lineHeight, outerWidth, panelWidth;
};

// Each product is formed first and divided once, dropping the remainder.
TEST(WindowGeometry, DivisionsDropTheirRemainder)
{
    const Truncation cases[] = {
        {15, 7, 20, 682, 666}, // 7 * 75 * 13 = 6825
        {13, 8, 18, 780, 764}, // 14 * 13 = 182
        {12, 6, 16, 585, 569}, // 13 * 13 = 169; 6 * 75 * 13 = 5850
        {0, 0, 1, 0, -16},     // nothing measured: 1 * 13 / 10 = 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "h0=" << c.h0 << " w0=" << c.w0);
        const auto g = windowGeometry(c.h0, c.w0, 28, 28);
        EXPECT_EQ(g.lineHeight, c.lineHeight);
        EXPECT_EQ(g.outerWidth, c.outerWidth);
        EXPECT_EQ(g.panelWidth, c.panelWidth);
        EXPECT_EQ(g.panelHeight, c.lineHeight * 18);
    }
}

// The stack uses whatever height each status line has: 36 + 360 = 396,
// + 22 = 418, + 360 = 778, + 30 + 62 = 870.
TEST(WindowGeometry, StacksOnTheStatusLinesActualHeights)
{
    const auto g = windowGeometry(15, 8, 22, 30);
    EXPECT_EQ(g.statusBar1Top, 396);
    EXPECT_EQ(g.paintBox2Top, 418);
    EXPECT_EQ(g.statusBar2Top, 778);
    EXPECT_EQ(g.outerHeight, 870);
}

TEST(WindowGeometry, OverflowThrowsInsteadOfWrapping)
{
    EXPECT_THROW(windowGeometry(INT_MAX, 8, 28, 28), platform::OverflowError);
    EXPECT_THROW(windowGeometry(15, INT_MAX / 50, 28, 28), platform::OverflowError);
    EXPECT_THROW(windowGeometry(200000000, 8, 28, 28), platform::OverflowError); // 18 rows of it
}

} // namespace

namespace {

using viewer::PanelMetrics;
using viewer::ScreenRect;
using viewer::Zoom;
using viewer::zoomedGeometry;

// The window's default font (h0 = 15, w0 = 9) and the panel font at 20
// pixels: unit 10, pitch 20. Other sizes measure half their size wide.
const viewer::WindowGeometry kClassic = windowGeometry(15, 9, 28, 28);
constexpr PanelMetrics kAtDefault{10, 20};

viewer::WindowGeometry layoutAt(int size) { return zoomedGeometry(kClassic, kAtDefault, {size / 2, size}); }

TEST(ZoomedGeometry, TheDefaultSizeIsTheClassicWindowExactly)
{
    const auto g = zoomedGeometry(kClassic, kAtDefault, kAtDefault);
    EXPECT_EQ(g.outerWidth, 877);
    EXPECT_EQ(g.outerHeight, 874);
    EXPECT_EQ(g.panelWidth, 861);
    EXPECT_EQ(g.panelHeight, 360);
    EXPECT_EQ(g.lineHeight, 20);
    EXPECT_EQ(g.statusBar2Top, 784);
}

struct Zoomed {
    int unit, pitch;
    int panelWidth, outerWidth, panelHeight, lineHeight;
};

// Width in proportion to the unit: 861 * 8 / 10 = 688.8. Height by what the
// sixteen rows gain: they end at 28 + h/2 + 16h (358 at 20, 292 at 16), and
// at 40 the caption's 18 pixels beyond its 22 push them to 706.
TEST(ZoomedGeometry, PanelsFollowTheFontAndTheWindowFollowsThePanels)
{
    const Zoomed cases[] = {
        {8, 16, 688, 704, 294, 16},
        {20, 40, 1722, 1738, 708, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        const auto g = zoomedGeometry(kClassic, kAtDefault, {c.unit, c.pitch});
        EXPECT_EQ(g.panelWidth, c.panelWidth);
        EXPECT_EQ(g.outerWidth, c.outerWidth);
        EXPECT_EQ(g.panelHeight, c.panelHeight);
        EXPECT_EQ(g.lineHeight, c.lineHeight);
        EXPECT_EQ(g.statusBar1Top, 36 + c.panelHeight);
        EXPECT_EQ(g.paintBox2Top, 36 + c.panelHeight + 28);
        EXPECT_EQ(g.statusBar2Top, 36 + 2 * c.panelHeight + 28);
        EXPECT_EQ(g.outerHeight, 36 + 2 * c.panelHeight + 28 + 28 + 62);
        // The sixteenth row ends inside the panel, 2 pixels short of its edge.
        EXPECT_EQ(g.panelHeight - dump::PanelGrid(c.unit, c.pitch).rowY(16), 2);
    }
}

TEST(Zoom, StepsUpAndDownAndStopAtTheEnds)
{
    EXPECT_EQ(Zoom::larger(20), 22);
    EXPECT_EQ(Zoom::smaller(20), 18);
    EXPECT_EQ(Zoom::larger(15), 16) << "from a size between steps";
    EXPECT_EQ(Zoom::smaller(15), 14);
    EXPECT_EQ(Zoom::larger(Zoom::kLargest), Zoom::kLargest);
    EXPECT_EQ(Zoom::smaller(Zoom::kSmallest), Zoom::kSmallest);
    int size = Zoom::kDefault, steps = 0;
    while (Zoom::smaller(size) != size && steps < 100) {
        EXPECT_LT(Zoom::smaller(size), size);
        size = Zoom::smaller(size);
        ++steps;
    }
    EXPECT_EQ(size, Zoom::kSmallest);
    EXPECT_EQ(Zoom::valid(24), 24);
    for (int bad : {0, -20, 15, 41, 1000000})
        EXPECT_EQ(Zoom::valid(bad), Zoom::kDefault) << bad;
}

// The screens a laptop and scaled desktops give, in their logical pixels.
TEST(Zoom, TheLargestSizeThatFitsTheScreen)
{
    struct Case {
        const char* screen;
        ScreenRect area;
        int wanted, size;
    };
    const Case cases[] = {
        {"1280 x 1024", {0, 0, 1280, 1024}, 20, 20},
        {"1920 x 1080 asking 40", {0, 0, 1920, 1080}, 40, 24},
        // 874 > 768: at 18 the window is 808 high, at 16 742.
        {"1366 x 768", {0, 0, 1366, 768}, 20, 16},
        {"1920 x 1080 at 125 %", {0, 0, 1536, 864}, 20, 18},
        {"1920 x 1080 at 150 %", {0, 0, 1280, 720}, 20, 14},
        // 540 high: 10 gives 544, 9 gives 510.
        {"1920 x 1080 at 200 %", {0, 0, 960, 540}, 20, 9},
        {"too small for any", {0, 0, 300, 200}, 20, Zoom::kSmallest},
    };
    for (const auto& c : cases) {
        const int size = Zoom::fitting(c.wanted, c.area, layoutAt);
        EXPECT_EQ(size, c.size) << c.screen;
        if (size > Zoom::kSmallest) {
            const auto g = layoutAt(size);
            EXPECT_TRUE(viewer::fitsInto(c.area, g.outerWidth, g.outerHeight)) << c.screen;
        }
    }
}

TEST(Placement, WindowsLieInsideTheAvailableArea)
{
    const ScreenRect area{0, 24, 1366, 744}; // a panel at the top
    EXPECT_EQ(viewer::centreInside(area, 704, 742), (ScreenRect{331, 25, 704, 742}));
    EXPECT_EQ(viewer::placeInside(area, 100, 100, 704, 742), (ScreenRect{100, 26, 704, 742})) << "moved up into the area";
    EXPECT_EQ(viewer::placeInside(area, 1000, 30, 704, 742), (ScreenRect{662, 26, 704, 742})) << "and left";
    EXPECT_EQ(viewer::placeInside(area, -50, 30, 704, 700), (ScreenRect{0, 30, 704, 700}));
    EXPECT_EQ(viewer::centreInside(area, 877, 874), (ScreenRect{244, 24, 877, 874})) << "too tall: caption at the top";
    EXPECT_EQ(viewer::centreInside({100, 0, 200, 200}, 400, 100), (ScreenRect{100, 50, 400, 100}));
}

// Rows that follow the window. A row of pitch h starts at 28 + h/2 (+ what
// a caption taller than 22 pixels needs); at 20 pixels row 0 starts at 38.
TEST(RowsHeld, WholeRowsDownToTheirBottomEdgeWithinBounds)
{
    const struct {
        PanelMetrics m;
        int panelHeight, maxRows, rows;
    } cases[] = {
        {{10, 20}, 360, 256, 16}, // the classic panel: 38 + 16 * 20 = 358
        {{10, 20}, 358, 256, 16},
        {{10, 20}, 357, 256, 15}, // the sixteenth row would end a pixel outside
        {{10, 20}, 460, 256, 21}, // 100 pixels more: five rows
        {{10, 20}, 10, 256, 1},   // never none
        {{10, 20}, 100000, 256, 256},
        {{15, 30}, 51 + 16 * 30, 256, 16}, // 28 + 15, and 8 for the caption's 30 pixels
        {{10, 0}, 360, 256, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewer::rowsHeld(c.m, c.panelHeight, c.maxRows), c.rows) << c.m.pitch << " " << c.panelHeight;
    EXPECT_EQ(viewer::panelHeightFor({10, 20}, 16), 358);
    EXPECT_EQ(viewer::panelHeightFor({10, 20}, 4), 118);
}

TEST(WithClientHeight, ThePanelsShareWhatTheBarsAndStatusLinesLeave)
{
    // The client area below the menu bar: 36 for the control bar, 28 for
    // each status line, the rest for the two panels.
    const struct {
        int client, panelHeight;
    } cases[] = {
        {36 + 28 + 28 + 2 * 360, 360}, // the classic client area
        {36 + 28 + 28 + 2 * 460, 460},
        {36 + 28 + 28 + 2 * 460 + 1, 460}, // the odd pixel is dropped
        {100, 118},                        // never below the smallest panel
    };
    for (const auto& c : cases) {
        const auto g = viewer::withClientHeight(kClassic, c.client, 118);
        EXPECT_EQ(g.panelHeight, c.panelHeight) << c.client;
        EXPECT_EQ(g.paintBox1Top, 36);
        EXPECT_EQ(g.statusBar1Top, 36 + c.panelHeight);
        EXPECT_EQ(g.paintBox2Top, 36 + c.panelHeight + 28);
        EXPECT_EQ(g.statusBar2Top, 36 + 2 * c.panelHeight + 28);
        EXPECT_EQ(g.outerHeight, 36 + 2 * c.panelHeight + 28 + 28 + 62);
        EXPECT_EQ(g.outerWidth, kClassic.outerWidth) << "the width stays";
        EXPECT_EQ(g.panelWidth, kClassic.panelWidth);
    }
    EXPECT_THROW(viewer::withClientHeight(kClassic, INT_MAX, 118), platform::OverflowError);
}

} // namespace
