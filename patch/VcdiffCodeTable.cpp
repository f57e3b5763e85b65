/*
 * Builds the table that turns an instruction byte into one or two instructions. An entry's
 * position is its meaning, so the loops must run in exactly this order.
 */
#include "patch/VcdiffCodeTable.h"

namespace patch {

VcdiffCodeTable::VcdiffCodeTable()
{
    int i = 0;
    entries_[i++] = {{Run, 0, 0}, {}};
    entries_[i++] = {{Add, 0, 0}, {}};
    for (int size = 1; size <= 17; ++size)
        entries_[i++] = {{Add, static_cast<std::uint8_t>(size), 0}, {}};
    // Starts at 19, after 1 + 1 + 17 entries; 16 sizes for each of 9 modes lead up to 163.
    for (int mode = 0; mode <= 8; ++mode) {
        entries_[i++] = {{Copy, 0, static_cast<std::uint8_t>(mode)}, {}};
        for (int size = 4; size <= 18; ++size)
            entries_[i++] = {{Copy, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(mode)}, {}};
    }
    // Entry 163 is an Add of 1 then a Copy of 4 in mode 0; these 72 pairs end at 234.
    for (int mode = 0; mode <= 5; ++mode)
        for (int add = 1; add <= 4; ++add)
            for (int copy = 4; copy <= 6; ++copy)
                entries_[i++] = {{Add, static_cast<std::uint8_t>(add), 0},
                                 {Copy, static_cast<std::uint8_t>(copy), static_cast<std::uint8_t>(mode)}};
    for (int mode = 6; mode <= 8; ++mode)
        for (int add = 1; add <= 4; ++add)
            entries_[i++] = {{Add, static_cast<std::uint8_t>(add), 0}, {Copy, 4, static_cast<std::uint8_t>(mode)}};
    // The last 9 entries, 247 to 255, fill the table.
    for (int mode = 0; mode <= 8; ++mode)
        entries_[i++] = {{Copy, 4, static_cast<std::uint8_t>(mode)}, {Add, 1, 0}};
}

const VcdiffCodeTable& VcdiffCodeTable::standard()
{
    static const VcdiffCodeTable table;
    return table;
}

} // namespace patch
