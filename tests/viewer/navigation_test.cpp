/*
 * Runs the byte, page, eight-page and wheel moves over sparse files and checks the new offset, the
 * beep and whether a panel was redrawn. A forward move whose target is not below the file's length
 * is refused whole, with a beep and no redraw, while a page move back that would pass 0 stops at
 * 0. With two files open, both panels follow slot 0's offset, and slot 0's length is the bound.
 * Several tests write the offset straight into the state, which draws nothing, so what is drawn
 * afterwards comes from the move alone.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "platform/Errors.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::FakeFrontend;
using testing_support::TempDir;
using viewer::Viewer;
using viewer::WheelModifiers;

namespace {

struct Nav : testing_support::ViewerFixture {
    // Sparse files keep sizes of several GiB cheap. Drawing and beeps are cleared last, so a test
    // counts from zero after the file is open.
    void load(int slot, std::int64_t size)
    {
        const auto path = dir.sparse("f" + std::to_string(slot), size, 0, "");
        v.openInto(slot, path);
        ui.clearDrawing();
        ui.beeps = 0;
    }
    std::int64_t off(int s) const { return v.state().slot[s].offset; }
    bool drew(int p) const { return ui.drawCount(p) > 0; }
    // The address text of panel p's top row, or "" when no data row was drawn there since the last
    // clear, as for a page past the end of its file.
    std::string address(int p) const
    {
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
    void reset()
    {
        ui.clearDrawing();
        ui.beeps = 0;
    }
};

} // namespace

TEST(Navigation, NothingLoadedDoesNothing)
{
    Nav n;
    const std::function<void(Viewer&)> commands[] = {
        [](Viewer& v) { v.forwardOneByte(); },   [](Viewer& v) { v.backOneByte(); },
        [](Viewer& v) { v.forwardOnePage(); }, [](Viewer& v) { v.backOnePage(); },
        [](Viewer& v) { v.forwardEightPages(); }, [](Viewer& v) { v.backEightPages(); },
        [](Viewer& v) { v.turnWheel({}, 120); }, [](Viewer& v) { v.turnWheel({}, -120); },
    };
    // The commands run one after another on the same viewer, so a beep or a drawing from any one
    // of them fails the checks below.
    for (const auto& c : commands)
        c(n.v);
    EXPECT_EQ(n.ui.beeps, 0);
    EXPECT_FALSE(n.drew(0) || n.drew(1));
}

TEST(Navigation, SlotOneAloneStopsWithABeepAtTheLastByte)
{
    Nav n;
    n.load(0, 300);
    n.v.forwardOnePage();
    EXPECT_EQ(n.off(0), 256);
    EXPECT_EQ(n.v.state().panel[0].readLen, 44);
    n.reset();
    // 256 + 256 = 512 is past the last offset, 299, so the page is refused rather than cut short
    // to the last byte.
    n.v.forwardOnePage();
    EXPECT_EQ(n.off(0), 256);
    EXPECT_EQ(n.ui.beeps, 1);
    EXPECT_FALSE(n.drew(0)) << "no redraw at the end";
    // Single bytes still reach the end: 256 + 43 = 299, where one byte is left to read.
    for (int i = 0; i < 43; ++i)
        n.v.forwardOneByte();
    EXPECT_EQ(n.off(0), 299);
    EXPECT_EQ(n.v.state().panel[0].readLen, 1);
    n.reset();
    n.v.forwardOneByte();
    EXPECT_EQ(n.off(0), 299);
    EXPECT_EQ(n.ui.beeps, 1);
}

TEST(Navigation, PageSteps)
{
    struct Case {
        std::int64_t size, from;
        void (Viewer::*cmd)();
        std::int64_t want;
        bool beep;
    };
    // Eight pages are 2048 bytes. From 0 that equals the length of a 2048-byte file and is
    // refused, but it is the last byte of a 2049-byte one. Going back, 3000 - 2048 = 952, while
    // 1000 - 2048 is held at 0. Page steps do not align to rows: 10 becomes 266.
    const Case cases[] = {
        {2048, 0, &Viewer::forwardEightPages, 0, true},
        {2049, 0, &Viewer::forwardEightPages, 2048, false},
        {5000, 100, &Viewer::backOnePage, 0, false},
        {5000, 0, &Viewer::backOnePage, 0, false},
        {5000, 3000, &Viewer::backEightPages, 952, false},
        {5000, 1000, &Viewer::backEightPages, 0, false},
        {5000, 10, &Viewer::forwardOnePage, 266, false},
    };
    for (const auto& c : cases) {
        Nav n;
        n.load(0, c.size);
        n.v.state().slot[0].offset = c.from;
        (n.v.*c.cmd)();
        EXPECT_EQ(n.off(0), c.want) << c.size << " from " << c.from;
        EXPECT_EQ(n.ui.beeps, c.beep ? 1 : 0) << c.size << " from " << c.from;
        EXPECT_EQ(n.drew(0), !c.beep) << "a back move always redraws, also at 0";
    }
}

// The single byte back differs from the page moves, which redraw at 0 even though the offset stays
// the same.
TEST(Navigation, MinusOneAtZeroRedrawsNothing)
{
    Nav n;
    n.load(0, 10);
    n.v.backOneByte();
    EXPECT_EQ(n.off(0), 0);
    EXPECT_FALSE(n.drew(0));
    n.v.state().slot[0].offset = 5;
    n.v.backOneByte();
    EXPECT_EQ(n.off(0), 4);
    EXPECT_EQ(n.address(0), " 0000004:");
}

// With a length of 0, even offset 0 is not below the end, so every forward move here is refused.
TEST(Navigation, EmptyFileBeepsForwardAndRedrawsBack)
{
    Nav n;
    n.load(0, 0);
    n.v.forwardOneByte();
    n.v.forwardOnePage();
    n.v.forwardEightPages();
    n.v.turnWheel({}, -120);
    EXPECT_EQ(n.ui.beeps, 4);
    EXPECT_FALSE(n.drew(0));
    n.v.backOnePage();
    EXPECT_TRUE(n.drew(0));
    n.reset();
    // At 0 a wheel turn back redraws like a page move, unlike the single byte back.
    n.v.turnWheel({}, 120);
    EXPECT_TRUE(n.drew(0));
    n.reset();
    n.v.backOneByte();
    EXPECT_FALSE(n.drew(0));
}

TEST(Navigation, SlotTwoAloneUsesTheSamePageSteps)
{
    Nav n;
    n.load(1, 1000);
    n.v.forwardOnePage();
    EXPECT_EQ(n.off(1), 256);
    EXPECT_TRUE(n.drew(1));
    EXPECT_FALSE(n.drew(0));
    // 256 + 2048 = 2304 is past the 1000 bytes, so the offset stays at 256 and the byte back from
    // there gives 255.
    n.v.forwardEightPages();
    EXPECT_EQ(n.ui.beeps, 1);
    n.v.backOneByte();
    EXPECT_EQ(n.off(1), 255);
    EXPECT_EQ(n.address(1), " 00000FF:");
}

TEST(Navigation, ComparisonModeMovesTheSharedOffsetBoundBySlotOne)
{
    {
        Nav n; // shorter file in slot 2
        n.load(0, 1000);
        n.load(1, 300);
        // 2048 is past slot 0's 1000 bytes and is refused. The two single pages that follow reach
        // 512, inside slot 0 but past the 300 bytes of the other file.
        n.v.forwardEightPages();
        EXPECT_EQ(n.ui.beeps, 1);
        n.reset();
        n.v.forwardOnePage();
        n.reset();
        n.v.forwardOnePage();
        EXPECT_EQ(n.off(0), 512);
        EXPECT_EQ(n.off(1), 0) << "slot 2's own offset is not used";
        EXPECT_EQ(n.address(0), " 0000200:");
        EXPECT_TRUE(n.drew(1));
        EXPECT_EQ(n.address(1), "") << "no data row";
        EXPECT_EQ(n.v.state().panel[1].readLen, 0) << "an empty page past its end";
        EXPECT_EQ(n.ui.beeps, 0);
    }
    {
        Nav n; // longer file in slot 2
        n.load(0, 300);
        n.load(1, 5000);
        n.v.forwardOnePage();
        // This page would start at 512, inside the 5000-byte file but past slot 0's 300 bytes, so
        // it is refused.
        n.v.forwardOnePage();
        EXPECT_EQ(n.off(0), 256);
        EXPECT_EQ(n.ui.beeps, 1);
    }
    {
        Nav n;
        n.load(0, 100);
        n.load(1, 100);
        n.v.state().slot[0].offset = 5;
        n.v.backOneByte();
        EXPECT_EQ(n.off(0), 4);
        EXPECT_EQ(n.address(0), " 0000004:");
        EXPECT_EQ(n.address(1), " 0000004:");
        n.v.state().slot[0].offset = 0;
        n.reset();
        n.v.backOneByte();
        EXPECT_FALSE(n.drew(0) || n.drew(1));
    }
}

TEST(Navigation, WorksNearTheEndOfFilesBeyondFourGiB)
{
    Nav n;
    // The 64-bit 5 is needed: as a 32-bit int, 5 << 30 would overflow.
    const std::int64_t size = (std::int64_t{5} << 30) + 10;
    n.load(0, size);
    n.v.state().slot[0].offset = size - 300;
    n.v.forwardOnePage();
    EXPECT_EQ(n.off(0), size - 44);
    EXPECT_EQ(n.v.state().panel[0].readLen, 44);
    EXPECT_EQ(n.address(0), " 13FFFFFDE:") << "5 GiB + 10 - 44";
    n.v.forwardOnePage();
    EXPECT_EQ(n.ui.beeps, 1);
}

TEST(Navigation, OverflowIsAnErrorNotAWrap)
{
    Nav n;
    n.load(0, 10);
    // Written directly, since the 10-byte file has no such offset; adding a page of 256 to it
    // exceeds the 64-bit range.
    n.v.state().slot[0].offset = std::numeric_limits<std::int64_t>::max() - 5;
    EXPECT_THROW(n.v.forwardOnePage(), platform::OverflowError);
    // The throw must come before the slot is changed, so the old offset is still there.
    EXPECT_EQ(n.off(0), std::numeric_limits<std::int64_t>::max() - 5);
}

TEST(Wheel, StepTableForEveryModifierSet)
{
    struct Case {
        bool shift, ctrl, alt, button;
        std::int32_t step;
    };
    const Case cases[] = {
        {false, false, false, false, 0x10}, {true, false, false, false, 0x20},
        {false, true, false, false, 0x80},  {false, false, true, false, 0x100},
        {true, true, false, false, 0x200},  {true, false, true, false, 0x400},
        {false, true, true, false, 0x800},  {true, true, true, false, 0x1000},
        // Any mouse button held makes it another set: the default step.
        {false, false, false, true, 0x10},  {true, false, false, true, 0x10},
        {true, true, false, true, 0x10},    {true, true, true, true, 0x10},
        {false, false, true, true, 0x10},
    };
    for (const auto& c : cases) {
        const WheelModifiers m{c.shift, c.ctrl, c.alt, c.button};
        EXPECT_EQ(viewer::wheelStep(m), c.step) << c.shift << c.ctrl << c.alt << c.button;
        Nav n;
        n.load(0, 0x10000);
        // The middle of the file leaves room for the largest step, $1000, both ways, so neither
        // end of the file affects the result.
        n.v.state().slot[0].offset = 0x8000;
        n.v.turnWheel(m, -1); // toward the user: forward
        EXPECT_EQ(n.off(0), 0x8000 + c.step);
        n.v.turnWheel(m, 7200); // away, and a large delta is still one step
        EXPECT_EQ(n.off(0), 0x8000);
    }
}
