// Pages of more rows than sixteen, as the window shows when its rows follow
// its height: every row is drawn, banded, compared and copied.
#include "FakeFrontend.h"
#include "TempDir.h"
#include "dump/Display.h"
#include "dump/PageRenderer.h"
#include "dump/PanelGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using dump::Colour;
using testing_support::FakeFrontend;
using testing_support::TempDir;

namespace {

constexpr dump::PanelGrid kGrid(10, 20);

/// Two panels with pages of `rows` rows over two files written for the test.
struct Pair {
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState state;
    dump::Display display{state, port};

    Pair(int rows, const std::string& a, const std::string& b)
    {
        state.lineHeight = 20;
        state.panelHeight = kGrid.rowY(rows) + 2;
        for (int p = 0; p < 2; ++p) {
            const std::string& content = p == 0 ? a : b;
            EXPECT_TRUE(state.panel[p].handle.open(dir.write("f" + std::to_string(p), content)));
            state.panel[p].fileLen = static_cast<std::int64_t>(content.size());
            state.panel[p].pageSize = rows * 16;
        }
    }
    const testing_support::RecordingCanvas::Op* cell(int p, int i) const
    {
        return port.canvas[p].textAt(kGrid.byteX(i), kGrid.byteY(i));
    }
};

std::size_t lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// Every cell of both pages Changed.
class AllChanged : public dump::CellJudge {
public:
    void judge(const dump::ComparedPage&, const dump::ComparedPage&, std::span<dump::CellMatch> upper,
               std::span<dump::CellMatch> lower) const override
    {
        std::fill(upper.begin(), upper.end(), dump::CellMatch::Changed);
        std::fill(lower.begin(), lower.end(), dump::CellMatch::Changed);
    }
};

} // namespace

TEST(LargerPage, EveryRowIsBandedDrawnComparedAndCopied)
{
    // 32 rows: byte $12C stands in row 18, column 12, past where a page of
    // sixteen rows ends.
    std::string a(0x200, 'a'), b = a;
    b[0x12C] = 'B';
    Pair p(32, a, b);
    ASSERT_TRUE(p.display.drawComparison(0));
    for (int panel = 0; panel < 2; ++panel) {
        const auto& c = p.port.canvas[panel];
        int bands = 0;
        for (const auto& op : c.ops)
            bands += op.x == 0 && op.text == std::string(76, ' ') ? 1 : 0;
        EXPECT_EQ(bands, 32) << "one blank band per row";
        ASSERT_NE(c.textAt(0, kGrid.rowY(31)), nullptr);
        EXPECT_EQ(c.textAt(0, kGrid.rowY(31))->text, " 00001F0:");
        EXPECT_EQ(p.cell(panel, 0x12C)->font, Colour::Red);
        EXPECT_EQ(p.cell(panel, 0x12B)->font, Colour::Black);
        EXPECT_EQ(p.cell(panel, 0x1FF)->font, Colour::Black);
        EXPECT_EQ(lines(p.state.panel[panel].copyText), 32u);
    }
    EXPECT_EQ(p.state.compareLen, 0x200);
}

TEST(LargerPage, TheLargestPageFitsItsBuffersAndItsJudge)
{
    // Bytes whose text takes the most room, every cell judged Changed and
    // marked in the text column, the cursor on the last byte.
    const int rows = dump::kMaxPageRows;
    const std::string data(dump::kMaxPageSize, '\x85');
    Pair p(rows, data, data);
    const AllChanged judge;
    p.display.setCellJudge(&judge);
    p.display.setTextMarks(true);
    p.state.panel[0].cursor = {dump::kMaxPageSize - 1, false};
    ASSERT_TRUE(p.display.drawComparison(0));
    const int last = dump::kMaxPageSize - 1;
    EXPECT_EQ(p.cell(0, last)->font, Colour::Red);
    EXPECT_EQ(p.cell(1, last)->font, Colour::Red);
    EXPECT_EQ(lines(p.state.panel[0].copyText), static_cast<std::size_t>(rows));

    const dump::PageStyles styles = dump::aloneStyles(p.state.panel[0]);
    EXPECT_EQ(styles[last].frame, dump::kCursorLine);
}

TEST(LargerPage, APageBeyondItsBufferIsARangeError)
{
    Pair p(16, "abc", "abc");
    p.state.panel[0].pageSize = dump::kMaxPageSize + 16;
    EXPECT_THROW(dump::readPage(p.state.panel[0], 0, p.port, 0), std::out_of_range);
}
