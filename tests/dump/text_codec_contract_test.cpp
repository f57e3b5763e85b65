// What every text codec promises the page walk, the formatter, the clipboard
// and the panel canvas, run against each codec (today both paths of the
// Shift_JIS codec). A new codec adds itself to Codecs.
#include "platform/Cp932.h"
#include "dump/ShiftJisCodec.h"
#include "dump/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

template <class Codec>
class TextCodecContract : public ::testing::Test {
protected:
    Codec codec;

    /// Pages of random bytes, half of them from a small set so that
    /// characters, dots and row edges meet in every way.
    std::vector<std::uint8_t> page(std::mt19937& rng, std::size_t n)
    {
        static const int kBytes[] = {0x00, 0x0A, 0x20, 0x2E, 0x41, 0x7F, 0x80, 0x81, 0x82, 0x85, 0x9F, 0xA0,
                                     0xA2, 0xB1, 0xDF, 0xE0, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF, 0xC3, 0xE3};
        std::vector<std::uint8_t> v(n);
        for (auto& b : v)
            b = static_cast<std::uint8_t>(rng() % 2 ? rng() : kBytes[rng() % std::size(kBytes)]);
        return v;
    }
};
using Codecs = ::testing::Types<dump::BasicShiftJisCodec<true>, dump::BasicShiftJisCodec<false>>;
TYPED_TEST_SUITE(TextCodecContract, Codecs);

std::string textOf(const dump::RowLayout& row)
{
    return std::string(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
}

int codePoints(const std::string& utf8)
{
    int n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The characters of a row's text column tile its cells: each starts where
// the one before ends, one of several bytes is marked in starts and follows
// exactly, and only a character started in the last cell runs past it.
TYPED_TEST(TextCodecContract, CharactersTileTheCellsAsTheLayoutMarksThem)
{
    std::mt19937 rng(1);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::uint8_t> data = this->page(rng, 1 + rng() % 300);
        const auto count = static_cast<std::int64_t>(data.size());
        for (std::int64_t i = 0; i < count; i += 16) {
            dump::RowLayout row;
            this->codec.layoutRow(data.data(), i, count, row);
            ASSERT_EQ(row.cells, static_cast<int>(std::min<std::int64_t>(16, count - i)));
            std::vector<dump::TextChar> chars;
            this->codec.characters(textOf(row), chars);
            std::uint32_t starts = 0;
            std::uint32_t follows = 0;
            int next = 0;
            int column = 0;
            for (const dump::TextChar& c : chars) {
                ASSERT_EQ(c.first, next) << "round " << round;
                ASSERT_EQ(c.column, column);
                ASSERT_TRUE(c.span == 1 || c.span == 2);
                ASSERT_LT(c.first, row.cells) << "every character starts in a cell";
                if (c.length > 1) {
                    starts |= 1u << c.first;
                    for (int k = 1; k < c.length && c.first + k < row.cells; ++k)
                        follows |= 1u << (c.first + k);
                }
                next += c.length;
                column += c.span;
            }
            ASSERT_EQ(next, row.textLength);
            ASSERT_EQ(row.starts, starts) << "round " << round << " row at " << i;
            ASSERT_EQ(row.follows, follows) << "round " << round << " row at " << i;
            ASSERT_TRUE(row.textLength == row.cells || (row.full() && (row.starts >> 15) & 1u));
        }
    }
}

// A row is laid out from its own bytes and those after it, never from the
// rows before.
TYPED_TEST(TextCodecContract, RowsDoNotDependOnTheRowsBefore)
{
    std::mt19937 rng(2);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::uint8_t> data = this->page(rng, 17 + rng() % 100);
        const auto count = static_cast<std::int64_t>(data.size());
        dump::RowLayout inPage;
        dump::RowLayout alone;
        this->codec.layoutRow(data.data(), 16, count, inPage);
        this->codec.layoutRow(data.data() + 16, 0, count - 16, alone);
        ASSERT_EQ(textOf(inPage), textOf(alone));
        ASSERT_EQ(inPage.starts, alone.starts);
    }
}

// The fast UTF-8 of a row is its characters' Unicode one after another, and
// each character's Unicode is one code point (U+FFFD when it has none).
TYPED_TEST(TextCodecContract, RowUtf8IsEachCharacterOnItsOwn)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::uint8_t> data = this->page(rng, 1 + rng() % 40);
        const auto count = static_cast<std::int64_t>(data.size());
        dump::RowLayout row;
        this->codec.layoutRow(data.data(), 0, count, row);
        const std::string text = textOf(row);
        std::vector<dump::TextChar> chars;
        this->codec.characters(text, chars);
        std::string want;
        for (const dump::TextChar& c : chars) {
            const std::string one = this->codec.unicode(text.substr(static_cast<std::size_t>(c.first),
                                                                    static_cast<std::size_t>(c.length)));
            ASSERT_EQ(codePoints(one), 1);
            ASSERT_TRUE(platform::isValidUtf8(one));
            want += one;
        }
        char out[dump::TextCodec::kMaxRowUtf8 + dump::TextCodec::kUtf8Slack];
        const char* end = this->codec.rowUtf8(row, out);
        ASSERT_EQ(std::string(static_cast<const char*>(out), end), want) << "round " << round;
        ASSERT_EQ(this->codec.toUtf8(text), want);
    }
}

TYPED_TEST(TextCodecContract, AsciiTextIsItselfOneCellACharacter)
{
    const std::string text = " ADDRESS: +0 0123456789ABCDEF .";
    std::vector<dump::TextChar> chars;
    this->codec.characters(text, chars);
    ASSERT_EQ(chars.size(), text.size());
    for (std::size_t k = 0; k < chars.size(); ++k)
        EXPECT_EQ(chars[k].span, 1);
    EXPECT_EQ(this->codec.toUtf8(text), text);
    EXPECT_EQ(this->codec.unicode("\xFF\xFF\xFF"), std::string(dump::TextCodec::kReplacement))
        << "bytes that are no character";
}

} // namespace
