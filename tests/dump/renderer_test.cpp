#include "FakeFrontend.h"
#include "PageTextImage.h"
#include "TempDir.h"
#include "dump/Display.h"
#include "dump/PageRenderer.h"
#include "dump/PanelGrid.h"
#include "dump/TextEncoding.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <string>

using dump::Colour;
using testing_support::bytes;
using testing_support::FakeFrontend;
using testing_support::RecordingCanvas;
using testing_support::TempDir;

namespace {

// The recording canvas: every character 10 px wide, every text 20 px high,
// so the unit w is 10 and the pitch h 20 (the grid's own test pins its
// pixels).
constexpr int W = 10;
constexpr dump::PanelGrid kGrid(W, 20);

std::string crlf(const std::string& line) { return line + "\r\n"; }

/// One panel over a file written for the test.
struct PanelFixture {
    TempDir dir;
    FakeFrontend port;
    dump::Panel panel;

    explicit PanelFixture(const std::string& content)
    {
        EXPECT_TRUE(panel.handle.open(dir.write("page.bin", content)));
    }
    bool draw(std::int64_t offset) { return dump::drawPageBody(panel, 0, port, 360, offset); }
};

} // namespace

TEST(ByteClass, PredicatesAndColoursCoverEveryByte)
{
    int lead = 0, trail = 0, print = 0;
    for (int b = 0; b < 256; ++b) {
        lead += dump::IsLeadByte(b);
        trail += dump::IsTrailByte(b);
        print += dump::IsPrintByte(b);
        EXPECT_FALSE(dump::IsLeadByte(b) && dump::IsPrintByte(b)) << b;
        if (dump::IsLeadByte(b)) {
            EXPECT_TRUE(dump::IsTrailByte(b)) << b;
        }
    }
    EXPECT_EQ(lead, 31 + 29);   // $81-$9F, $E0-$FC
    EXPECT_EQ(trail, 63 + 125); // $40-$7E, $80-$FC
    EXPECT_EQ(print, 95 + 64);  // $20-$7E, $A0-$DF

    struct Case {
        int b;
        Colour c;
    };
    const Case cases[] = {{0x00, Colour::Gray},  {0x0A, Colour::Fuchsia}, {0x0D, Colour::Fuchsia},
                          {0x01, Colour::Red},   {0x09, Colour::Red},     {0x1F, Colour::Red},
                          {0x20, Colour::Black}, {0x7F, Colour::Black},   {0x80, Colour::Black},
                          {0xFD, Colour::Black}, {0xFF, Colour::Black}};
    for (const auto& c : cases)
        EXPECT_EQ(dump::CellColour(static_cast<std::uint8_t>(c.b)), c.c) << c.b;
}

