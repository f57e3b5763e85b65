/*
 * Runs the display against a fake frontend whose canvases record what is drawn, then checks text,
 * colour and position at pixels computed from a PanelGrid. A test first puts open handles, file
 * lengths and panel sizes into the shared DisplayState, then calls drawPanel for one panel or
 * drawComparison for both. Results are read back from the canvases, the state and the frontend's
 * error and banner records. Cells are drawn in byte-class colours and compared cells are
 * recoloured on top, so lookups take the last text drawn at a place. Text marks and the cell judge
 * must be set before the draw.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "dump/Display.h"
#include "dump/PanelGrid.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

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
    // Constructed from state and port, so it has to stay declared after both. Destruction runs the
    // other way round, which ends the state with its open handles before dir goes.
    dump::Display display{state, port};

    Pair(const std::string& a, const std::string& b)
    {
        // With a pitch of 20 the first row starts at y = 38, so sixteen rows end at 38 + 16 * 20 =
        // 358 and fit in the 360 pixels.
        state.lineHeight = 20;
        state.panelHeight = 360;
        open(0, a);
        open(1, b);
    }
    // Writes content to f0 or f1, named after the panel, and makes it the panel's open file. A
    // failed open is recorded by EXPECT_TRUE but does not stop the test.
    void open(int p, const std::string& content)
    {
        const auto path = dir.write("f" + std::to_string(p), content);
        state.panel[p].handle.close();
        EXPECT_TRUE(state.panel[p].handle.open(path));
        // The handle is opened directly, so the length kept beside it has to be stored by hand.
        state.panel[p].fileLen = static_cast<std::int64_t>(content.size());
    }
    /// Colour of the last text drawn in the hex cell of byte i on panel p.
    const testing_support::RecordingCanvas::Op* cell(int p, int i) const
    {
        // Right only for addresses of up to seven digits, since longer ones move the cells off
        // kGrid. Byte 33 is row 2, column 1, so it is looked up at (130, 78). The result is null
        // when no text was drawn at that position.
        return port.canvas[p].textAt(kGrid.byteX(i), kGrid.byteY(i));
    }
};

// Gives 256 bytes, the values 0 to 31 eight times over: index 100 holds 4, index 112 holds $10 and
// index 128 holds NUL. NUL is gray and $10 red by class, so a black cell shows that the comparison
// recoloured it.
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
    // One caption and sixteen bands, with no ground fill among them: this test sets neither
    // panelWidth nor panelHeight.
    ASSERT_EQ(ops.size(), 17u);
    EXPECT_EQ(ops[0].text, " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF ");
    // The 9 characters of " ADDRESS:", 16 * 3 for the columns, 2 spaces, 16 text digits and a
    // closing space make 76. At 10 pixels a character, "+0" starts at x = 100 and the text digits
    // at 590, over the first cell and the text column.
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
        // Drops the previous draw's operations, so that ops[0] is the first thing this draw
        // paints.
        p.port.clearDrawing();
        // The second draw starts at $20 and still has 300 - 32 = 268 bytes ahead of it, so both
        // draws show a full page of 256.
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
    // The page holds 32 bytes in two rows, $FFFFFFF0 with eight digits and $100000000 with nine.
    // The longer one decides the grid for the whole page.
    ASSERT_TRUE(state.panel[0].handle.open(dir.sparse("big", at + 0x20, at, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")));
    state.panel[0].fileLen = at + 0x20;
    ASSERT_TRUE(display.drawPanel(0, at));
    const auto& c = port.canvas[0];
    const std::string caption = c.textAt(0, 10)->text;
    EXPECT_EQ(caption.substr(0, 14), " ADDRESS:   +0");
    EXPECT_EQ(caption.size(), 78u);
    const dump::PanelGrid nine(10, 20, 9);
    // The index of "+0" is 12, which at 10 pixels a character is x = 120, the first cell of a
    // nine-digit grid.
    EXPECT_EQ(caption.find("+0") * 10, static_cast<std::size_t>(nine.cellX(0)));
    EXPECT_EQ(c.textAt(10, nine.rowY(0))->text, " FFFFFFF0:") << "right-aligned with the longer address";
    EXPECT_EQ(c.textAt(0, nine.rowY(1))->text, " 100000000:");
    // Row 1 starts with byte 16 of the data, the letter Q, which is $51.
    EXPECT_EQ(c.textAt(nine.cellX(0), nine.rowY(1))->text, "51");
    // Only one space follows the colon here, where the drawn caption has three: the copied text
    // does not take part in the widening.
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
    // The first cell stands at x = 120 on the nine-digit grid and at 110 on the eight-digit one,
    // so a lookup with the wrong grid would find no cell.
    const dump::PanelGrid nine(10, 20, 9), eight(10, 20, 8);
    // Only the 16 bytes that both pages hold are compared, and there every 'a' faces a 'b'.
    for (int i = 0; i < 16; ++i) {
        ASSERT_NE(port.canvas[0].textAt(nine.byteX(i), nine.byteY(i)), nullptr) << i;
        EXPECT_EQ(port.canvas[0].textAt(nine.byteX(i), nine.byteY(i))->font, Colour::Red) << i;
        ASSERT_NE(port.canvas[1].textAt(eight.byteX(i), eight.byteY(i)), nullptr) << i;
        EXPECT_EQ(port.canvas[1].textAt(eight.byteX(i), eight.byteY(i))->font, Colour::Red) << i;
    }
}

TEST(Comparison, AShiftedLowerPageKeepsItsRedCellsOnItsBytesAcrossADigitBoundary)
{
    // The lower file is shifted $100 on: its page at $10000000 has eight-digit
    // addresses, the upper one at $0FFFFF00 seven. Each panel's caption and
    // red cells stand on its own page's grid.
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState state;
    state.lineHeight = 20;
    state.panelHeight = 360;
    dump::Display display(state, port);
    // Both files have the same length, and the lower page is the last 256 bytes of its file. Its
    // rows run from $10000000 to $100000F0, while the upper ones end at $0FFFFFF0, one digit
    // shorter.
    const std::int64_t upperAt = 0x0FFFFF00, lowerAt = 0x10000000, length = 0x10000100;
    std::string lowerPage(256, 'a');
    // Byte 5 is row 0, column 5 and byte $83 is row 8, column 3, so the check covers a row other
    // than the first.
    lowerPage[5] = 'X';
    lowerPage[0x83] = 'Y';
    ASSERT_TRUE(state.panel[0].handle.open(dir.sparse("a", length, upperAt, std::string(256, 'a'))));
    ASSERT_TRUE(state.panel[1].handle.open(dir.sparse("b", length, lowerAt, lowerPage)));
    state.panel[0].fileLen = length;
    state.panel[1].fileLen = length;
    // The second argument gives the lower panel its own page start; the calls with a single offset
    // show both panels at the same one.
    ASSERT_TRUE(display.drawComparison(upperAt, lowerAt));

    const dump::PanelGrid seven(10, 20, 7), eight(10, 20, 8);
    const auto& upper = port.canvas[0];
    const auto& lower = port.canvas[1];
    EXPECT_EQ(upper.textAt(0, 10)->text.substr(0, 12), " ADDRESS: +0");
    EXPECT_EQ(lower.textAt(0, 10)->text.substr(0, 13), " ADDRESS:  +0") << "the lower caption over its own cells";
    EXPECT_EQ(lower.textAt(0, eight.rowY(0))->text, " 10000000:");
    for (int i = 0; i < 256; ++i) {
        const Colour want = i == 5 || i == 0x83 ? Colour::Red : Colour::Black;
        const auto* up = upper.textAt(seven.byteX(i), seven.byteY(i));
        const auto* down = lower.textAt(eight.byteX(i), eight.byteY(i));
        ASSERT_NE(up, nullptr) << i;
        ASSERT_NE(down, nullptr) << i;
        EXPECT_EQ(up->font, want) << "upper " << i;
        EXPECT_EQ(down->font, want) << "lower " << i;
        EXPECT_EQ(down->text, i == 5 ? "58" : i == 0x83 ? "59" : "61") << "lower " << i;
        // Seven-digit cells start at 100 + 30c and eight-digit ones at 110 + 30c, so the two never
        // share an x and any hit here would be a cell drawn on the upper panel's grid.
        EXPECT_EQ(lower.textAt(seven.byteX(i), seven.byteY(i)), nullptr) << "nothing drawn off the lower grid " << i;
    }
}

TEST(Comparison, IdenticalPagesAreAllBlack)
{
    Pair p(controlPage(), controlPage());
    ASSERT_TRUE(p.display.drawComparison(0));
    // compareLen is the number of bytes compared, here the full page.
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
    // Byte 33 is row 2, column 1, since 33 = 2 * 16 + 1.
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
    // Finds the same cell by row and column, so the result does not rest on byteX and byteY alone.
    EXPECT_EQ(p.port.canvas[0].textAt(kGrid.cellX(1), kGrid.rowY(2))->font, Colour::Red) << "row 2, column 1";
}

TEST(Comparison, ShorterPageLeavesTheRestInByteClassColours)
{
    // 100 bytes fill six rows and four cells of the seventh, so byte 99 is the last one compared.
    Pair p(controlPage(), controlPage().substr(0, 100));
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.state.compareLen, 100);
    EXPECT_EQ(p.cell(0, 99)->font, Colour::Black);
    // Byte 112 has the value 112 % 32 = $10. It lies past the compared 100, so the overlay leaves
    // its colour alone.
    EXPECT_EQ(p.cell(0, 100 + 12)->font, Colour::Red) << "byte $10 keeps its class colour";
    EXPECT_EQ(p.cell(0, 128)->font, Colour::Gray) << "NUL keeps gray";
    // Byte 100 would be cell 4 of row 6, where the spaces that fill up the partial row begin. Byte
    // 112 would open row 7, which the lower page does not have.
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
    // A marker text: it survives the second draw only if the notice is counted without being
    // written again.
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
        // With the upper file closed, the comparison fails before the lower page is shown, though
        // the lower file is open.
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
        // An arbitrary value that must still be there afterwards, showing that a failed comparison
        // leaves the previous length alone.
        p.state.compareLen = 77;
        EXPECT_FALSE(p.display.drawComparison(0));
        EXPECT_EQ(p.port.errors, (std::vector<std::string>{"File-2 Open error.", "File Open error."}));
        EXPECT_TRUE(p.port.copyEnabled[0]) << "the upper page was drawn";
        // Byte 2 is where "abc" and "abd" differ, so it would be red if the overlay had run.
        EXPECT_EQ(p.cell(0, 2)->font, Colour::Black) << "no overlay";
        EXPECT_EQ(p.state.compareLen, 77);
        EXPECT_EQ(p.state.lenNoticeCount, 0);
    }
}

namespace {

/// The texts drawn in panel p's text column in the differs colour.
std::vector<testing_support::RecordingCanvas::Op> redText(const Pair& p, int panel)
{
    std::vector<testing_support::RecordingCanvas::Op> out;
    // The last hex cell starts at x = 550 and the text column at 590, so the x test leaves out red
    // hex cells. Matches are copied in drawing order, which lets callers compare them by index.
    for (const auto& op : p.port.canvas[panel].ops)
        if (op.kind == testing_support::RecordingCanvas::Op::Text && op.x >= kGrid.textX() && op.font == Colour::Red)
            out.push_back(op);
    return out;
}

/// A judge of the aligned comparison's kind with fixed verdicts per cell of
/// the upper page (the lower page gets the same).
class FixedJudge : public dump::CellJudge {
public:
    explicit FixedJudge(std::vector<dump::CellMatch> verdicts) : verdicts_(std::move(verdicts)) {}
    void judge(const dump::ComparedPage&, const dump::ComparedPage&, std::span<dump::CellMatch> upper,
               std::span<dump::CellMatch> lower) const override
    {
        // Copying a span copies only the view, so writes through out reach the caller's cells.
        // Cells past the end of verdicts_ become Equal: with four verdicts, that is cell 4 onward.
        for (auto out : {upper, lower})
            for (std::size_t k = 0; k < out.size(); ++k)
                out[k] = k < verdicts_.size() ? verdicts_[k] : dump::CellMatch::Equal;
    }

private:
    std::vector<dump::CellMatch> verdicts_;
};

} // namespace

TEST(TextMarks, OffByDefaultTheTextColumnStaysBlack)
{
    Pair p("abcdef", "abXdef");
    EXPECT_FALSE(p.display.textMarks());
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.cell(0, 2)->font, Colour::Red) << "the hex cell still differs";
    EXPECT_TRUE(redText(p, 0).empty());
    EXPECT_TRUE(redText(p, 1).empty());
}

TEST(TextMarks, EachDifferingCharacterIsDrawnRedWhereItStandsInBothPanels)
{
    // Row 0 differs at bytes 2 and 4; row 1 at byte $13, its fourth cell.
    std::string a = "abcdefghijklmnop" "ABCDEFGH", b = a;
    b[2] = 'X';
    b[4] = 'Y';
    b[0x13] = 'Z';
    Pair p(a, b);
    p.display.setTextMarks(true);
    ASSERT_TRUE(p.display.drawComparison(0));
    struct Want {
        int x, y;
        std::string upper, lower;
    };
    // Listed in drawing order, row by row and left to right: (610, 38), (630, 38) and (620, 58).
    const Want wants[] = {{kGrid.textX() + 2 * 10, kGrid.rowY(0), "c", "X"},
                          {kGrid.textX() + 4 * 10, kGrid.rowY(0), "e", "Y"},
                          {kGrid.textX() + 3 * 10, kGrid.rowY(1), "D", "Z"}};
    for (int panel = 0; panel < 2; ++panel) {
        const auto red = redText(p, panel);
        // Bytes 2 and 4 give separate marks, because the equal byte 3 between them is not redrawn
        // in red.
        ASSERT_EQ(red.size(), 3u) << panel;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(red[i].x, wants[i].x) << panel << ":" << i;
            EXPECT_EQ(red[i].y, wants[i].y) << panel << ":" << i;
            EXPECT_EQ(red[i].text, panel == 0 ? wants[i].upper : wants[i].lower);
            EXPECT_EQ(red[i].brush, Colour::White);
        }
    }
    EXPECT_EQ(p.port.canvas[0].font_, Colour::Black) << "left as the next draw expects";
}

TEST(TextMarks, ADoubleByteCharacterIsRedWholeWhenAnyOfItsBytesDiffers)
{
    // あ (82 A0) against ぃ (82 A1): only the trail byte differs. A control
    // byte that is equal stays black in the text column, though its hex cell
    // would be red alone.
    Pair p(platform::sj("Aあ") + "\x01" "B", platform::sj("Aぃ") + "\x01" "B");
    p.display.setTextMarks(true);
    ASSERT_TRUE(p.display.drawComparison(0));
    for (int panel = 0; panel < 2; ++panel) {
        const auto red = redText(p, panel);
        ASSERT_EQ(red.size(), 1u) << panel;
        // The character follows the one-cell "A", so it starts at x = 600. Both of its bytes
        // arrive in a single text operation.
        EXPECT_EQ(red[0].x, kGrid.textX() + 10);
        EXPECT_EQ(red[0].text, panel == 0 ? platform::sj("あ") : platform::sj("ぃ"));
    }
}

TEST(TextMarks, ASelectedDifferingCharacterKeepsTheFoundGround)
{
    Pair p("abcdef", "abXdef");
    // The span is half-open: it selects bytes 1 and 2, and the differing X is byte 2.
    p.state.panel[1].mark = dump::ByteSpan{1, 3};
    p.display.setTextMarks(true);
    ASSERT_TRUE(p.display.drawComparison(0));
    const auto lower = redText(p, 1);
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_EQ(lower[0].text, "X");
    EXPECT_EQ(lower[0].brush, Colour::Found);
    // The brush goes back to white after the mark, so the selection's ground does not leak into
    // later drawing.
    EXPECT_EQ(p.port.canvas[1].brush_, Colour::White);
    ASSERT_EQ(redText(p, 0).size(), 1u);
    EXPECT_EQ(redText(p, 0)[0].brush, Colour::White) << "the upper panel has no selection";
}

TEST(TextMarks, TheAlignedComparisonMarksWhatItsJudgeCallsChanged)
{
    // Cells 0-3: Changed, OnlyHere, Unmatched (a control byte: red by its
    // class in the hex cell), Equal. Only the changed one is red in text.
    using M = dump::CellMatch;
    // The display gets a pointer to the judge, so it is declared before p and outlives it.
    const FixedJudge judge({M::Changed, M::OnlyHere, M::Unmatched, M::Equal});
    // The literal is split because a hex escape takes all hex digits that follow: "\x01d" would be
    // the single byte $1D. Cell 1 holds b against y, yet stays unmarked because its verdict is
    // OnlyHere.
    Pair p("ab\x01" "d", "xy\x01" "d");
    p.display.setCellJudge(&judge);
    p.display.setTextMarks(true);
    ASSERT_TRUE(p.display.drawComparison(0));
    EXPECT_EQ(p.cell(0, 2)->font, Colour::Red) << "by its class";
    for (int panel = 0; panel < 2; ++panel) {
        const auto red = redText(p, panel);
        ASSERT_EQ(red.size(), 1u) << panel;
        EXPECT_EQ(red[0].x, kGrid.textX());
        EXPECT_EQ(red[0].text, panel == 0 ? "a" : "x");
    }
}

TEST(TextMarks, APanelDrawnAloneHasNothingToMark)
{
    // The control bytes are red by class in their hex cells, and the other panel's bytes differ,
    // but neither may cause a mark when no comparison runs.
    Pair p("a\x01\x02" "b", "zzzz");
    p.display.setTextMarks(true);
    ASSERT_TRUE(p.display.drawPanel(0, 0));
    EXPECT_TRUE(redText(p, 0).empty());
}
