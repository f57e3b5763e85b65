/*
 * Checks the platform helpers for hexadecimal text and its parsing, overflow-checked arithmetic,
 * CP932 conversion, path display and the banner date, mostly as fixed inputs against literal
 * results. The tests are independent of each other, but the date test changes LC_ALL for the whole
 * process and has to put it back before it ends.
 */
#include "platform/Arith.h"
#include "platform/Cp932.h"
#include "platform/DateText.h"
#include "platform/Errors.h"
#include "platform/HexText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace platform;

TEST(HexText, PadsToMinimumAndKeepsAllDigits)
{
    struct Case {
        std::uint64_t v;
        int digits;
        const char* want;
    };
    const Case cases[] = {
        {0, 7, "0000000"},       {0x120, 7, "0000120"},     {0xFFFFFFF, 7, "FFFFFFF"},
        {0x10000000, 7, "10000000"}, {0x11170, 1, "11170"}, {0, 1, "0"},
        {0x140000010, 7, "140000010"}, {0xab, 2, "AB"},
    };
    // The digit count is a minimum, not a width: 0x10000000 with 7 still gives its eight digits,
    // while 0x120 is padded to 0000120.
    for (const auto& c : cases)
        EXPECT_EQ(hexText(c.v, c.digits), c.want);
    EXPECT_STREQ(byteHex(0x0A), "0A");
    EXPECT_STREQ(byteHex(0xFF), "FF");
    EXPECT_EQ(decimalText(70000), "70000");
}

// The writers the difference lists and --json put straight into a buffer.
TEST(HexText, WritersForBuffers)
{
    char buf[32];
    EXPECT_EQ(std::string(buf, writeHex(buf, 0, 7)), "0000000");
    EXPECT_EQ(std::string(buf, writeHex(buf, 0xABCDEF, 1)), "ABCDEF");
    // Five digits, an odd count: no zero may be added to fill up the last byte's pair.
    EXPECT_EQ(std::string(buf, writeHex(buf, 0xABCDE, 1)), "ABCDE");
    EXPECT_EQ(std::string(buf, writeHex(buf, ~std::uint64_t{0}, 7)), "FFFFFFFFFFFFFFFF");
    // The minimum may exceed the 16 digits a 64-bit value can have; the rest is zeros, here
    // sixteen before 1F.
    EXPECT_EQ(std::string(buf, writeHex(buf, 0x1F, 18)), "00000000000000001F");
    const std::uint8_t bytes[] = {0xDE, 0xAD, 0x00, 0x0F};
    EXPECT_EQ(std::string(buf, writeHexBytes(buf, bytes, 4)), "DEAD000F");
    // The writer returns the end of what it wrote, so zero bytes give back buf itself.
    EXPECT_EQ(writeHexBytes(buf, bytes, 0), buf);
}

