// The panel grid pinned with the pixel values of the worked page: the
// recording canvas's metrics are those of the panel font (IPAMincho at 20
// pixels: "0123456789" is 100 pixels wide and 20 high), so w = 10, h = 20.
#include "RecordingCanvas.h"
#include "dump/PageRenderer.h"
#include "dump/PanelGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelGrid, WorkedExampleInPixels)
{
    testing_support::RecordingCanvas canvas(10, 20);
    const dump::PanelGrid grid = dump::measureGrid(canvas);
    EXPECT_EQ(grid.unit(), 10);
    EXPECT_EQ(grid.pitch(), 20);

    // Rows: the first at 28 + 20 div 2, then 20 apart; the last blank row
    // of a short page is row 17.
    EXPECT_EQ(grid.rowY(0), 38);
    EXPECT_EQ(grid.rowY(1), 58);
    EXPECT_EQ(grid.rowY(17), 378);

    // Cells of columns 0, 1, 9 and 15, and the text column.
    EXPECT_EQ(grid.addressX(), 0);
    EXPECT_EQ(grid.cellX(0), 100);
    EXPECT_EQ(grid.cellX(1), 130);
    EXPECT_EQ(grid.cellX(9), 370);
    EXPECT_EQ(grid.cellX(15), 550);
    EXPECT_EQ(grid.textX(), 590);

    // The example's partial row of six cells: its 64 spaces at (28w, y0 + h).
    EXPECT_EQ(grid.cellX(6), 280);

    // Byte 33 ($21) is column 1 of row 2; byte 255 the last cell.
    EXPECT_EQ(grid.byteX(33), 130);
    EXPECT_EQ(grid.byteY(33), 78);
    EXPECT_EQ(grid.byteX(255), 550);
    EXPECT_EQ(grid.byteY(255), 338);

    // The body that a draw fills white, for a panel 360 pixels high.
    EXPECT_EQ(grid.body(360), (dump::PixelRect{0, 32, 800, 400}));

    // The caption at y = 10, blank bands 1 and 16 under it.
    EXPECT_EQ(dump::PanelGrid::captionY(), 10);
    EXPECT_EQ(grid.bandY(1), 34);
    EXPECT_EQ(grid.bandY(16), 334);
}

TEST(PanelGrid, LongerAddressesMoveTheCellsAndTheTextColumnRight)
{
    const dump::PanelGrid seven(10, 20, 7);
    const dump::PanelGrid nine(10, 20, 9);
    const dump::PanelGrid usual(10, 20);
    for (int c : {0, 7, 15}) {
        EXPECT_EQ(usual.cellX(c), seven.cellX(c));
        EXPECT_EQ(nine.cellX(c), seven.cellX(c) + 20) << c;
    }
    EXPECT_EQ(nine.textX(), 610);
    EXPECT_EQ(nine.rowY(3), seven.rowY(3)) << "rows stay where they are";
    // " 100000000:" ends at 11 units; the first cell starts a unit later.
    EXPECT_EQ(nine.cellX(0), 120);
    EXPECT_EQ(nine.body(360), (dump::PixelRect{0, 32, 820, 400})) << "the body widens with the cells";
    // Eight-digit addresses on a nine-digit grid stand right-aligned.
    EXPECT_EQ(nine.addressX(9), 0);
    EXPECT_EQ(nine.addressX(8), 10);
    EXPECT_EQ(nine.addressX(7), 20);
    EXPECT_EQ(seven.addressX(7), 0);
}

TEST(PanelGrid, PageAddressDigitsComeFromTheLastRowThePageHolds)
{
    struct Case {
        std::int64_t offset, bytes;
        int digits;
    };
    const Case cases[] = {
        {0, 256, 7},
        {0xFFFFF00, 256, 7},           // last row 0xFFFFFF0
        {0xFFFFF10, 256, 8},           // last row 0x10000000
        {0xFFFFF10, 0xF0, 7},          // ... unless the page ends before it
        {0xFFFFF10, 0xF1, 8},
        {0xFFFFFF00, 256, 8},
        {0xFFFFFF10, 256, 9},
        {0x100000000, 0, 7},           // no rows at all
        {0x100000000, -1, 7},          // a failed read
        {0x7FFFFFFFFFFFFFF0, 256, 16}, // the top of the range does not wrap
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump::pageAddressDigits(c.offset, c.bytes), c.digits) << std::hex << c.offset << " " << c.bytes;
}

TEST(PanelGrid, GroundOutsideTheBodyReachesThePanelsEdges)
{
    const dump::PanelGrid grid(10, 20);
    EXPECT_EQ(grid.aboveBody(861), (dump::PixelRect{0, 0, 861, 32}));
    EXPECT_EQ(grid.rightOfBody(861, 360), (dump::PixelRect{800, 32, 861, 360}));
    EXPECT_TRUE(grid.rightOfBody(800, 360).empty()) << "a panel no wider than the body";
    EXPECT_EQ(dump::PanelGrid(10, 20, 9).rightOfBody(861, 360).left, 820);
}

TEST(PanelGrid, TallCaptionMovesThePageDown)
{
    // Up to 22 pixels the caption fits between y = 10 and the body at 32.
    const dump::PanelGrid fits(11, 22);
    EXPECT_EQ(fits.body(400).top, 32);
    EXPECT_EQ(fits.rowY(0), 28 + 11);
    // At 40 the caption reaches y = 50: the body starts 2 below it, the rows
    // and the bands follow by the same 18.
    const dump::PanelGrid tall(20, 40);
    EXPECT_EQ(tall.body(800).top, 50);
    EXPECT_EQ(tall.aboveBody(900).bottom, 50);
    EXPECT_EQ(tall.rowY(0), 28 + 20 + 18);
    EXPECT_EQ(tall.rowY(1), tall.rowY(0) + 40);
    EXPECT_EQ(tall.bandY(1), 10 + 44 + 18);
    EXPECT_GE(tall.rowY(0), dump::PanelGrid::captionY() + 40) << "the first row starts under the caption";
}

} // namespace