TEST(PageRenderer, WorkedExampleIsDrawnCellByCell)
{
    // 0x120 bytes of filler, then the 22 bytes of the example.
    const std::string data = bytes({0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x0D, 0x0A, 0x00, 0x82, 0xA0, 0x41,
                                    0x09, 0xB1, 0xFF, 0x7F, 0x82, 0xA0, 0x82, 0xA2, 0x78, 0x79, 0x7A});
    PanelFixture f(std::string(0x120, 'z') + data);
    ASSERT_TRUE(f.draw(0x120));
    EXPECT_EQ(f.panel.readLen, 22);
    EXPECT_TRUE(f.port.copyEnabled[0]);
    const RecordingCanvas& c = f.port.canvas[0];

    // The body is filled white first.
    ASSERT_FALSE(c.ops.empty());
    EXPECT_EQ(c.ops[0].kind, RecordingCanvas::Op::Fill);
    EXPECT_EQ(c.ops[0].x, 0);
    EXPECT_EQ(c.ops[0].y, 32);
    EXPECT_EQ(c.ops[0].right, 80 * W);
    EXPECT_EQ(c.ops[0].bottom, 360 + 40);
    EXPECT_EQ(c.ops[0].brush, Colour::White);

    struct Cell {
        int row, col;
        const char* hex;
        Colour colour;
    };
    const Cell cells[] = {
        {0, 0, "48", Colour::Black},  {0, 4, "6F", Colour::Black},   {0, 5, "0D", Colour::Fuchsia},
        {0, 6, "0A", Colour::Fuchsia}, {0, 7, "00", Colour::Gray},   {0, 8, "82", Colour::Black},
        {0, 9, "A0", Colour::Black},  {0, 10, "41", Colour::Black},  {0, 11, "09", Colour::Red},
        {0, 12, "B1", Colour::Black}, {0, 13, "FF", Colour::Black},  {0, 14, "7F", Colour::Black},
        {0, 15, "82", Colour::Black}, {1, 0, "A0", Colour::Black},   {1, 1, "82", Colour::Black},
        {1, 2, "A2", Colour::Black},  {1, 3, "78", Colour::Black},   {1, 5, "7A", Colour::Black},
    };
    for (const auto& cell : cells) {
        const auto* op = c.textAt(kGrid.cellX(cell.col), kGrid.rowY(cell.row));
        ASSERT_NE(op, nullptr) << cell.row << "," << cell.col;
        EXPECT_EQ(op->text, cell.hex) << cell.row << "," << cell.col;
        EXPECT_EQ(op->font, cell.colour) << cell.row << "," << cell.col;
        EXPECT_EQ(op->brush, Colour::White);
    }
    EXPECT_EQ(c.textAt(kGrid.cellX(6), kGrid.rowY(1))->text, std::string(64, ' ')) << "the rest of the partial row";

    const auto* addr0 = c.textAt(0, kGrid.rowY(0));
    EXPECT_EQ(addr0->text, " 0000120:");
    EXPECT_EQ(addr0->font, Colour::Blue);
    EXPECT_EQ(c.textAt(0, kGrid.rowY(1))->text, " 0000130:");

    const std::string text0 = "Hello..." "\x82\xA0" "A." "\xB1" ".." "\x82\xA0";
    const auto* col0 = c.textAt(kGrid.textX(), kGrid.rowY(0));
    EXPECT_EQ(col0->text, text0 + "   ");
    EXPECT_EQ(col0->font, Colour::Black);
    EXPECT_EQ(c.textAt(kGrid.textX(), kGrid.rowY(1))->text, ".\x82\xA2xyz" + std::string(18, ' '));

    // Rows 2 to 17 are blank.
    for (int row = 2; row <= 17; ++row) {
        const auto* blank = c.textAt(0, kGrid.rowY(row));
        ASSERT_NE(blank, nullptr) << row;
        EXPECT_EQ(blank->text, std::string(80, ' '));
    }
    EXPECT_EQ(c.textAt(0, kGrid.rowY(18)), nullptr);

    std::string image = crlf(" 0000120: 48 65 6C 6C 6F 0D 0A 00 82 A0 41 09 B1 FF 7F 82  " + text0)
        + crlf(" 0000130: A0 82 A2 78 79 7A" + std::string(32, ' ') + ".\x82\xA2xyz" + std::string(18, ' '));
    for (int i = 0; i < 16; ++i)
        image += "\r\n";
    EXPECT_EQ(f.panel.copyText, image);
    EXPECT_EQ(image.find("\r\n"), 76u);
}

TEST(TextImage, LineShapesForFullPartialAndEmptyPages)
{
    std::string full(256, 'a');
    const std::string fullImage = testing_support::pageTextImage(reinterpret_cast<const std::uint8_t*>(full.data()), 256, 0);
    std::string cells;
    for (int i = 0; i < 16; ++i)
        cells += " 61";
    std::string want;
    for (int r = 0; r < 16; ++r)
        want += crlf(" 00000" + std::string(1, "0123456789ABCDEF"[r]) + "0:" + cells + "  " + std::string(16, 'a'));
    EXPECT_EQ(fullImage, want);

    std::string seventeenEmpty;
    for (int i = 0; i < 17; ++i)
        seventeenEmpty += "\r\n";
    EXPECT_EQ(testing_support::pageTextImage(nullptr, 0, 0), seventeenEmpty);

    // A failed read (-1) draws the same as an empty page.
    EXPECT_EQ(testing_support::pageTextImage(nullptr, -1, 0), testing_support::pageTextImage(nullptr, 0, 0));

    // 32 bytes: two data lines, then 15 empty lines.
    std::string two(32, 'b');
    const auto img = testing_support::pageTextImage(reinterpret_cast<const std::uint8_t*>(two.data()), 32, 0x40);
    EXPECT_EQ(img.substr(0, 10), " 0000040: ");
    EXPECT_EQ(img.substr(77, 10), " 0000050: ");
    EXPECT_EQ(img.size(), 2 * 77u + 15 * 2);

    // 16q + r bytes: the partial line is 77 + r bytes before its CR LF.
    for (int r = 1; r < 16; ++r) {
        std::string d(16 + r, 'c');
        const auto im = testing_support::pageTextImage(reinterpret_cast<const std::uint8_t*>(d.data()), 16 + r, 0);
        const auto second = im.substr(77);
        EXPECT_EQ(second.find("\r\n"), static_cast<std::size_t>(77 + r)) << r;
        EXPECT_EQ(second.substr(59, r), std::string(r, 'c')) << "text column lines up, r=" << r;
    }
}

