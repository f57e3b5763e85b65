#include "FakeFrontend.h"
#include "ViewerFixture.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

/// Bytes that vary from one offset to the next, so a misplaced page shows.
std::string pattern(std::size_t n, std::size_t from = 0)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i + from) % 251);
    return s;
}

struct Shifted : testing_support::ViewerFixture {
    void load(const std::string& a, const std::string& b)
    {
        v.openInto(0, dir.write("one.bin", a));
        v.openInto(1, dir.write("two.bin", b));
        ASSERT_TRUE(v.state().comparing());
        ui.clearDrawing();
    }
    /// The first row address drawn on panel p since the last clear, or "".
    std::string shown(int p) const
    {
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
    /// Byte cells whose last drawing since the last clear is red, on panel p.
    int redCells(int p) const
    {
        std::map<std::pair<int, int>, bool> red;
        for (const auto& op : ui.canvas[p].ops)
            if (op.kind == op.Text && op.text.size() == 2)
                red[{op.x, op.y}] = op.font == dump::Colour::Red;
        int n = 0;
        for (const auto& [at, r] : red)
            n += r;
        return n;
    }
};

TEST(ShiftText, SignHexAndDecimal)
{
    EXPECT_EQ(viewer::shiftText(0x10), "+$10 (+16)");
    EXPECT_EQ(viewer::shiftText(-3), "-$3 (-3)");
    EXPECT_EQ(viewer::shiftText(-0x100), "-$100 (-256)");
    EXPECT_EQ(viewer::shiftText(INT64_MIN), "-$8000000000000000 (-9223372036854775808)");
}

/// A move of slot 2 alone from a given place: what the shift becomes, or a
/// beep with nothing changed.
struct MoveCase {
    const char* name;
    std::size_t lenA, lenB;
    std::int64_t offset;              ///< the shared offset
    std::vector<std::int64_t> before; ///< moves made first, each allowed
    std::int64_t move;
    std::int64_t shift;               ///< the shift afterwards
    bool beep;
};

const std::vector<MoveCase> kMoves = {
    {"+1 from 0", 0x300, 0x200, 0, {}, 1, 1, false},
    {"-1 before file 2's start", 0x300, 0x200, 0, {}, -1, 0, true},
    {"+$10 then +$100", 0x300, 0x200, 0, {0x10}, 0x100, 0x110, false},
    {"+$100 up to file 2's last byte", 0x300, 0x200, 0xEF, {0x10}, 0x100, 0x110, false},
    {"+1 onto file 2's end", 0x300, 0x200, 0xEF, {0x100, 0x10}, 1, 0x110, true},
    {"+$100 past file 2's end", 0x300, 0x200, 0x100, {}, 0x100, 0, true},
    {"-$100 down to file 2's start", 0x300, 0x200, 0x100, {}, -0x100, -0x100, false},
    {"-1 under a negative shift", 0x300, 0x200, 0x100, {-0x100}, -1, -0x100, true},
    {"-$10 from a positive shift", 0x300, 0x200, 0, {0x100}, -0x10, 0xF0, false},
    {"file 2 longer: far past file 1's end", 0x200, 0x300, 0x1F0, {0x100}, 0x10, 0x100, true},
    {"file 2 longer: ahead of file 1", 0x200, 0x300, 0, {0x100, 0x100}, 0xFF, 0x2FF, false},
};

TEST(ShiftMoves, EveryMoveAndTheBeepAtBothEnds)
{
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        Shifted f;
        f.load(pattern(c.lenA), pattern(c.lenB));
        f.v.moveTo(c.offset);
        for (std::int64_t m : c.before)
            f.v.shiftBy(m);
        ASSERT_EQ(f.ui.beeps, 0);
        const std::int64_t was = f.v.state().shift;
        f.ui.clearDrawing();
        f.v.shiftBy(c.move);
        EXPECT_EQ(f.v.state().shift, c.shift);
        EXPECT_EQ(f.ui.beeps, c.beep ? 1 : 0);
        EXPECT_EQ(f.v.state().slot[0].offset, c.offset); // the upper page never moves
        if (c.beep) {
            EXPECT_EQ(f.v.state().shift, was);
            EXPECT_EQ(f.ui.drawCount(1), 0u);
        } else {
            EXPECT_GT(f.ui.drawCount(1), 0u);
            EXPECT_EQ(f.v.state().lowerOffset(), c.offset + c.shift);
        }
    }
}

TEST(ShiftMoves, TheLowerPanelShowsItsOwnPageAndCopiesIt)
{
    Shifted f;
    f.load(pattern(0x400), pattern(0x400));
    f.v.moveTo(0x100);
    f.ui.clearDrawing();
    f.v.shiftBy(0x100);
    f.v.shiftBy(0x10);
    EXPECT_EQ(f.shown(0), " 0000100:");
    EXPECT_EQ(f.shown(1), " 0000210:");
    EXPECT_NE(f.v.clipboardText(1).find("0000210:"), std::string::npos);
    EXPECT_EQ(f.v.clipboardText(1).find("0000100:"), std::string::npos);
    EXPECT_NE(f.v.clipboardText(0).find("0000100:"), std::string::npos);

    f.ui.clearDrawing();
    f.v.stepForward(0x10); // the pages move together
    EXPECT_EQ(f.shown(0), " 0000110:");
    EXPECT_EQ(f.shown(1), " 0000220:");

    f.ui.clearDrawing();
    f.v.resetShift();
    EXPECT_EQ(f.v.state().shift, 0);
    EXPECT_EQ(f.shown(1), " 0000110:");
    EXPECT_EQ(f.ui.beeps, 0);
}

