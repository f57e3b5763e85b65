// The table decoder must give exactly what the project's CP932 converter
// gives, byte for byte, or printed pages would differ from the clipboard's.
#include "cli/Utf8Table.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::string tableDecode(const std::string& cp932)
{
    std::string out(cp932.size() * cli::Utf8Table::kMaxGrowth, '\0');
    char* end = cli::Utf8Table::instance().decode(reinterpret_cast<const std::uint8_t*>(cp932.data()), cp932.size(),
                                                  out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

TEST(Utf8Table, EveryByteAloneAsTheConverter)
{
    for (int b = 0; b < 256; ++b) {
        const std::string in(1, static_cast<char>(b));
        EXPECT_EQ(tableDecode(in), platform::cp932ToUtf8(in)) << "byte " << b;
    }
}

TEST(Utf8Table, EveryPairAsTheConverter)
{
    // Each pair is framed by ASCII so a refused pair's regrouping shows.
    for (int a = 0x80; a < 256; ++a) {
        std::string in;
        for (int b = 0; b < 256; ++b) {
            in += 'x';
            in += static_cast<char>(a);
            in += static_cast<char>(b);
        }
        in += 'x';
        EXPECT_EQ(tableDecode(in), platform::cp932ToUtf8(in)) << "first byte " << a;
    }
}

TEST(Utf8Table, KnownCharacters)
{
    EXPECT_EQ(tableDecode("\x82\xA0\xB1\x5C\x7E"), "あｱ\\~");
    EXPECT_EQ(tableDecode("\x81\x5F"), "＼");
    EXPECT_EQ(tableDecode("\x82"), "\xEF\xBF\xBD") << "a lead byte at the end";
}

TEST(Utf8Table, RandomStreamsAsTheConverter)
{
    std::mt19937 rng(932);
    for (const std::size_t length : {1u, 2u, 3u, 17u, 100u, 4096u}) {
        for (int round = 0; round < 50; ++round) {
            std::string in;
            for (std::size_t i = 0; i < length; ++i)
                in.push_back(static_cast<char>(rng() & 0xFF));
            ASSERT_EQ(tableDecode(in), platform::cp932ToUtf8(in)) << "length " << length << " round " << round;
        }
    }
}

TEST(Utf8Table, UnitsAgreeWithWholeDecoding)
{
    const cli::Utf8Table& t = cli::Utf8Table::instance();
    for (int a = 0; a < 256; ++a) {
        const auto& one = t.single(static_cast<std::uint8_t>(a));
        if (one.length != 0) {
            EXPECT_EQ(std::string(one.bytes, one.length), platform::cp932ToUtf8(std::string(1, static_cast<char>(a))));
        }
        for (int b = 0; b < 256; ++b) {
            const auto& two = t.pair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
            if (two.length == 0)
                continue;
            const std::string in{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(std::string(two.bytes, two.length), platform::cp932ToUtf8(in)) << a << " " << b;
            ASSERT_EQ(one.length, 0) << "a byte that is a character alone starts no pair";
        }
    }
}

} // namespace

namespace {

std::string pieceText(const cli::Utf8Table::Piece& p)
{
    return std::string(p.bytes, p.length);
}

bool contextual(const cli::Utf8Table::Piece& p) { return p.length == cli::Utf8Table::kContextual; }

/// The converter's text for f followed by a line feed, for every byte f.
std::vector<std::string> convertedFollowers()
{
    std::vector<std::string> v;
    for (int f = 0; f < 256; ++f)
        v.push_back(platform::cp932ToUtf8(std::string{static_cast<char>(f), '\n'}));
    return v;
}

} // namespace

// A piece that is not contextual is what the converter makes of its bytes
// whatever follows them, and the converter then goes on with the next byte
// afresh. Each case ends in a line feed, which no byte pairs with, so a whole
// row of cases is converted at once.
TEST(Utf8Table, PiecesAreTheConverterWhateverFollows)
{
    const cli::Utf8Table& t = cli::Utf8Table::instance();
    const std::vector<std::string> after = convertedFollowers();
    for (int a = 0; a < 256; ++a) {
        const auto first = static_cast<std::uint8_t>(a);
        std::string in;
        std::string want;
        for (int b = -1; b < 256; b = b < 0 ? cli::Utf8Table::kLowestSecond : b + 1) {
            // b == -1: the byte alone; otherwise the pair a, b (b a possible
            // trail byte: the table holds no other pairs).
            const cli::Utf8Table::Piece& p =
                b < 0 ? t.alone(first) : t.together(first, static_cast<std::uint8_t>(b));
            if (contextual(p)) {
                ASSERT_TRUE(b < 0 || t.pair(first, static_cast<std::uint8_t>(b)).length == 0)
                    << "a character is never contextual: " << a << " " << b;
                continue;
            }
            ASSERT_GT(p.length, 0) << a << " " << b;
            ASSERT_LT(17 * cli::Utf8Table::kMaxGrowth, cli::Utf8Table::kContextual) << "a contextual piece shows";
            ASSERT_LE(p.length, sizeof p.bytes) << a << " " << b;
            for (int f = 0; f < 256; f += 5) {
                in += static_cast<char>(a);
                if (b >= 0)
                    in += static_cast<char>(b);
                in += static_cast<char>(f);
                in += '\n';
                want += pieceText(p);
                want += after[static_cast<std::size_t>(f)];
            }
        }
        ASSERT_EQ(platform::cp932ToUtf8(in), want) << "first byte " << a;
    }
}

TEST(Utf8Table, AContextualPieceIsARefusedByteThatStartsPairs)
{
    const cli::Utf8Table& t = cli::Utf8Table::instance();
    // $85 $82: no character; $82 alone is none either but starts "あ" with $A0.
    EXPECT_TRUE(contextual(t.together(0x85, 0x82)));
    EXPECT_TRUE(contextual(t.alone(0x82)));
    EXPECT_FALSE(contextual(t.alone(0xA0))) << "refused, but no pair starts with it";
    EXPECT_EQ(pieceText(t.alone(0xA0)), "\xEF\xBF\xBD");
    EXPECT_EQ(pieceText(t.together(0x82, 0xA0)), "あ");
    EXPECT_EQ(pieceText(t.together(0x85, 0x40)), "\xEF\xBF\xBD@") << "refused pair, then its second byte";
    EXPECT_EQ(pieceText(t.together(0x85, 0xB1)), "\xEF\xBF\xBDｱ");
    EXPECT_EQ(pieceText(t.together(0x85, 0xA0)), "\xEF\xBF\xBD\xEF\xBF\xBD") << "six bytes, the longest";
    EXPECT_EQ(t.pieces()[cli::Utf8Table::kNothing].length, 0) << "a trail cell's piece";
    EXPECT_FALSE(contextual(t.pieces()[cli::Utf8Table::kNothing]));
}

TEST(Utf8Table, ShortDecodingAsTheWholeDecoder)
{
    // Every length a text column can have, from bytes that pair, refuse and
    // regroup; decodeShort may read in[n] and write eight bytes past its end.
    static const int kBytes[] = {0x85, 0x82, 0xA0, 0x40, 0x81, 0x9F, 0xE0, 0xEB, 0xFC, 0xFD,
                                 0xA1, 0xB1, 0x2E, 0x41, 0x5C, 0x7E, 0x80, 0x88, 0xEF, 0x00};
    const cli::Utf8Table& t = cli::Utf8Table::instance();
    std::mt19937 rng(17);
    for (int round = 0; round < 20000; ++round) {
        const int n = static_cast<int>(rng() % 18);
        std::uint8_t in[32] = {};
        for (int j = 0; j < 18; ++j)
            in[j] = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : kBytes[rng() % std::size(kBytes)]);
        const std::string whole = tableDecode(std::string(reinterpret_cast<const char*>(in), static_cast<std::size_t>(n)));
        char out[17 * cli::Utf8Table::kMaxGrowth + 8];
        const char* end = t.decodeShort(in, n, out);
        ASSERT_EQ(std::string(out, static_cast<std::size_t>(end - out)), whole) << "round " << round << " length " << n;
    }
}

TEST(Utf8Table, PieceIndicesTakeThePairTheByteInItsSlotOrNothing)
{
    // Masks of pair starts as a row layout or decodeShort makes them: never
    // two adjacent bits (a pair's second byte starts nothing).
    std::mt19937 rng(16);
    for (int round = 0; round < 5000; ++round) {
        std::uint8_t in[17];
        for (auto& b : in)
            b = static_cast<std::uint8_t>(rng());
        std::uint32_t firsts = 0;
        for (int j = 0; j < 16; ++j)
            if (rng() % 3 == 0 && !(j > 0 && ((firsts >> (j - 1)) & 1u)))
                firsts |= 1u << j;
        for (const std::uint8_t slot : {cli::Utf8Table::kAloneSlot, cli::Utf8Table::kStepSlot}) {
            std::uint16_t loop[16];
            std::uint16_t used[16];
            cli::Utf8Table::pieceIndicesByLoop(in, firsts, slot, loop);
            cli::Utf8Table::pieceIndices(in, firsts, slot, used);
            for (int j = 0; j < 16; ++j) {
                // The documented layout: first byte low, second byte (or slot) high.
                std::uint16_t want = static_cast<std::uint16_t>(in[j] | slot << 8);
                if (j > 0 && ((firsts >> (j - 1)) & 1u))
                    want = 0x0100;
                else if ((firsts >> j) & 1u)
                    want = static_cast<std::uint16_t>(in[j] | in[j + 1] << 8);
                ASSERT_EQ(loop[j], want) << "round " << round << " byte " << j;
                ASSERT_EQ(used[j], want) << "round " << round << " byte " << j;
            }
        }
    }
}

TEST(Utf8Table, StepsAreTheCharacterOrTheReplacement)
{
    const cli::Utf8Table& t = cli::Utf8Table::instance();
    for (int b = 0; b < 256; ++b) {
        const auto& step = t.pieces()[cli::Utf8Table::stepIndex(static_cast<std::uint8_t>(b))];
        const auto& one = t.single(static_cast<std::uint8_t>(b));
        EXPECT_EQ(pieceText(step), one.length != 0 ? std::string(one.bytes, one.length) : "\xEF\xBF\xBD") << b;
        EXPECT_FALSE(contextual(step)) << b;
    }
}