TEST(TextImage, DoubleByteRulesAtRowEdges)
{
    struct Case {
        const char* name;
        std::string data;
        std::string firstText;  // text column of row 0
        std::string secondText; // text column of row 1 (before padding)
    };
    const std::string fill14(14, 'x');
    const Case cases[] = {
        // A lead byte in the 16th cell takes its trail from the next row.
        // Row 1 then starts on the trail byte, judged on its own ($A0 prints).
        {"lead in column 15", fill14 + "y\x82" "\xA0" "z", fill14 + "y\x82\xA0", "\xA0z"},
        // The trail is itself a lead byte and starts a character of its own.
        {"trail that is a lead", fill14 + "y\x82\x88\x40" "z", fill14 + "y\x82\x88", "\x88\x40" "z"},
        // ... unless a lead byte follows it: then the first-cell rule shows ".".
        {"trail then lead", fill14 + "y\x82\x88\x9F" "z", fill14 + "y\x82\x88", ".\x9F" "z"},
        // First-cell rule: $41 followed by $82 at a row start shows ".".
        {"first cell rule", std::string(16, 'q') + "A\x82\xA0", std::string(16, 'q'), ".\x82\xA0"},
        // A lead byte last in the data never pairs.
        {"lead at the end", std::string(16, 'q') + "1\x82", std::string(16, 'q'), "1."},
        // A lead byte followed by a non-trail byte: both judged alone.
        {"lead then control", std::string(16, 'q') + "1\x82\x0A" "1", std::string(16, 'q'), "1..1"},
    };
    for (const auto& c : cases) {
        const auto img = testing_support::pageTextImage(reinterpret_cast<const std::uint8_t*>(c.data.data()),
                                             static_cast<std::int64_t>(c.data.size()), 0);
        const auto nl = img.find("\r\n");
        EXPECT_EQ(img.substr(59, nl - 59), c.firstText) << c.name;
        const auto row1 = img.substr(nl + 2);
        EXPECT_EQ(row1.substr(59, c.secondText.size()), c.secondText) << c.name;
        // Row 1 always starts with the 17th byte of the data.
        char hex[3];
        std::snprintf(hex, 3, "%02X", static_cast<unsigned char>(c.data[16]));
        EXPECT_EQ(row1.substr(10, 2), hex) << c.name;
    }
}

TEST(TextImage, EightDigitAddressesShiftTheTextColumnByOne)
{
    const std::string d(20, 'k');
    const auto img = testing_support::pageTextImage(reinterpret_cast<const std::uint8_t*>(d.data()), 20, 0x10000000);
    EXPECT_EQ(img.substr(0, 11), " 10000000: ");
    EXPECT_EQ(img.find("\r\n"), 76u);
    EXPECT_EQ(img.substr(60, 16), std::string(16, 'k'));
    EXPECT_EQ(img.substr(78, 11), " 10000010: ");
}