TEST(ShiftMoves, UnderANegativeShiftTheSharedOffsetStopsWhereFileTwoStarts)
{
    Shifted f;
    f.load(pattern(0x400), pattern(0x400));
    f.v.moveTo(0x100);
    f.v.shiftBy(-0x100);
    f.v.stepBack(0x10);
    EXPECT_EQ(f.v.state().slot[0].offset, 0x100);
    f.v.backOneByte();
    EXPECT_EQ(f.v.state().slot[0].offset, 0x100);
    f.v.moveTo(0);
    EXPECT_EQ(f.v.state().slot[0].offset, 0x100);
    EXPECT_EQ(f.v.state().lowerOffset(), 0);
    f.v.stepForward(1);
    f.v.backOneByte();
    EXPECT_EQ(f.v.state().slot[0].offset, 0x100);
}

TEST(ShiftMoves, OutsideComparisonModeOnlyBeeps)
{
    Shifted f;
    f.v.openInto(0, f.dir.write("one.bin", pattern(0x100)));
    f.v.shiftBy(1);
    EXPECT_EQ(f.v.state().shift, 0);
    EXPECT_EQ(f.ui.beeps, 1);
}

TEST(ShiftCompare, RedCellsAndSearchesComparePageAgainstPage)
{
    // File 2 is file 1 with three bytes inserted at 0x20 and one changed byte at file 1's 0x180.
    const std::string a = pattern(0x400);
    std::string b = a.substr(0, 0x20) + "XYZ" + a.substr(0x20);
    b[0x183] = static_cast<char>(~b[0x183]);
    Shifted f;
    f.load(a, b);
    f.v.moveTo(0x100);
    f.ui.clearDrawing();
    f.v.shiftBy(3); // lined up again: only the changed byte is red
    EXPECT_EQ(f.redCells(0), 1);
    EXPECT_EQ(f.redCells(1), 1);
    f.v.moveTo(0);
    f.v.nextDifference(); // the change's page, two rows above it
    EXPECT_EQ(f.v.state().slot[0].offset, 0x160);
    f.v.previousDifference(); // before the insertion the shift itself makes every byte differ
    EXPECT_EQ(f.v.state().slot[0].offset, 0);

    f.ui.clearDrawing();
    f.v.resetShift();
    EXPECT_GT(f.redCells(1), 200);
}

TEST(ShiftCompare, OpeningAFileLinesThePairUpAgain)
{
    Shifted f;
    f.load(pattern(0x400), pattern(0x400));
    f.v.shiftBy(0x10);
    f.v.openInto(1, f.dir.write("three.bin", pattern(0x300)));
    EXPECT_EQ(f.v.state().shift, 0);
}

} // namespace

namespace {

TEST(resynchronise, LinesTheFilesUpWhereTheyAgreeAgainOrBeeps)
{
    std::string a(0x1000, '\0');
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    const std::string b = a.substr(0, 0x305) + "XYZ" + a.substr(0x305);
    Shifted f;
    f.load(a, b);
    f.v.moveTo(0x200);
    f.v.resynchronise();
    EXPECT_EQ(f.v.state().shift, 3);
    EXPECT_EQ(f.v.state().slot[0].offset, 0x2E0); // two rows above $305's row
    EXPECT_EQ(f.ui.beeps, 0);
    // Past the insertion, lined up, nothing differs any more: a beep, nothing changes.
    f.v.moveTo(0x310);
    f.v.resynchronise();
    EXPECT_EQ(f.ui.beeps, 1);
    EXPECT_EQ(f.v.state().shift, 3);
    EXPECT_EQ(f.v.state().slot[0].offset, 0x310);
}

TEST(resynchronise, UnrelatedFilesOnlyBeep)
{
    Shifted f;
    f.load(pattern(0x800), pattern(0x800, 100) + std::string(7, 'q'));
    f.v.resynchronise();
    // File 2 is file 1 without its first 100 bytes (the pattern repeats
    // every 251, so file 1's start also comes again 151 bytes into file 2,
    // which explains more bytes away). The page cannot start before file
    // 2's first byte faces it.
    EXPECT_EQ(f.ui.beeps, 0);
    EXPECT_EQ(f.v.state().shift, -100);
    EXPECT_EQ(f.v.state().slot[0].offset, 100);
    Shifted g;
    std::string noise(0x800, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * i * 7 + i / 3) & 0xff);
    g.load(pattern(0x800), noise);
    g.v.resynchronise();
    EXPECT_EQ(g.ui.beeps, 1);
    EXPECT_EQ(g.v.state().shift, 0);
}

} // namespace
