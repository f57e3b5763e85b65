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
    EXPECT_EQ(nine.body(360), seven.body(360));
}

} // namespace