TEST(HexText, ReadsNumbersAsPeopleTypeThem)
{
    struct Case {
        const char* text;
        bool valid;
        bool huge;
        std::int64_t value; ///< when valid and not huge
    };
    const Case cases[] = {
        {"1a00", true, false, 0x1A00},
        {"$1A00", true, false, 0x1A00},
        {"0x1A00", true, false, 0x1A00},
        {"0X1a00", true, false, 0x1A00},
        {"7FFFFFFFFFFFFFFF", true, false, 0x7FFFFFFFFFFFFFFF},
        {"00000000000000000001", true, false, 1}, // leading zeros are no size
        // Past what an offset holds: still a number, flagged.
        {"8000000000000000", true, true, 0},
        {"FFFFFFFFFFFFFFFFFF", true, true, 0},
        {"", false, false, 0},
        {"$", false, false, 0},
        {"0x", false, false, 0},
        {"$0x10", false, false, 0},
        {"12G", false, false, 0},
        {"+10", false, false, 0},
        {" 10", false, false, 0},
    };
    for (const Case& c : cases) {
        // One prefix at most and no sign or blank is accepted here, though OffsetInput::parse
        // takes signs and surrounding blanks. The largest value not flagged huge is
        // 7FFFFFFFFFFFFFFF; one more is valid but huge.
        const HexNumber n = readHexNumber(c.text);
        EXPECT_EQ(n.valid, c.valid) << "'" << c.text << "'";
        EXPECT_EQ(n.huge, c.huge) << "'" << c.text << "'";
        // The value is compared only where it has a meaning; the zeros in the other rows are
        // fillers.
        if (c.valid && !c.huge) {
            EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(Arith, ThrowsInsteadOfWrapping)
{
    const auto max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(checkedAdd(1, 2), 3);
    EXPECT_THROW(checkedAdd(max, 1), OverflowError);
    EXPECT_THROW(checkedSub(std::numeric_limits<std::int64_t>::min(), 1), OverflowError);
    EXPECT_THROW(checkedMul(max / 2, 3), OverflowError);
    EXPECT_EQ(checkedInt(5), 5);
    // 2 to the 40th fits the 64-bit argument but not an int, so narrowing has to throw.
    EXPECT_THROW(checkedInt(std::int64_t{1} << 40), OverflowError);
}

TEST(Cp932, DecodesWithTheWindowsMapping)
{
    // $5C is the yen sign in strict Shift_JIS but a backslash in CP932.
    EXPECT_EQ(cp932ToUtf8("\x82\xA0\x5C\x7E\xB1"), "あ\\~ｱ");
    // The literals are split because a hex escape runs on through following hex digits: "\xFFb"
    // would be read as one escape.
    EXPECT_EQ(cp932ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b") << "invalid bytes become U+FFFD";
    EXPECT_EQ(cp932ToUtf8("x\x82"), "x\xEF\xBF\xBD") << "a lead byte cut off at the end";
    // The second bytes here, 6F, 43 and 67, are also the ASCII letters o, C and g, so CP932 text
    // cannot be handled as ASCII byte by byte.
    EXPECT_EQ(utf8ToCp932("バイト"), "\x83\x6F\x83\x43\x83\x67");
    // One question mark stands for the whole character, not for each of its four UTF-8 bytes.
    EXPECT_EQ(utf8ToCp932("a😀b"), "a?b");
}

TEST(Cp932, UpperCaseTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(upperAscii("d:\\data\\sample.bin"), "D:\\DATA\\SAMPLE.BIN");
    EXPECT_EQ(upperAscii("Größe ä.bin"), "GRößE ä.BIN") << "ö, ß and ä keep their case";
    EXPECT_EQ(upperAscii("ｱa データz"), "ｱA データZ");
}

TEST(Cp932, PathsShowEveryCharacter)
{
    EXPECT_EQ(pathDisplayText("/tmp/テスト.bin"), "/tmp/テスト.bin");
    EXPECT_EQ(pathDisplayText("/tmp/Größe ä.bin"), "/tmp/Größe ä.bin") << "outside code page 932, still whole";
    // 0x83 cannot begin a UTF-8 character, so this path is not valid UTF-8 and has to be read as
    // CP932 instead.
    EXPECT_EQ(pathDisplayText("/tmp/\x83\x65\x83\x58\x83\x67.bin"), "/tmp/テスト.bin") << "Shift_JIS bytes";
    // $A0 and $FD decode to nothing in CP932: one mark each, the rest kept.
    EXPECT_EQ(pathDisplayText("a\xA0" "b\xFD\x83\x65"), "a\uFFFDb\uFFFDテ");
    // An overlong form of U+0000; the next case is a three-byte character cut after two.
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));
    EXPECT_FALSE(isValidUtf8("\xE3\x81"));
    EXPECT_TRUE(isValidUtf8("日本"));
}

TEST(DateText, BannerDateUsesTheLocalesWeekdayName)
{
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv runs, since changing the variable may invalidate the pointer from
    // getenv. Afterwards old only tells whether it was set.
    std::string saved = old ? old : "";
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    const std::string text = bannerDateText(Date{2004, 2, 16, 1});
    EXPECT_EQ(cp932ToUtf8(text), "2004年 2月 16日　月曜日");
    ::setenv("LC_ALL", "C", 1);
    // A second call under another locale must give the other name, so the first weekday name may
    // not be kept.
    EXPECT_EQ(cp932ToUtf8(bannerDateText(Date{2026, 12, 14, 1})), "2026年 12月 14日　Monday");
    // A variable that was unset is removed again, not left as an empty string.
    if (old)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}
