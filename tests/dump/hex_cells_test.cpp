// The hex cell writer and the row label against printf.
#include "dump/HexCells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

/// " XY" per byte, from printf.
std::string reference(const std::uint8_t* bytes, int n)
{
    std::string s;
    for (int k = 0; k < n; ++k) {
        // A space, two digits and the terminating NUL fill the four characters exactly.
        char cell[4];
        std::snprintf(cell, sizeof cell, " %02X", bytes[k]);
        s += cell;
    }
    return s;
}

TEST(HexCells, TableWritesEveryByteInEveryCell)
{
    for (int start = 0; start < 256; start += 16) {
        // Step 1 covers all 256 values over the sixteen starts. Steps 7 and 13 put values into
        // other cells, wrapping past 255: 240 + 13 * 15 = 435 becomes 179.
        for (int step : {1, 7, 13}) {
            std::uint8_t bytes[16];
            for (int k = 0; k < 16; ++k)
                bytes[k] = static_cast<std::uint8_t>(start + step * k);
            char table[64] = {};
            EXPECT_EQ(dump::hex::cellsByTable(table, bytes, 16), table + 48);
            EXPECT_EQ(std::string(table, 48), reference(bytes, 16)) << start << " " << step;
        }
    }
}

TEST(HexCells, FewerCellsByTable)
{
    const std::uint8_t bytes[5] = {0x00, 0x0A, 0x7F, 0x80, 0xFF};
    // n = 0 must write nothing and return out itself; n = 5 ends at out + 15.
    for (int n = 0; n <= 5; ++n) {
        char out[24] = {};
        EXPECT_EQ(dump::hex::cellsByTable(out, bytes, n), out + 3 * n);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(3 * n)), reference(bytes, n)) << n;
    }
}

} // namespace
