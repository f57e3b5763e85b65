// From a pixel of a panel to the bytes shown there, on the panel's own grid.
// The grid is the recording canvas's (w = 10, h = 20: cells at 100 + 30c,
// the text column at 590, rows at 38 + 20t) unless a case says otherwise.
#include "TempDir.h"
#include "dump/PageHit.h"
#include "text/ShiftJisCodec.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using dump::ByteSpan;
using testing_support::bytes;

namespace {

// Not zero, so a result that left out the page's own offset would not match.
constexpr std::int64_t kOffset = 0x120;

/// Row 0: "ABCDEFGH", あ (82 A0) in cells 8-9, "IJKLM", then い (82 A2)
/// from cell 15 into row 1, whose cells read afresh from its own first
/// byte (A2, a half-width character); row 2 holds three bytes.
const std::string kShiftJisPage =
    bytes({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x82, 0xA0, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x82})
    + bytes({0xA2}) + std::string(15, '0') + "567";

// Turns a half-open range counted from the page's start into file offsets: at(8, 10) is $128 to
// $12A, the two bytes of あ.
std::optional<ByteSpan> at(std::int64_t first, std::int64_t end) { return ByteSpan{kOffset + first, kOffset + end}; }

struct Case {
    const char* what;
    int x, y;
    std::optional<ByteSpan> expected;
    // Comes last with a default, so that only the cases on another grid have to name one.
    dump::PanelGrid grid = dump::PanelGrid(10, 20);
};

dump::PageBytes page(const std::string& data, const text::TextCodec& codec = text::shiftJis())
{
    // Carries a pointer into data without copying the bytes, so the string has to outlive the
    // lookup.
    return {codec, reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::int64_t>(data.size()), kOffset};
}

// Counts from the page's start again, so a failed case reads "[8, 10)", the same numbers as in its
// at() call.
std::string describe(const std::optional<ByteSpan>& s)
{
    if (!s)
        return "nothing";
    // Built by appending: GCC 12 at -O3 misreads operator+ chains (-Wrestrict).
    std::string out = "[";
    out += std::to_string(s->start - kOffset);
    out += ", ";
    out += std::to_string(s->end - kOffset);
    out += ')';
    return out;
}

} // namespace

