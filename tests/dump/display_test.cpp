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
    EXPECT_FALSE(display.DispDump(0, 0)) << "nothing is open";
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

TEST(Comparison, IdenticalPagesAreAllBlack)
{
    Pair p(controlPage(), controlPage());
    ASSERT_TRUE(p.display.DispDump3(0));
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
    ASSERT_TRUE(p.display.DispDump3(0));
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
    ASSERT_TRUE(p.display.DispDump3(0));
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
    ASSERT_TRUE(p.display.DispDump3(0));
    EXPECT_EQ(p.state.compareLen, 3);
    EXPECT_EQ(p.port.banner, platform::sj("  ファイル長が相違しています。"));
    EXPECT_EQ(p.port.bannerColour, Colour::Red);
    EXPECT_EQ(p.state.lenNoticeCount, 1);
    p.port.banner = "other";
    ASSERT_TRUE(p.display.DispDump3(0));
    EXPECT_EQ(p.port.banner, "other");
    EXPECT_EQ(p.state.lenNoticeCount, 2);

    // Past the end of the shorter file: nothing is compared.
    ASSERT_TRUE(p.display.DispDump3(4));
    EXPECT_EQ(p.state.compareLen, 0);
}

TEST(Comparison, FailuresShowTheirBoxesInOrder)
{
    {
        Pair p("abc", "abd");
        p.state.panel[0].handle.close();
        p.port.clearDrawing();
        EXPECT_FALSE(p.display.DispDump3(0));
        EXPECT_EQ(p.port.errors, (std::vector<std::string>{"File-1 Open error.", "File Open error."}));
        EXPECT_EQ(p.port.drawCount(1), 17u) << "slot 2 shows only its caption and bands";
        EXPECT_FALSE(p.port.copyEnabled[1]);
    }
    {
        Pair p("abc", "abd");
        p.state.panel[1].handle.close();
        p.state.compareLen = 77;
        EXPECT_FALSE(p.display.DispDump3(0));
        EXPECT_EQ(p.port.errors, (std::vector<std::string>{"File-2 Open error.", "File Open error."}));
        EXPECT_TRUE(p.port.copyEnabled[0]) << "the upper page was drawn";
        EXPECT_EQ(p.cell(0, 2)->font, Colour::Black) << "no overlay";
        EXPECT_EQ(p.state.compareLen, 77);
        EXPECT_EQ(p.state.lenNoticeCount, 0);
    }
}
