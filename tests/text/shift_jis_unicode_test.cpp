// The Shift_JIS codec's Unicode must be what the system's CP932 converter
// makes of each character taken alone, byte for byte, or printed pages
// would differ from the clipboard's.
#include "Cp932Reference.h"
#include "text/ShiftJisCodec.h"
#include "text/ShiftJisUnicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using text::ShiftJisUnicode;
using testing_support::oneCharacterUtf8;

namespace {

// Built from the length, not up to a terminator, so the piece for byte 0x00 is not mistaken for an
// empty one.
std::string pieceText(const ShiftJisUnicode::Piece& p) { return std::string(p.bytes, p.length); }

TEST(ShiftJisUnicode, EveryByteAloneAsTheConverter)
{
    const ShiftJisUnicode& t = ShiftJisUnicode::instance();
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(pieceText(t.alone(static_cast<std::uint8_t>(b))), oneCharacterUtf8(std::string(1, static_cast<char>(b))))
            << "byte " << b;
}

TEST(ShiftJisUnicode, EveryPairAsTheConverter)
{
    const ShiftJisUnicode& t = ShiftJisUnicode::instance();
    for (int a = 0; a < 256; ++a) {
        // First bytes run over all 256 values, lead bytes or not, so the table must agree with the
        // converter for pairs that form no character too. Second bytes start at kLowestSecond, the
        // lowest this test looks up.
        for (int b = ShiftJisUnicode::kLowestSecond; b < 256; ++b) {
            const std::string in{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(pieceText(t.together(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b))),
                      oneCharacterUtf8(in))
                << a << " " << b;
        }
    }
}

TEST(ShiftJisUnicode, KnownCharacters)
{
    const text::ShiftJisCodec& c = text::shiftJis();
    EXPECT_EQ(c.toUtf8("\x82\xA0\xB1\x5C\x7E"), "あｱ\\~");
    EXPECT_EQ(c.toUtf8("\x81\x5F"), "＼");
    EXPECT_EQ(c.toUtf8("\x82"), "\xEF\xBF\xBD") << "a lead byte at the end";
    EXPECT_EQ(c.toUtf8("\xA0"), "\xEF\xBF\xBD") << "a print byte without a character";
    // 85 FA has the shape of a pair but no character, and gives one U+FFFD for both bytes. Were
    // only 85 consumed, FA would pair with 82 and the あ after it would be lost.
    EXPECT_EQ(c.toUtf8(" \x85\xFA\x82\xA0"), " \xEF\xBF\xBDあ") << "an unmapped pair takes nothing after it";
    // A pair's second byte still has a place in the row; its empty piece adds nothing to the text
    // already given by the first.
    EXPECT_EQ(pieceText(ShiftJisUnicode::instance().pieces()[ShiftJisUnicode::kNothing]), "")
        << "a second byte's piece";
}

TEST(ShiftJisUnicode, RandomTextsCharacterByCharacterAsTheConverter)
{
    // The fixed seed makes the same texts on each run, so a failing length and round can be
    // reproduced.
    std::mt19937 rng(932);
    for (const std::size_t length : {1u, 2u, 3u, 17u, 100u, 4096u}) {
        for (int round = 0; round < 50; ++round) {
            std::string in;
            for (std::size_t i = 0; i < length; ++i)
                in.push_back(static_cast<char>(rng() & 0xFF));
            ASSERT_EQ(text::shiftJis().toUtf8(in), testing_support::characterwiseUtf8(in))
                << "length " << length << " round " << round;
        }
    }
}

TEST(ShiftJisUnicode, PieceIndicesTakeThePairTheByteAloneOrNothing)
{
    // Masks of pair starts as a row layout makes them: never two adjacent
    // bits (a pair's second byte starts nothing).
    std::mt19937 rng(16);
    for (int round = 0; round < 5000; ++round) {
        // One byte more than the 16 indexed, because a pair that starts at byte 15 takes its
        // second byte from in[16].
        std::uint8_t in[17];
        for (auto& b : in)
            b = static_cast<std::uint8_t>(rng());
        // The bits are drawn without looking at the bytes, so a marked pair need not be valid
        // CP932: the indices are to follow the mask alone. A bit is set only when the one below it
        // is clear.
        std::uint32_t firsts = 0;
        for (int j = 0; j < 16; ++j)
            if (rng() % 3 == 0 && !(j > 0 && ((firsts >> (j - 1)) & 1u)))
                firsts |= 1u << j;
        std::uint16_t loop[16];
        ShiftJisUnicode::pieceIndicesByLoop(in, firsts, loop);
#if defined(__SSE2__)
        std::uint16_t vector[16];
        ShiftJisUnicode::pieceIndicesByVector(in, firsts, vector);
#endif
        for (int j = 0; j < 16; ++j) {
            // The documented layout: first byte low, second byte (or the
            // alone slot) high.
            std::uint16_t want = static_cast<std::uint16_t>(in[j] | ShiftJisUnicode::kAloneSlot << 8);
            // For bytes 82 A0 with the bit of 82 set, the first index is 0xA082 and the second
            // 0x0100, whatever the second byte holds. Without the bit, each byte keeps its own
            // value low and the alone slot high.
            if (j > 0 && ((firsts >> (j - 1)) & 1u))
                want = 0x0100;
            else if ((firsts >> j) & 1u)
                want = static_cast<std::uint16_t>(in[j] | in[j + 1] << 8);
            ASSERT_EQ(loop[j], want) << "round " << round << " byte " << j;
#if defined(__SSE2__)
            // The vector version is held to the same expected value as the loop, so the two cannot
            // drift apart where SSE2 is available.
            ASSERT_EQ(vector[j], want) << "round " << round << " byte " << j;
#endif
        }
    }
}

} // namespace
