#include "FakeFrontend.h"
#include "TempDir.h"
#include "dump/Display.h"
#include "dump/PanelGrid.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <string>

using dump::Colour;
using testing_support::FakeFrontend;
using testing_support::TempDir;

namespace {

// The recording canvas's unit and pitch (the grid's own test pins its pixels).
constexpr dump::PanelGrid kGrid(10, 20);

/// Two panels over two files written for the test.
struct Pair {
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState state;
    dump::Display display{state, port};

    Pair(const std::string& a, const std::string& b)
    {
        state.lineHeight = 20;
        state.panelHeight = 360;
        open(0, a);
        open(1, b);
    }
    void open(int p, const std::string& content)
    {
        const auto path = dir.write("f" + std::to_string(p), content);
        state.panel[p].handle.close();
        EXPECT_TRUE(state.panel[p].handle.open(path));
        state.panel[p].fileLen = static_cast<std::int64_t>(content.size());
    }
    /// Colour of the last text drawn in the hex cell of byte i on panel p.
    const testing_support::RecordingCanvas::Op* cell(int p, int i) const
    {
        return port.canvas[p].textAt(kGrid.byteX(i), kGrid.byteY(i));
    }
};

std::string controlPage()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i % 32)); // NUL, CR, LF and other control bytes
    return s;
}

} // namespace

TEST(PanelHeader, CaptionOnTealThenSixteenBlankBands)
{
    FakeFrontend port;
    dump::DisplayState state;
    state.lineHeight = 20;
    dump::Display display(state, port);
    EXPECT_FALSE(display.drawPanel(0, 0)) << "nothing is open";
    const auto& ops = port.canvas[0].ops;
    ASSERT_EQ(ops.size(), 17u);
    EXPECT_EQ(ops[0].text, " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF ");
    EXPECT_EQ(ops[0].text.size(), 76u);
    EXPECT_EQ(ops[0].x, 0);
    EXPECT_EQ(ops[0].y, 10);
    EXPECT_EQ(ops[0].font, Colour::White);
    EXPECT_EQ(ops[0].brush, Colour::Teal);
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(ops[k].y, 14 + k * 20);
        EXPECT_EQ(ops[k].text, std::string(76, ' '));
        EXPECT_EQ(ops[k].brush, Colour::White);
    }
}

TEST(PanelHeader, GroundIsPaintedEveryDrawOutsideTheBodyToThePanelsEdges)
{
    // A panel 861 wide and 360 high: the body covers 800 of it from y = 32;
    // above it and right of it the panel's ground is painted teal before the
    // caption, on every draw, so no white of an earlier partial row stays.
    Pair p(std::string(300, 'x'), "y");
    p.state.panelWidth = 861;
    for (int draw = 0; draw < 2; ++draw) {
        p.port.clearDrawing();
        ASSERT_TRUE(p.display.drawPanel(0, draw * 0x20));
        const auto& ops = p.port.canvas[0].ops;
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[0].kind, testing_support::RecordingCanvas::Op::Fill);
        EXPECT_EQ((dump::PixelRect{ops[0].x, ops[0].y, ops[0].right, ops[0].bottom}), (dump::PixelRect{0, 0, 861, 32}));
        EXPECT_EQ(ops[0].brush, Colour::Teal);
        EXPECT_EQ((dump::PixelRect{ops[1].x, ops[1].y, ops[1].right, ops[1].bottom}), (dump::PixelRect{800, 32, 861, 360}));
        EXPECT_EQ(ops[1].brush, Colour::Teal);
        EXPECT_EQ(ops[2].text.substr(0, 9), " ADDRESS:") << "then the caption";
    }
}

