/*
 * Checks go-to input at two levels. The table feeds OffsetInput::parse a text, the current offset
 * and the file length, and expects either a target or one of three kinds of complaint. The goTo
 * tests then drive the same input through a viewer over a fake window, where success returns
 * nullopt, moves the offset and redraws, while a refusal returns the message and leaves the state
 * alone. The last test covers how a page is placed around a match.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "viewer/OffsetInput.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testing_support::FakeFrontend;
using testing_support::TempDir;
using viewer::OffsetInput;

namespace {

enum class Why { None, NotANumber, PastEnd, BeforeStart };

// One parse call and its outcome: target is set when the text is accepted, otherwise why names the
// complaint. Numbers in text are hexadecimal, with or without a prefix.
struct GoToCase {
    std::string text;
    std::int64_t current;
    std::int64_t length;
    std::optional<std::int64_t> target;
    Why why = Why::None;
};

/// Which of the three complaints a message is, from the words it must use.
Why reason(const std::string& message)
{
    if (message.find("is not a hexadecimal offset") != std::string::npos)
        return Why::NotANumber;
    // An empty file counts as past the end, since even offset 0 lies outside it.
    if (message.find("at or past the end") != std::string::npos || message.find("is empty") != std::string::npos)
        return Why::PastEnd;
    if (message.find("before the start") != std::string::npos)
        return Why::BeforeStart;
    // No refused row of the table expects None, so a reworded message that matches none of the
    // phrases fails the test.
    return Why::None;
}

constexpr std::int64_t k64K = 0x10000;
// The 6 is widened before the shift because 6 << 30 does not fit a 32-bit int. The length is
// 0x180000000, so that address is the first one refused.
constexpr std::int64_t k6G = std::int64_t{6} << 30;

// Digits too many for 64 bits are still a number: twenty F's are past the end, or before the start
// after a minus, while leading zeros do no harm. "+7FFFFFFFFFFFFFFF" from offset 1 would overflow
// a plain signed addition and must come out as past the end. A sign goes before the prefix, and
// only one of each is accepted.
const std::vector<GoToCase> kGoTo = {
    // Absolute addresses, in every accepted spelling.
    {"1A00", 0, k64K, 0x1A00},
    {"1a00", 0, k64K, 0x1A00},
    {"$1A00", 0x500, k64K, 0x1A00},
    {"0x1A00", 0, k64K, 0x1A00},
    {"0X1a00", 0, k64K, 0x1A00},
    {"  ff \t", 0, k64K, 0xFF},
    {"0", 0x500, k64K, 0},
    {"$0", 0x500, k64K, 0},
    {"000000000000000000010", 0, k64K, 0x10},
    {"FFFF", 0, k64K, 0xFFFF},
    {"140000010", 0, k6G, 0x140000010},
    // Moves from the current offset.
    {"+10", 0x100, k64K, 0x110},
    {"-10", 0x100, k64K, 0xF0},
    {"-$100", 0x100, k64K, 0},
    {"+0x20", 0, k64K, 0x20},
    {"+0", 0x123, k64K, 0x123},
    {" -1 ", 1, k64K, 0},
    {"+1", 0xFFFE, k64K, 0xFFFF},
    {"+40000000", 0x100000010, k6G, 0x140000010},
    // At or past the end.
    {"10000", 0, k64K, std::nullopt, Why::PastEnd},
    {"$10000", 0, k64K, std::nullopt, Why::PastEnd},
    {"+1", 0xFFFF, k64K, std::nullopt, Why::PastEnd},
    {"180000000", 0, k6G, std::nullopt, Why::PastEnd},
    {"7FFFFFFFFFFFFFFF", 0, k6G, std::nullopt, Why::PastEnd},
    {"FFFFFFFFFFFFFFFFFFFF", 0, k6G, std::nullopt, Why::PastEnd},
    {"+7FFFFFFFFFFFFFFF", 1, k6G, std::nullopt, Why::PastEnd},
    {"0", 0, 0, std::nullopt, Why::PastEnd},
    // Before the start.
    {"-101", 0x100, k64K, std::nullopt, Why::BeforeStart},
    {"-1", 0, k64K, std::nullopt, Why::BeforeStart},
    {"-FFFFFFFFFFFFFFFFFFFF", 0x100, k64K, std::nullopt, Why::BeforeStart},
    // Not a number.
    {"", 0, k64K, std::nullopt, Why::NotANumber},
    {"   ", 0, k64K, std::nullopt, Why::NotANumber},
    {"$", 0, k64K, std::nullopt, Why::NotANumber},
    {"0x", 0, k64K, std::nullopt, Why::NotANumber},
    {"+", 0, k64K, std::nullopt, Why::NotANumber},
    {"12G", 0, k64K, std::nullopt, Why::NotANumber},
    {"1 2", 0, k64K, std::nullopt, Why::NotANumber},
    {"--1", 0x100, k64K, std::nullopt, Why::NotANumber},
    {"+-1", 0x100, k64K, std::nullopt, Why::NotANumber},
    {"$-1", 0x100, k64K, std::nullopt, Why::NotANumber},
    {"0x0x1", 0, k64K, std::nullopt, Why::NotANumber},
    {"$0x1", 0, k64K, std::nullopt, Why::NotANumber},
    {"1A00h", 0, k64K, std::nullopt, Why::NotANumber},
    {"\xef\xbc\x91", 0, k64K, std::nullopt, Why::NotANumber}, // a full-width 1
};

TEST(GoToParse, Table)
{
    for (const auto& c : kGoTo) {
        SCOPED_TRACE("\"" + c.text + "\" at " + std::to_string(c.current) + " of " + std::to_string(c.length));
        const OffsetInput in = OffsetInput::parse(c.text, c.current, c.length);
        EXPECT_EQ(in.target, c.target);
        EXPECT_EQ(in.ok(), c.target.has_value());
        // An accepted text must leave the error empty; a refused one is compared by kind here, its
        // exact wording being checked in the next test.
        if (c.target)
            EXPECT_EQ(in.error, "");
        else
            EXPECT_EQ(reason(in.error), c.why) << in.error;
    }
}

TEST(GoToParse, MessagesAreWholeSentences)
{
    EXPECT_EQ(OffsetInput::parse("zz", 0, k64K).error,
              "\"zz\" is not a hexadecimal offset. Enter an address such as 1A00, $1A00 or 0x1A00, or a move such as "
              "+100 or -100.");
    // The last offset is the length less one, 0x10000 - 1 = 0xFFFF, padded to seven digits like
    // the row addresses.
    EXPECT_EQ(OffsetInput::parse("10000", 0, k64K).error,
              "That offset is at or past the end of the file; the last offset is $000FFFF.");
    EXPECT_EQ(OffsetInput::parse("-1", 0, k64K).error, "That move goes before the start of the file (offset 0).");
    EXPECT_EQ(OffsetInput::parse("0", 0, 0).error, "The file is empty: there is no offset to go to.");
}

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
        // At the default font size row 0 starts 38 pixels down the panel, so the text found there
        // is the page's first address.
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
};

TEST(goTo, MovesTheOnlySlotAndRedraws)
{
    Window w;
    EXPECT_EQ(w.v.goTo("10"), std::optional<std::string>("No file is open."));

    w.open(1, 0x1000);
    // Opening the file has already drawn it; clearing makes shown() see only what goTo draws.
    w.ui.clearDrawing();
    EXPECT_EQ(w.v.goTo("$200"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[1].offset, 0x200);
    EXPECT_EQ(w.shown(1), " 0000200:");
    // The move is hexadecimal and relative to the offset just reached: 0x200 - 0x100 = 0x100.
    EXPECT_EQ(w.v.goTo("-100"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[1].offset, 0x100);
}

TEST(goTo, ARefusedTextChangesNothing)
{
    Window w;
    w.open(0, 0x1000);
    w.v.moveTo(0x80);
    w.ui.clearDrawing();
    // One text for each complaint: 1000 equals the file length, nope is no number, and -81 from
    // 0x80 would land on -1.
    for (const char* text : {"1000", "nope", "-81"}) {
        const auto message = w.v.goTo(text);
        ASSERT_TRUE(message.has_value()) << text;
        EXPECT_FALSE(message->empty());
    }
    EXPECT_EQ(w.v.state().slot[0].offset, 0x80);
    EXPECT_EQ(w.ui.drawCount(0), 0u);
    // The caller gets the message as the return value, so a refusal neither beeps nor draws.
    EXPECT_EQ(w.ui.beeps, 0);
}

TEST(goTo, InComparisonModeMovesTheSharedOffsetWithinTheFirstFile)
{
    Window w;
    w.open(0, 0x400);
    w.open(1, 0x1000);
    w.ui.clearDrawing();
    EXPECT_EQ(w.v.goTo("0x3FF"), std::nullopt);
    EXPECT_EQ(w.v.state().slot[0].offset, 0x3FF);
    // With both slots open the shared offset is kept in slot 0. Slot 1's own offset stays 0
    // although its panel is drawn from 0x3FF too.
    EXPECT_EQ(w.v.state().slot[1].offset, 0);
    EXPECT_EQ(w.shown(0), " 00003FF:");
    EXPECT_EQ(w.shown(1), " 00003FF:");
    // The second file is longer, but the first one bounds the shared offset.
    EXPECT_TRUE(w.v.goTo("400").has_value());
    EXPECT_EQ(w.v.state().slot[0].offset, 0x3FF);
}

} // namespace

TEST(MatchPageStart, TheMatchRowIsThirdAndThePageStartsOnARow)
{
    // The start is the match's row less two rows of 16, but not below 0: 0x1234 lies in row
    // 0x1230, and 0x1230 - 0x20 = 0x1210. At 0x2F the row is 0x20, which gives 0; 0x30 is the
    // first offset that moves the page.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {0x1F, 0}, {0x2F, 0}, {0x30, 0x10}, {0x1234, 0x1210}, {0x2FFC, 0x2FD0}, {0x100000000, 0xFFFFFFE0},
    };
    for (const auto& [at, start] : cases)
        EXPECT_EQ(viewer::Viewer::matchPageStart(at), start) << std::hex << at;
}
