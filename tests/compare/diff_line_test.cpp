// The run and hunk lines as written into a caller's buffer: their text, and
// that the widest values stay within the room the header promises.
#include "compare/DiffLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

compare::RunHead head(const std::string& one, const std::string& two)
{
    compare::RunHead h;
    for (int f = 0; f < 2; ++f) {
        const std::string& side = f == 0 ? one : two;
        h.count[f] = static_cast<int>(side.size());
        std::memcpy(h.bytes[f], side.data(), side.size());
    }
    return h;
}

TEST(RunLine, AddressLengthAndBothSides)
{
    struct Case {
        std::int64_t start;
        std::int64_t length;
        compare::RunHead head;
        const char* line;
    };
    const Case cases[] = {
        {0x120, 3, head("ABC", "abc"), "0000120  3  41 42 43 | 61 62 63"},
        {0, 1, head(std::string(1, '\0'), "\xFF"), "0000000  1  00 | FF"},
        // Longer than the bytes shown.
        {0x10, 9, head("01234567", "ABCDEFGH"), "0000010  9  30 31 32 33 34 35 36 37 ... | 41 42 43 44 45 46 47 48 ..."},
        // One file ends inside the run, or before it.
        {0xFFE, 4, head("xy", "abcd"), "0000FFE  4  78 79 EOF | 61 62 63 64"},
        {0x1000, 2, head("", "ab"), "0001000  2  EOF | 61 62"},
        // Eight bytes, all shown; the widest 7-digit address and the next.
        {0xFFFFFFF, 8, head("ABCDEFGH", "abcdefgh"), "FFFFFFF  8  41 42 43 44 45 46 47 48 | 61 62 63 64 65 66 67 68"},
        {0x10000000, 2, head("AB", "ab"), "10000000  2  41 42 | 61 62"},
        // Addresses past 7 digits keep every digit.
        {0x123456789A, 1, head("A", "B"), "123456789A  1  41 | 42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare::runLine({c.start, c.length}, c.head), c.line);
        char buf[compare::kMaxRunLine];
        char* end = compare::writeRunLine(buf, {c.start, c.length}, c.head);
        EXPECT_EQ(std::string(buf, end), c.line);
    }
}

TEST(DiffLines, TheWidestLinesFitTheirRoom)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const compare::RunHead full = head("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE");
    // A guard byte after the room must stay untouched.
    std::vector<char> buf(compare::kMaxHunkLine + 1, '#');
    char* end = compare::writeRunLine(buf.data(), {kMax - 1, kMax}, full);
    EXPECT_LT(static_cast<std::size_t>(end - buf.data()), compare::kMaxRunLine);
    EXPECT_EQ(std::string(buf.data(), end),
              "7FFFFFFFFFFFFFFE  9223372036854775807  FF FF FF FF FF FF FF FF ... | EE EE EE EE EE EE EE EE ...");
    EXPECT_EQ(buf[compare::kMaxRunLine], '#');

    std::fill(buf.begin(), buf.end(), '#');
    const compare::Hunk hunk{compare::HunkKind::Inserted, {kMax, kMax}, kMax, full};
    end = compare::writeHunkLine(buf.data(), hunk);
    EXPECT_LT(static_cast<std::size_t>(end - buf.data()), compare::kMaxHunkLine);
    EXPECT_EQ(std::string(buf.data(), end),
              "inserted  7FFFFFFFFFFFFFFF  7FFFFFFFFFFFFFFF  9223372036854775807  - | EE EE EE EE EE EE EE EE ...");
    EXPECT_EQ(buf[compare::kMaxHunkLine], '#');
}

TEST(DiffLines, DigitWriters)
{
    char buf[32];
    EXPECT_EQ(std::string(buf, compare::writeDecimal(buf, 0)), "0");
    EXPECT_EQ(std::string(buf, compare::writeDecimal(buf, -42)), "-42");
    EXPECT_EQ(std::string(buf, compare::writeDecimal(buf, std::numeric_limits<std::int64_t>::min())),
              "-9223372036854775808");
}

} // namespace
