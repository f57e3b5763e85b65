// Selecting bytes with the mouse and copying them. The fake window's canvas
// measures w = 10 and h = 20: hex cell c of page row t stands at x = 100 +
// 30c, the text column at x = 590, row t at y = 38 + 20t.
#include "ViewerFixture.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

using dump::ByteSpan;
using dump::Colour;
using testing_support::bytes;
using viewer::Viewer;

namespace {

int cellX(int c) { return 100 + 30 * c + 5; }
int textX(int column) { return 590 + 10 * column + 5; }
int rowY(int t) { return 38 + 20 * t + 10; }

struct Select : testing_support::ViewerFixture {
    std::optional<ByteSpan> selected(int slot) const
    {
        const auto s = v.selection();
        if (!s || s->slot != slot)
            return std::nullopt;
        return s->bytes;
    }
    /// The ground a page's hex cell c of row t was last drawn on.
    Colour groundOfCell(int panel, int c, int t) const
    {
        return ui.canvas[panel].textAt(100 + 30 * c, 38 + 20 * t)->brush;
    }
};

} // namespace

TEST(Selection, PressDragAndShiftClickInFileOffsets)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", std::string(0x300, 'a')));
    f.v.stepForward(0x100);
    const int before = f.ui.selectionChanges;

    f.v.pressAt(0, cellX(3), rowY(0), false);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x103, 0x104})) << "a click selects the byte clicked";
    f.v.dragTo(0, cellX(1), rowY(2));
    EXPECT_EQ(f.selected(0), (ByteSpan{0x103, 0x122}));
    f.v.dragTo(0, 0, 5);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x100, 0x104})) << "back past where it started, above the rows";
    f.v.dragTo(0, textX(15), rowY(15));
    EXPECT_EQ(f.selected(0), (ByteSpan{0x103, 0x200}));
    EXPECT_GT(f.ui.selectionChanges, before);

    // Shift+click grows from the first byte pressed, also backwards.
    f.v.pressAt(0, cellX(0), rowY(7), true);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x103, 0x171}));
    f.v.pressAt(0, textX(1), rowY(0), true);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x101, 0x104}));

    // A press off the bytes: with Shift nothing changes, without it drops the selection.
    f.v.pressAt(0, 20, rowY(1), true);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x101, 0x104}));
    f.v.pressAt(0, 20, rowY(1), false);
    EXPECT_EQ(f.v.selection(), std::nullopt);
    f.v.dragTo(0, cellX(5), rowY(5));
    EXPECT_EQ(f.v.selection(), std::nullopt) << "a drag from no bytes selects none";
}

TEST(Selection, StaysWithItsBytesWhenThePageMoves)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", std::string(0x300, 'a')));
    f.v.pressAt(0, cellX(4), rowY(1), false); // $14
    EXPECT_EQ(f.groundOfCell(0, 4, 1), Colour::Found);

    f.v.stepForward(0x10); // $14 now in row 0
    EXPECT_EQ(f.groundOfCell(0, 4, 0), Colour::Found);
    EXPECT_EQ(f.groundOfCell(0, 4, 1), Colour::White);
    f.v.stepForward(0x100);
    EXPECT_EQ(f.groundOfCell(0, 4, 0), Colour::White) << "off the page";
    f.v.moveTo(0);
    EXPECT_EQ(f.groundOfCell(0, 4, 1), Colour::Found) << "back on it";
    EXPECT_EQ(f.selected(0), (ByteSpan{0x14, 0x15}));

    // A Shift+click on another page reaches back to where the selection started.
    f.v.moveTo(0x200);
    f.v.pressAt(0, cellX(0), rowY(0), true);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x14, 0x201}));
}

TEST(Selection, ADoubleByteCharacterInTheTextColumnIsSelectedWhole)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", "xy" + bytes({0x82, 0xA0}) + "z"));
    f.v.pressAt(0, textX(3), rowY(0), false); // the right half of あ
    EXPECT_EQ(f.selected(0), (ByteSpan{2, 4}));
    f.v.dragTo(0, textX(4), rowY(0));
    EXPECT_EQ(f.selected(0), (ByteSpan{2, 5}));
    f.v.dragTo(0, textX(0), rowY(0));
    EXPECT_EQ(f.selected(0), (ByteSpan{0, 4})) << "back over the anchor: あ stays whole";
}