TEST(PanelHeader, WideAddressesWidenTheCaptionOverTheMovedCells)
{
    // A file reaching past 4 GiB drawn at a page whose rows need 9 digits:
    // two spaces after " ADDRESS:", so "+0" stands over the moved first cell.
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState state;
    state.lineHeight = 20;
    state.panelHeight = 360;
    dump::Display display(state, port);
    const std::int64_t at = 0xFFFFFFF0;
    ASSERT_TRUE(state.panel[0].handle.open(dir.sparse("big", at + 0x20, at, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")));
    state.panel[0].fileLen = at + 0x20;
    ASSERT_TRUE(display.drawPanel(0, at));
    const auto& c = port.canvas[0];
    const std::string caption = c.textAt(0, 10)->text;
    EXPECT_EQ(caption.substr(0, 14), " ADDRESS:   +0");
    EXPECT_EQ(caption.size(), 78u);
    const dump::PanelGrid nine(10, 20, 9);
    EXPECT_EQ(caption.find("+0") * 10, static_cast<std::size_t>(nine.cellX(0)));
    EXPECT_EQ(c.textAt(10, nine.rowY(0))->text, " FFFFFFF0:") << "right-aligned with the longer address";
    EXPECT_EQ(c.textAt(0, nine.rowY(1))->text, " 100000000:");
    EXPECT_EQ(c.textAt(nine.cellX(0), nine.rowY(1))->text, "51");
    EXPECT_EQ(state.panel[0].copyText.substr(0, 14), " FFFFFFF0: 41 ") << "the text image keeps its format";
}

TEST(Comparison, OverlayFollowsEachPagesOwnGrid)
{
    // Both files have a page at 0xFFFFFFF0, but only the first reaches the
    // nine-digit row: each panel's cells stand where its renderer put them.
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState state;
    state.lineHeight = 20;
    state.panelHeight = 360;
    dump::Display display(state, port);
    const std::int64_t at = 0xFFFFFFF0;
    const std::string longer(32, 'a'), shorter(16, 'b');
    ASSERT_TRUE(state.panel[0].handle.open(dir.sparse("a", at + 32, at, longer)));
    ASSERT_TRUE(state.panel[1].handle.open(dir.sparse("b", at + 16, at, shorter)));
    state.panel[0].fileLen = at + 32;
    state.panel[1].fileLen = at + 16;
    ASSERT_TRUE(display.drawComparison(at));
    const dump::PanelGrid nine(10, 20, 9), eight(10, 20, 8);
    for (int i = 0; i < 16; ++i) {
        ASSERT_NE(port.canvas[0].textAt(nine.byteX(i), nine.byteY(i)), nullptr) << i;
        EXPECT_EQ(port.canvas[0].textAt(nine.byteX(i), nine.byteY(i))->font, Colour::Red) << i;
        ASSERT_NE(port.canvas[1].textAt(eight.byteX(i), eight.byteY(i)), nullptr) << i;
        EXPECT_EQ(port.canvas[1].textAt(eight.byteX(i), eight.byteY(i))->font, Colour::Red) << i;
    }
}

TEST(Comparison, IdenticalPagesAreAllBlack)
{
    Pair p(controlPage(), controlPage());
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.state.compareLen, 256);
    for (int i = 0; i < 256; ++i) {
        for (int panel = 0; panel < 2; ++panel) {
            const auto* op = p.cell(panel, i);
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->font, Colour::Black) << panel << ":" << i;
        }
    }
    EXPECT_TRUE(p.port.copyEnabled[0] && p.port.copyEnabled[1]);
    EXPECT_EQ(p.port.bannerWrites, 0) << "equal lengths leave the banner alone";
}

TEST(Comparison, OnlyDifferingCellsAreRedInBothPanels)
{
    std::string a(256, 'a'), b(256, 'a');
    b[33] = 'B';
    Pair p(a, b);
    ASSERT_TRUE(p.display.drawComparison(0));
    for (int i = 0; i < 256; ++i) {
        const Colour want = i == 33 ? Colour::Red : Colour::Black;
        EXPECT_EQ(p.cell(0, i)->font, want) << i;
        EXPECT_EQ(p.cell(1, i)->font, want) << i;
    }
    EXPECT_EQ(p.cell(0, 33)->text, "61");
    EXPECT_EQ(p.cell(1, 33)->text, "42");
    EXPECT_EQ(p.port.canvas[0].textAt(kGrid.cellX(1), kGrid.rowY(2))->font, Colour::Red) << "row 2, column 1";
}

TEST(Comparison, ShorterPageLeavesTheRestInByteClassColours)
{
    Pair p(controlPage(), controlPage().substr(0, 100));
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.state.compareLen, 100);
    EXPECT_EQ(p.cell(0, 99)->font, Colour::Black);
    EXPECT_EQ(p.cell(0, 100 + 12)->font, Colour::Red) << "byte $10 keeps its class colour";
    EXPECT_EQ(p.cell(0, 128)->font, Colour::Gray) << "NUL keeps gray";
    EXPECT_EQ(p.cell(1, 100)->text, std::string(64, ' ')) << "only the partial row's fill past the shorter page";
    EXPECT_EQ(p.cell(1, 112), nullptr);
}

TEST(Comparison, LengthNoticeOnceAfterAnOpenThenOnlyCounted)
{
    Pair p("abcdef", "abc");
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.state.compareLen, 3);
    EXPECT_EQ(p.port.banner, platform::sj("  ファイル長が相違しています。"));
    EXPECT_EQ(p.port.bannerColour, Colour::Red);
    EXPECT_EQ(p.state.lenNoticeCount, 1);
    p.port.banner = "other";
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.port.banner, "other");
    EXPECT_EQ(p.state.lenNoticeCount, 2);

    // Past the end of the shorter file: nothing is compared.
    ASSERT_TRUE(p.display.drawComparison(4));
    EXPECT_EQ(p.state.compareLen, 0);
}

TEST(Comparison, FailuresShowTheirBoxesInOrder)
{
    {
        Pair p("abc", "abd");
        p.state.panel[0].handle.close();
        p.port.clearDrawing();
        EXPECT_FALSE(p.display.drawComparison(0));
        EXPECT_EQ(p.port.errors, (std::vector<std::string>{"File-1 Open error.", "File Open error."}));
        EXPECT_EQ(p.port.drawCount(1), 17u) << "slot 2 shows only its caption and bands";
        EXPECT_FALSE(p.port.copyEnabled[1]);
    }
    {
        Pair p("abc", "abd");
        p.state.panel[1].handle.close();
        p.state.compareLen = 77;
        EXPECT_FALSE(p.display.drawComparison(0));
        EXPECT_EQ(p.port.errors, (std::vector<std::string>{"File-2 Open error.", "File Open error."}));
        EXPECT_TRUE(p.port.copyEnabled[0]) << "the upper page was drawn";
        EXPECT_EQ(p.cell(0, 2)->font, Colour::Black) << "no overlay";
        EXPECT_EQ(p.state.compareLen, 77);
        EXPECT_EQ(p.state.lenNoticeCount, 0);
    }
}