TEST(PageRenderer, EightDigitAddressInAFileBeyondThreeGiB)
{
    TempDir dir;
    const std::int64_t at = (std::int64_t{3} << 30) + 0x10;
    dump::Panel panel;
    ASSERT_TRUE(panel.handle.open(dir.sparse("big", at + 4, at, "ABCD")));
    FakeFrontend port;
    ASSERT_TRUE(dump::drawPageBody(panel, 0, port, 360, at));
    EXPECT_EQ(panel.readLen, 4);
    const RecordingCanvas& c = port.canvas[0];
    ASSERT_NE(c.textAt(0, kGrid.rowY(0)), nullptr);
    EXPECT_EQ(c.textAt(0, kGrid.rowY(0))->text, " C0000010:");
    // " C0000010:" takes ten units: the cells move a unit right, so a space
    // stands between the colon and the first cell, and the text column too.
    ASSERT_NE(c.textAt(110, kGrid.rowY(0)), nullptr);
    EXPECT_EQ(c.textAt(110, kGrid.rowY(0))->text, "41");
    EXPECT_EQ(c.textAt(140, kGrid.rowY(0))->text, "42");
    EXPECT_EQ(c.textAt(100, kGrid.rowY(0)), nullptr);
    EXPECT_EQ(c.textAt(600, kGrid.rowY(0))->text.substr(0, 4), "ABCD");
    EXPECT_EQ(c.ops[0].right, 810) << "the body widens by the unit";
    EXPECT_EQ(c.textAt(0, kGrid.rowY(1))->text, std::string(81, ' ')) << "blank rows reach the body's edge";
    // The text image keeps its line format; only the address is longer.
    EXPECT_EQ(panel.copyText.substr(0, 24), " C0000010: 41 42 43 44  ");
}

TEST(PageRenderer, OffsetPastTheEndDrawsAnEmptyPage)
{
    PanelFixture f("abc");
    ASSERT_TRUE(f.draw(10));
    EXPECT_EQ(f.panel.readLen, 0);
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += "\r\n";
    EXPECT_EQ(f.panel.copyText, seventeen);
    EXPECT_TRUE(f.port.copyEnabled[0]);
    EXPECT_NE(f.port.canvas[0].textAt(0, kGrid.rowY(17)), nullptr);
    EXPECT_EQ(f.port.canvas[0].textAt(0, kGrid.rowY(0)), nullptr);
}

TEST(PageRenderer, FailedSeekReportsOnceAndKeepsTheLastPage)
{
    PanelFixture f("hello");
    ASSERT_TRUE(f.draw(0));
    const auto before = f.panel.copyText;
    f.port.canvas[0].ops.clear();
    f.panel.handle.close();
    EXPECT_FALSE(f.draw(0));
    EXPECT_EQ(f.port.errors, std::vector<std::string>{"File-1 Open error."});
    EXPECT_TRUE(f.port.canvas[0].ops.empty()) << "nothing drawn";
    EXPECT_EQ(f.panel.copyText, before);
    EXPECT_EQ(f.panel.readLen, 5);

    dump::Panel lower;
    EXPECT_FALSE(dump::drawPageBody(lower, 1, f.port, 360, 0));
    EXPECT_EQ(f.port.errors.back(), "File-2 Open error.");
}

TEST(PageRenderer, AMarkedMatchIsDrawnOnTheFoundGroundWidenedToWholeCharacters)
{
    // Row $120: "Hello" CR LF NUL, then あ (82 A0) at cells 8-9 and "A" at 10.
    const std::string data = bytes({0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x0D, 0x0A, 0x00, 0x82, 0xA0, 0x41, 0x09});
    PanelFixture f(std::string(0x120, 'z') + data);
    ASSERT_TRUE(f.draw(0x120));
    for (const auto& op : f.port.canvas[0].ops)
        EXPECT_NE(op.brush, Colour::Found) << "nothing found, nothing marked";

    f.port.canvas[0].ops.clear();
    f.panel.mark = dump::ByteSpan{0x129, 0x12B}; // A0 41: the second byte of あ and "A"
    ASSERT_TRUE(f.draw(0x120));
    const RecordingCanvas& c = f.port.canvas[0];
    const int y = kGrid.rowY(0);
    EXPECT_EQ(c.textAt(kGrid.cellX(8), y)->brush, Colour::White);
    EXPECT_EQ(c.textAt(kGrid.cellX(9), y)->brush, Colour::Found);
    EXPECT_EQ(c.textAt(kGrid.cellX(10), y)->brush, Colour::Found);
    EXPECT_EQ(c.textAt(kGrid.cellX(10), y)->font, Colour::Black);
    EXPECT_EQ(c.textAt(kGrid.cellX(11), y)->brush, Colour::White);
    EXPECT_EQ(c.textAt(kGrid.cellX(11), y)->font, Colour::Red); // its byte class colour stays
    // The text column: the whole of あ and the "A", from cell 8 on.
    const auto* text = c.textAt(kGrid.textX() + 8 * W, y);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, bytes({0x82, 0xA0, 0x41}));
    EXPECT_EQ(text->brush, Colour::Found);
    EXPECT_EQ(c.brush_, Colour::White); // left as the next draw expects
}

