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
