// CRC-32 against its published check value and known strings, in one piece
// and fed in pieces of every split.
#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Crc32, PublishedValuesWholeAndInPieces)
{
    struct Case {
        std::string text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u}, // the check value of the CRC catalogues
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
        {std::string(32, '\xFF'), 0xFF6CAB0Bu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(platform::Crc32::of(c.text.data(), c.text.size()), c.crc);
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            platform::Crc32 crc;
            crc.add(c.text.data(), cut);
            crc.add(c.text.data() + cut, c.text.size() - cut);
            EXPECT_EQ(crc.value(), c.crc) << "cut at " << cut;
        }
    }
}
