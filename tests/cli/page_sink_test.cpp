// The printer's piece indices: the vector version (where built) against the
// plain loop, and both against what each cell must show.
#include "cli/PageSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(PieceIndices, EachCellTakesItsPairItsByteOrNothing)
{
    std::mt19937 rng(16);
    static const int kBytes[] = {0x20, 0x41, 0x82, 0x9F, 0xA0, 0xB1, 0xE0, 0xFC, 0x40, 0x80, 0x00};
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> v(17);
        for (auto& b : v)
            b = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : kBytes[rng() % std::size(kBytes)]);
        dump::RowLayout row;
        dump::layoutRow(v.data(), 0, 17, row);
        ASSERT_TRUE(row.full());
        std::uint16_t loop[16];
        std::uint16_t used[16];
        cli::detail::pieceIndicesByLoop(row, loop);
        cli::detail::pieceIndices(row, used);
        for (int k = 0; k < 16; ++k) {
            std::uint16_t want = static_cast<std::uint16_t>(row.text[k]); // the byte alone: second byte 0
            if ((row.trails >> k) & 1u)
                want = 0x0100;
            else if ((row.pairs >> k) & 1u)
                want = static_cast<std::uint16_t>(row.text[k] | row.text[k + 1] << 8);
            ASSERT_EQ(loop[k], want) << "round " << round << " cell " << k;
            ASSERT_EQ(used[k], want) << "round " << round << " cell " << k;
        }
    }
}

} // namespace