TEST(PageRenderer, AMarkInAUtf8TextColumnStandsWhereItsCharactersDo)
{
    // "A", あ (three bytes on two cells), "B": B's byte is cell 4, but its
    // character stands in text column 3.
    PanelFixture f("A\xE3\x81\x82" "B");
    f.panel.codec = &dump::findTextEncoding("UTF-8")->codec;
    const struct {
        dump::ByteSpan mark;
        int column;
        const char* text;
    } cases[] = {{{4, 5}, 3, "B"}, {{2, 3}, 1, "\xE3\x81\x82"}, {{0, 5}, 0, "A\xE3\x81\x82" "B"}};
    for (const auto& c : cases) {
        f.port.canvas[0].ops.clear();
        f.panel.mark = c.mark;
        ASSERT_TRUE(f.draw(0));
        const auto* text = f.port.canvas[0].textAt(kGrid.textX() + c.column * W, kGrid.rowY(0));
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->brush, Colour::Found);
    }
}

TEST(Display, AMarkKeepsItsGroundUnderTheComparisonColours)
{
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState st;
    st.panelHeight = 360;
    ASSERT_TRUE(st.panel[0].handle.open(dir.write("a", "abcdef")));
    ASSERT_TRUE(st.panel[1].handle.open(dir.write("b", "abXdef")));
    st.panel[0].fileLen = st.panel[1].fileLen = 6;
    st.panel[1].mark = dump::ByteSpan{1, 3};
    ASSERT_TRUE(dump::Display(st, port).drawComparison(0));
    const int y = kGrid.rowY(0);
    const auto* differing = port.canvas[1].textAt(kGrid.cellX(2), y);
    EXPECT_EQ(differing->font, Colour::Red);
    EXPECT_EQ(differing->brush, Colour::Found);
    EXPECT_EQ(port.canvas[1].textAt(kGrid.cellX(1), y)->brush, Colour::Found);
    EXPECT_EQ(port.canvas[1].textAt(kGrid.cellX(3), y)->brush, Colour::White);
    EXPECT_EQ(port.canvas[0].textAt(kGrid.cellX(2), y)->brush, Colour::White); // the other panel has no mark
}

TEST(Display, TheLowerMarkIsInTheLowerFilesOffsetsWhenShifted)
{
    TempDir dir;
    FakeFrontend port;
    dump::DisplayState st;
    st.panelHeight = 360;
    ASSERT_TRUE(st.panel[0].handle.open(dir.write("a", "abcdef")));
    ASSERT_TRUE(st.panel[1].handle.open(dir.write("b", "XYabcdef")));
    st.panel[0].fileLen = 6;
    st.panel[1].fileLen = 8;
    st.panel[1].mark = dump::ByteSpan{2, 3}; // the lower file's "a", shown in its first cell
    ASSERT_TRUE(dump::Display(st, port).drawComparison(0, 2));
    const int y = kGrid.rowY(0);
    EXPECT_EQ(port.canvas[1].textAt(kGrid.cellX(0), y)->brush, Colour::Found);
    EXPECT_EQ(port.canvas[1].textAt(kGrid.cellX(2), y)->brush, Colour::White);
}

// A text column that stands on fewer cells than bytes (UTF-16: two bytes,
// one narrow character) is padded with spaces to the full row's width, so
// a full row always wipes what a wider one drew there; the text image keeps
// the text alone.
TEST(PageRenderer, ANarrowTextColumnIsPaddedToTheFullRow)
{
    std::string content;
    for (int k = 0; k < 10; ++k)
        content += std::string("A\0", 2);
    PanelFixture f(content);
    f.panel.codec = &dump::findTextEncoding("UTF-16LE")->codec;
    ASSERT_TRUE(f.draw(0));
    EXPECT_EQ(f.port.canvas[0].textAt(kGrid.textX(), kGrid.rowY(0))->text, std::string(8, 'A') + std::string(11, ' '));
    EXPECT_EQ(f.panel.copyText.substr(0, f.panel.copyText.find("\r\n")),
              " 0000000:" + std::string(" 41 00") + " 41 00 41 00 41 00 41 00 41 00 41 00 41 00  AAAAAAAA");
}
