#include "platform/Errors.h"
#include "viewer/Geometry.h"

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