TEST(PageHit, ExactBytesUnderAPixel)
{
    // A cell answers from half a unit before its digits to half a unit after them: cell 0 from x =
    // 95 to 124, cell 15 from 545 to 574. Text characters answer only from their exact left edge.
    // The hex column gives single bytes and the text column whole characters, so い in cell 15
    // gives [15, 17) although byte 16 stands in the next row.
    const Case cases[] = {
        {"cell 0", 105, 45, at(0, 1)},
        {"half a unit before cell 0's digits", 95, 45, at(0, 1)},
        {"the address's colon", 94, 45, std::nullopt},
        {"the gap between cells 0 and 1, left half", 124, 45, at(0, 1)},
        {"the gap between cells 0 and 1, right half", 125, 45, at(1, 2)},
        {"cell 8 (the lead byte of あ): one byte", 345, 45, at(8, 9)},
        {"half a unit after cell 15's digits", 574, 45, at(15, 16)},
        {"the gap before the text column", 575, 45, std::nullopt},
        {"just before the text column", 589, 45, std::nullopt},
        {"the text column's first character", 590, 45, at(0, 1)},
        {"あ, its left half", 670, 45, at(8, 10)},
        {"あ, its right half", 689, 45, at(8, 10)},
        {"I after あ", 690, 45, at(10, 11)},
        {"い in the last cell, its left half", 745, 45, at(15, 17)},
        {"い, its half drawn past the sixteenth cell", 759, 45, at(15, 17)},
        {"the spaces after the text", 760, 45, std::nullopt},
        {"the address", 30, 45, std::nullopt},
        {"above the first row", 105, 37, std::nullopt},
        {"the first row's top line", 105, 38, at(0, 1)},
        {"the first row's bottom line", 105, 57, at(0, 1)},
        {"row 1: the carried byte read afresh", 105, 58, at(16, 17)},
        {"row 1's text: the carried byte alone", 590, 65, at(16, 17)},
        {"row 2, its last cell", 165, 85, at(34, 35)},
        {"row 2, past its cells", 195, 85, std::nullopt},
        {"row 2's text, past its characters", 620, 85, std::nullopt},
        {"row 3, no data", 105, 105, std::nullopt},
        {"nine-digit addresses: the cells two units right", 115, 45, at(0, 1), dump::PanelGrid(10, 20, 9)},
        {"nine-digit addresses: the last address digit", 105, 45, std::nullopt, dump::PanelGrid(10, 20, 9)},
        {"nine-digit addresses: the text column", 610, 45, at(0, 1), dump::PanelGrid(10, 20, 9)},
        // Zoomed, w 13 and h 26: the taller caption moves the rows 4 down, to 45 + 26t.
        {"zoomed: row 1, cell 3", 130 + 39 * 3 + 5, 45 + 26 + 2, at(19, 20), dump::PanelGrid(13, 26)},
        {"zoomed: above row 0", 135, 44, std::nullopt, dump::PanelGrid(13, 26)},
        {"zoomed: row 0's text, あ", 59 * 13 + 8 * 13 + 3, 47, at(8, 10), dump::PanelGrid(13, 26)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(dump::bytesAt(c.grid, page(kShiftJisPage), c.x, c.y)), describe(c.expected)) << c.what;
}

TEST(PageHit, TextColumnsThatDoNotStandOnTheirCells)
{
    // UTF-8: "A", あ (three bytes, two cells), "B". UTF-16LE: "A", "B",
    // two bytes and one cell each.
    const std::string utf8 = "A\xE3\x81\x82" "B";
    // Built from a byte list, since a string made from a plain literal would stop at the first
    // zero byte.
    const std::string utf16 = bytes({0x41, 0x00, 0x42, 0x00});
    const text::TextCodec& u8 = text::findTextEncoding("UTF-8")->codec;
    const text::TextCodec& u16 = text::findTextEncoding("UTF-16LE")->codec;
    const dump::PanelGrid grid(10, 20);
    // Text columns count display cells, not bytes: after A and the two-cell あ, B stands in column
    // 3 at x = 620 but is byte 4. The hex column still goes by bytes, so x = 190 is cell 3, the
    // last byte of あ alone.
    const struct {
        const char* what;
        const std::string& data;
        const text::TextCodec& codec;
        int x;
        std::optional<ByteSpan> expected;
    } cases[] = {
        {"UTF-8: あ's left half", utf8, u8, 600, at(1, 4)},
        {"UTF-8: あ's right half", utf8, u8, 615, at(1, 4)},
        {"UTF-8: B, in text column 3", utf8, u8, 620, at(4, 5)},
        {"UTF-8: the cell of あ's last byte", utf8, u8, 100 + 30 * 3, at(3, 4)},
        {"UTF-8: past the text", utf8, u8, 630, std::nullopt},
        {"UTF-16: B, in text column 1", utf16, u16, 600, at(2, 4)},
        {"UTF-16: past the two characters", utf16, u16, 610, std::nullopt},
    };
    // y = 45 lies in row 0, the only row this data has.
    for (const auto& c : cases)
        EXPECT_EQ(describe(dump::bytesAt(grid, page(c.data, c.codec), c.x, 45)), describe(c.expected)) << c.what;
}

TEST(PageHit, NearestBytesForADragThatLeavesThem)
{
    const dump::PanelGrid grid(10, 20);
    // Above or below the data x no longer counts: (400, 10) gives byte 0, not cell 10, and (105,
    // 300) gives byte 34, not the last row's first cell. Within a row the nearer column wins: cell
    // 15's digits end at 570 and the text starts at 590, so the gap is split at 580.
    const Case cases[] = {
        {"above the rows: the page's first byte", 400, 10, at(0, 1)},
        {"below the data: its last byte", 105, 300, at(34, 35)},
        {"on the address: the row's first cell", 0, 65, at(16, 17)},
        {"in the gap, nearer the cells: the last cell", 579, 45, at(15, 16)},
        {"in the gap, nearer the text: its first character", 580, 45, at(0, 1)},
        {"right of the text: the row's last character", 1200, 45, at(15, 17)},
        {"row 2's missing cells: its last byte", 500, 85, at(34, 35)},
        {"row 2 right of its text: its last character", 700, 85, at(34, 35)},
        {"on a byte: that byte", 135, 45, at(1, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(dump::nearestBytes(grid, page(kShiftJisPage), c.x, c.y)), describe(c.expected)) << c.what;
    EXPECT_EQ(dump::nearestBytes(grid, page(""), 105, 45), std::nullopt) << "no bytes, nothing near";
    // A failed read is a null pointer with a count of -1, so the count has to be checked before
    // any byte is read.
    const dump::PageBytes failed{text::shiftJis(), nullptr, -1, 0};
    EXPECT_EQ(dump::bytesAt(grid, failed, 105, 45), std::nullopt) << "a failed read shows nothing";
}
