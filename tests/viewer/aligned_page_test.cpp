// The cells of aligned pages, worked out by hand on a small pair: file 1 is
// 64 bytes $40..$7F; file 2 has bytes 10 and 11 changed (11 back to what it
// was, an equal byte inside a change), 5 bytes inserted at 20 and file 1's
// bytes 40..42 deleted, so it is 66 bytes long.
#include "compare/Aligner.h"
#include "dump/CellMatch.h"
#include "viewer/AlignedPage.h"
#include "viewer/AlignmentTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using compare::Hunk;
using compare::HunkKind;
using dump::CellMatch;
using viewer::AlignmentTable;
using viewer::PageSpan;

namespace {

std::vector<std::uint8_t> fileOne()
{
    std::vector<std::uint8_t> a(64);
    for (int i = 0; i < 64; ++i)
        a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x40 + i);
    return a;
}

std::vector<std::uint8_t> fileTwo()
{
    const std::vector<std::uint8_t> a = fileOne();
    std::vector<std::uint8_t> b(a.begin(), a.begin() + 10);
    b.push_back(0xF0);
    b.push_back(a[11]);
    b.insert(b.end(), a.begin() + 12, a.begin() + 20);
    for (int i = 0; i < 5; ++i)
        b.push_back(static_cast<std::uint8_t>(0xE0 + i));
    b.insert(b.end(), a.begin() + 20, a.begin() + 40);
    b.insert(b.end(), a.begin() + 43, a.end());
    return b;
}

std::vector<Hunk> hunks()
{
    return {
        Hunk{HunkKind::Changed, {10, 10}, 2, {}},
        Hunk{HunkKind::Inserted, {20, 20}, 5, {}},
        Hunk{HunkKind::Deleted, {40, 45}, 3, {}},
    };
}

/// Cells written as one letter each: . equal, C changed, O only here,
/// ? unmatched, - not yet aligned; a space every 16 cells (a row).
std::string letters(const std::vector<CellMatch>& cells)
{
    std::string s;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0 && k % 16 == 0)
            s += ' ';
        switch (cells[k]) {
        case CellMatch::Equal: s += '.'; break;
        case CellMatch::Changed: s += 'C'; break;
        case CellMatch::OnlyHere: s += 'O'; break;
        case CellMatch::Unmatched: s += '?'; break;
        case CellMatch::NotYetAligned: s += '-'; break;
        }
    }
    return s;
}

struct Pages {
    std::int64_t upperStart, upperCount, lowerStart, lowerCount;
    bool withBytes;
    const char* upper;
    const char* lower;
    const char* what;
};

void check(const AlignmentTable& table, const Pages& c)
{
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> a = fileOne();
    const std::vector<std::uint8_t> b = fileTwo();
    ASSERT_EQ(b.size(), 66u);
    const PageSpan upper{c.upperStart, c.upperCount, c.withBytes ? a.data() + c.upperStart : nullptr};
    const PageSpan lower{c.lowerStart, c.lowerCount, c.withBytes ? b.data() + c.lowerStart : nullptr};
    const auto cells = viewer::alignedCells(table, upper, lower);
    EXPECT_EQ(letters(cells[0]), c.upper);
    EXPECT_EQ(letters(cells[1]), c.lower);
}

} // namespace

TEST(AlignedPage, CellsOfPagesThatSpanHunks)
{
    AlignmentTable table(64, 66);
    table.append(hunks());
    table.finish();
    const Pages cases[] = {
        {0, 32, 0, 32, true,
         // Byte 11 is equal inside the change; the upper page's bytes 20..31
         // face the lower's 25..36, displaced by the insertion, and are equal.
         "..........C..... ................", "..........C..... ....OOOOO.......",
         "both pages from the start, with their bytes"},
        {0, 32, 0, 32, false, "..........CC.... ................", "..........CC.... ....OOOOO.......",
         "without the bytes a change is all red"},
        {32, 32, 37, 29, true, "........OOO..... ................", "................ .............",
         "the next pages: the deleted bytes only above"},
        {12, 16, 12, 16, true, "................", "........OOOOO...", "pages that start after the change"},
        {0, 16, 12, 16, true, "..........CC....", "........OOOOO...",
         "the other page misses the change's facing bytes: red"},
    };
    for (const Pages& c : cases)
        check(table, c);
}

TEST(AlignedPage, PastTheFrontierNothingIsJudgedUntilTheJobComes)
{
    AlignmentTable table(64, 66);
    table.append(hunks()[0]); // the aligner has found the change only
    // Past the change (byte 12) the insertion at 20 is not known yet: a
    // guess under shift 0 would show red that the alignment does not have.
    const Pages cases[] = {
        {0, 32, 0, 32, true, "..........C.---- ----------------", "..........C.---- ----------------",
         "bytes given"},
        {0, 32, 0, 32, false, "..........CC---- ----------------", "..........CC---- ----------------",
         "no bytes"},
        {16, 16, 0, 8, true, "----------------", "........", "only the lower page is behind the frontier"},
    };
    for (const Pages& c : cases)
        check(table, c);

    table.settle(20); // read on to the insertion, which is still being looked into
    check(table, {0, 32, 0, 32, true, "..........C..... ....------------", "..........C..... ....------------",
                  "settled up to the insertion"});
    table.append(hunks()[1]); // now the insertion: shift +5 past byte 20
    check(table, {0, 32, 0, 32, true, "..........C..... ....------------", "..........C..... ....OOOOO-------",
                  "the insertion found; what follows is not settled yet"});
    table.settle(40);
    check(table, {32, 32, 37, 29, true, "........-------- ----------------", "........-------- -------------",
                  "settled up to 40 in file 1, 45 in file 2"});
    table.settle(30); // an older word changes nothing
    check(table, {32, 32, 37, 29, true, "........-------- ----------------", "........-------- -------------",
                  "settled stays where it was"});
}