TEST(Selection, OnePanelHoldsItAndAnOpenDropsItsOwn)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", std::string(0x100, 'a')));
    f.v.openInto(1, f.dir.write("b", "XY" + std::string(0x100, 'a')));
    f.v.shiftBy(2); // the lower page starts at its file's $2
    f.v.pressAt(1, cellX(0), rowY(0), false);
    EXPECT_EQ(f.selected(1), (ByteSpan{2, 3})) << "the lower file's own offset";
    EXPECT_EQ(f.groundOfCell(1, 0, 0), Colour::Found);

    f.v.pressAt(0, cellX(1), rowY(0), false);
    EXPECT_EQ(f.selected(0), (ByteSpan{1, 2}));
    EXPECT_EQ(f.v.state().panel[1].mark, ByteSpan{}) << "the lower panel's selection went";
    f.v.pressAt(1, cellX(2), rowY(0), true);
    EXPECT_EQ(f.selected(1), (ByteSpan{4, 5})) << "Shift+click in the other panel starts afresh";

    f.v.openInto(0, f.dir.write("c", std::string(0x100, 'c')));
    EXPECT_EQ(f.selected(1), (ByteSpan{4, 5})) << "opening file 1 leaves file 2's selection";
    f.v.openInto(1, f.dir.write("d", std::string(0x100, 'd')));
    EXPECT_EQ(f.v.selection(), std::nullopt);
    EXPECT_TRUE(f.ui.errors.empty());
}

TEST(Selection, AFoundMatchIsTheSelection)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", std::string(0x1000, 'a')));
    f.v.pressAt(0, cellX(0), rowY(0), false);
    ASSERT_TRUE(f.v.showMatch(0, 0x835, 3));
    EXPECT_EQ(f.selected(0), (ByteSpan{0x835, 0x838}));
    // Row $830 is the page's third: Shift+click on its first cell grows from the match.
    f.v.pressAt(0, cellX(0), rowY(2), true);
    EXPECT_EQ(f.selected(0), (ByteSpan{0x830, 0x838}));
}

TEST(Selection, CopiesAsHexTextAndCArray)
{
    Select f;
    f.v.openInto(0, f.dir.write("a", bytes({0x00, 0x82, 0xA0, 0x41, 0x00, 0xFF})));
    f.v.copySelection(dump::CopyFormat::Hex);
    EXPECT_EQ(f.ui.beeps, 1) << "nothing selected";
    EXPECT_EQ(f.ui.clipboard, "");

    f.v.pressAt(0, cellX(1), rowY(0), false);
    f.v.dragTo(0, cellX(4), rowY(0));
    const struct {
        dump::CopyFormat format;
        const char* text;
    } cases[] = {{dump::CopyFormat::Hex, "82 A0 41 00"},
                 {dump::CopyFormat::Text, "あA."},
                 {dump::CopyFormat::CArray, "0x82, 0xA0, 0x41, 0x00"}};
    for (const auto& c : cases) {
        f.v.copySelection(c.format);
        EXPECT_EQ(f.ui.clipboard, c.text);
    }
    EXPECT_TRUE(f.ui.questions.empty());
}

TEST(Selection, ALargeCopyAsksFirst)
{
    Select f;
    const std::int64_t mib = std::int64_t{1} << 20;
    const std::string path = f.dir.write("a", std::string(static_cast<std::size_t>(mib + 0x20), '\x5A'));
    f.v.openInto(0, path);
    f.v.pressAt(0, cellX(0), rowY(0), false);
    f.v.moveTo(mib - 0x10);
    f.v.pressAt(0, cellX(15), rowY(0), true); // exactly 1 MiB
    f.v.copySelection(dump::CopyFormat::Hex);
    EXPECT_TRUE(f.ui.questions.empty()) << "1 MiB is copied without asking";
    EXPECT_EQ(f.ui.clipboard.size(), static_cast<std::size_t>(3 * mib - 1));

    f.v.pressAt(0, cellX(0), rowY(1), true); // one byte more
    f.ui.clipboard = "before";
    f.ui.answerLargeCopy = false;
    f.v.copySelection(dump::CopyFormat::Hex);
    EXPECT_EQ(f.ui.questions, std::vector<std::int64_t>{mib + 1});
    EXPECT_EQ(f.ui.clipboard, "before") << "Cancel copies nothing";
    f.ui.answerLargeCopy = true;
    f.v.copySelection(dump::CopyFormat::Text);
    EXPECT_EQ(f.ui.clipboard, std::string(static_cast<std::size_t>(mib + 1), 'Z'));
}

