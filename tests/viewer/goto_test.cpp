/*
 * Drives goTo with text and reads back the offset, the beeps and the row addresses drawn on the
 * fake window. An empty optional means the move was made; a string is the message of a refusal.
 * Drawing left over from the setup would answer for the call under test, so it is cleared first.
 * Page placement is checked apart from the viewer, as a plain mapping from a byte to the start of
 * its page.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "viewer/PagePlacement.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testing_support::FakeFrontend;
using testing_support::TempDir;

namespace {

// --- The viewer's go-to ---------------------------------------------------

/// A viewer over a fake window; files are opened by each test.
struct Window : testing_support::ViewerFixture {
    void open(int slot, std::size_t size)
    {
        v.openInto(slot, dir.write(slot == 0 ? "one.bin" : "two.bin", std::string(size, 'a')));
    }
    /// The first row address drawn on panel p since the last clear, or "".
    std::string shown(int p) const
    {
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
};

TEST(GoTo, MovesTheOnlySlotAndRedraws)
{
    Window w;
    EXPECT_EQ(w.v.goTo("10"), std::optional<std::string>("No file is open."));

    w.open(1, 0x1000);
    w.ui.clearDrawing();
    EXPECT_EQ(w.v.goTo("$200"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[1].offset, 0x200);
    EXPECT_EQ(w.shown(1), " 0000200:");
    // A minus sign makes the move relative, still in hex: $200 - $100 = $100.
    EXPECT_EQ(w.v.goTo("-100"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[1].offset, 0x100);
}

TEST(GoTo, ARefusedTextChangesNothing)
{
    Window w;
    w.open(0, 0x1000);
    w.v.moveTo(0x80);
    w.ui.clearDrawing();
    // Digits without a prefix are hex too: 1000 is $1000, the file's length and so one past its
    // last byte. From $80, -81 would land on -1.
    for (const char* text : {"1000", "nope", "-81"}) {
        const auto message = w.v.goTo(text);
        ASSERT_TRUE(message.has_value()) << text;
        EXPECT_FALSE(message->empty());
    }
    EXPECT_EQ(w.v.state().slot[0].offset, 0x80);
    EXPECT_EQ(w.ui.drawCount(0), 0u);
    EXPECT_EQ(w.ui.beeps, 0);
}

TEST(GoTo, InComparisonModeMovesTheSharedOffsetWithinTheFirstFile)
{
    Window w;
    w.open(0, 0x400);
    w.open(1, 0x1000);
    w.ui.clearDrawing();
    EXPECT_EQ(w.v.goTo("0x3FF"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[0].offset, 0x3FF);
    // Slot 1 keeps its own offset; both panels draw from slot 0's.
    EXPECT_EQ(w.v.state().slot[1].offset, 0);
    EXPECT_EQ(w.shown(0), " 00003FF:");
    EXPECT_EQ(w.shown(1), " 00003FF:");
    // The second file is longer, but the first one bounds the shared offset.
    EXPECT_TRUE(w.v.goTo("400").has_value());
    EXPECT_EQ(w.v.state().slot[0].offset, 0x3FF);
}

} // namespace

TEST(PagePlacement, TheByteFoundIsInTheThirdRowAndThePageStartsOnARow)
{
    // Pairs of byte and page start: the byte's row less $20, but not below 0. $1234 is in row
    // $1230, so its page starts at $1210; $1F would give -$10 and gets 0.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {0x1F, 0}, {0x2F, 0}, {0x30, 0x10}, {0x1234, 0x1210}, {0x2FFC, 0x2FD0}, {0x100000000, 0xFFFFFFE0},
        {0x3F, 0x10}, {300, 256} /* row $120, two rows above */, {0x1000, 0xFE0},
    };
    for (const auto& [at, start] : cases)
        EXPECT_EQ(viewer::PagePlacement::pageShowing(at), start) << std::hex << at;
}
