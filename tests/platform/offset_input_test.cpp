/*
 * Feeds typed go-to texts, each with a current offset and a file length, to OffsetInput::parse and
 * checks what comes back. An accepted row of the table must give its target and an empty error, a
 * refused row no target and the right kind of complaint. That kind is recognised from the error's
 * wording by reason(), which keeps full sentences out of the table. A second test pins the exact
 * sentences.
 */
#include "platform/OffsetInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::OffsetInput;

namespace {

enum class Why { None, NotANumber, PastEnd, BeforeStart };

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
    // An empty file counts as past the end: with length 0 even offset 0 is not below the length,
    // which is why the row {"0", 0, 0} expects PastEnd.
    if (message.find("at or past the end") != std::string::npos || message.find("is empty") != std::string::npos)
        return Why::PastEnd;
    if (message.find("before the start") != std::string::npos)
        return Why::BeforeStart;
    // Wording that matches nothing gives None, which no refused row expects, so a reworded message
    // fails the table.
    return Why::None;
}

constexpr std::int64_t k64K = 0x10000;
// 0x180000000 bytes. The shift is done in 64 bits because 6 << 30 does not fit a 32-bit int, and
// the size lets targets such as 0x140000010 expose a cut to 32 bits.
constexpr std::int64_t k6G = std::int64_t{6} << 30;

// Digits are hexadecimal after a sign too: "+10" from 0x100 is 0x110. The length itself is the
// first refused offset, so "+1" is accepted at 0xFFFE and refused at 0xFFFF. Numbers too big for
// 64 bits are still numbers, and a sum that would overflow, as "+7FFFFFFFFFFFFFFF" from 1, must be
// past the end, not wrapped to a negative offset.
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
        // Asks whether a target exists, not whether it is nonzero: "-$100" from 0x100 is accepted
        // with target 0.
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
    // The last offset is the length less one, 0x10000 - 1 = 0xFFFF, padded to seven digits.
    EXPECT_EQ(OffsetInput::parse("10000", 0, k64K).error,
              "That offset is at or past the end of the file; the last offset is $000FFFF.");
    EXPECT_EQ(OffsetInput::parse("-1", 0, k64K).error, "That move goes before the start of the file (offset 0).");
    // With length 0 there is no last offset to name, hence a sentence of its own.
    EXPECT_EQ(OffsetInput::parse("0", 0, 0).error, "The file is empty: there is no offset to go to.");
}

} // namespace