// A drag held below or above the panel moves the page a row at a time and
// the selection follows to the page's edge; at either end of the file the
// page stays put without a beep.
TEST(Selection, ADragHeldPastAnEdgeMovesThePage)
{
    const int below = 38 + 20 * 16 + 40;
    const int above = -5;
    struct Step {
        int rows;
        std::int64_t offset;
        ByteSpan selected;
    };
    const struct {
        const char* name;
        std::int64_t from;  ///< the page where the drag starts
        int row;            ///< the row pressed, at its first cell
        std::vector<Step> steps;
    } cases[] = {
        {"down", 0, 1, {{1, 0x10, {0x10, 0x110}}, {1, 0x20, {0x10, 0x120}}}},
        {"up", 0x100, 0, {{-1, 0xF0, {0xF0, 0x101}}, {-1, 0xE0, {0xE0, 0x101}}}},
        {"down at the last row", 0xFF0, 0, {{1, 0xFF0, {0xFF0, 0x1000}}}},
        {"up at the start", 0, 0, {{-1, 0, {0, 1}}}},
        {"up to the start from less than a row", 5, 0, {{-1, 0, {0, 6}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select f;
        f.v.openInto(0, f.dir.write("a", std::string(0x1000, 'a')));
        f.v.moveTo(c.from);
        f.v.pressAt(0, cellX(0), rowY(c.row), false);
        for (const Step& s : c.steps) {
            f.v.dragScroll(0, s.rows, cellX(3), s.rows > 0 ? below : above);
            EXPECT_EQ(f.v.state().slot[0].offset, s.offset);
            EXPECT_EQ(f.selected(0), s.selected);
        }
        EXPECT_EQ(f.ui.beeps, 0);
    }
}

// Past 16 MiB nothing is asked or read: the copy is refused with the limit.
TEST(Selection, ACopyPastTheLimitIsRefused)
{
    Select f;
    const std::int64_t mib = std::int64_t{1} << 20;
    const std::string path = f.dir.write("a", "");
    ASSERT_EQ(::truncate(path.c_str(), 64 * mib), 0); // a hole: no disk written
    f.v.openInto(0, path);
    f.v.pressAt(0, cellX(0), rowY(0), false);
    f.v.moveTo(16 * mib - 0x10);
    f.v.pressAt(0, cellX(15), rowY(0), true); // exactly 16 MiB: asked, then copied
    f.ui.answerLargeCopy = true;
    f.v.copySelection(dump::CopyFormat::Hex);
    EXPECT_EQ(f.ui.questions, std::vector<std::int64_t>{16 * mib});
    EXPECT_EQ(f.ui.clipboard.size(), static_cast<std::size_t>(3 * 16 * mib - 1));
    EXPECT_TRUE(f.ui.refusals.empty());

    f.v.pressAt(0, cellX(0), rowY(1), true); // one byte more
    f.ui.clipboard = "before";
    f.v.copySelection(dump::CopyFormat::CArray);
    EXPECT_EQ(f.ui.refusals, (std::vector<std::pair<std::int64_t, std::int64_t>>{{16 * mib + 1, 16 * mib}}));
    EXPECT_EQ(f.ui.questions.size(), 1u) << "nothing asked";
    EXPECT_EQ(f.ui.clipboard, "before");
}

TEST(Selection, BytesTheFileNoLongerHoldsAreAReadError)
{
    Select f;
    const std::string path = f.dir.write("a", std::string(0x100, 'a'));
    f.v.openInto(0, path);
    f.v.pressAt(0, cellX(0), rowY(2), false);
    f.v.dragTo(0, cellX(0), rowY(4));
    ASSERT_EQ(::truncate(path.c_str(), 0x30), 0);
    try {
        f.v.copySelection(dump::CopyFormat::Hex);
        FAIL() << "no error";
    } catch (const platform::IoError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("read error"), std::string::npos) << text;
    }
}
