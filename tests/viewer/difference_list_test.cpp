// The difference list's rows: runs of the plain comparison, hunks read from
// the alignment table, published as they come, and the bound past which only
// a count is kept.
#include "compare/Aligner.h"
#include "viewer/AlignmentTable.h"
#include "viewer/DifferenceList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

using compare::Hunk;
using compare::HunkKind;
using viewer::DifferenceList;

namespace {

// Builds the leading bytes of a difference, climbing by one from first and second. All 8 places
// are filled whatever the counts say, so the counts alone tell how many bytes each file has there;
// 0 means that side has none.
compare::RunHead head(std::uint8_t first, int count1, std::uint8_t second, int count2)
{
    compare::RunHead h;
    h.count[0] = count1;
    h.count[1] = count2;
    for (int i = 0; i < 8; ++i) {
        h.bytes[0][i] = static_cast<std::uint8_t>(first + i);
        h.bytes[1][i] = static_cast<std::uint8_t>(second + i);
    }
    return h;
}

} // namespace

TEST(DifferenceList, RunsArePublishedAsTheyCome)
{
    DifferenceList list;
    // The shift is added to a run's offset to get file 2's: 0x400 + 3 = 0x403 below.
    list.showRuns(+3);
    EXPECT_FALSE(list.aligned());
    list.addRun({0x10, 2}, head(0x41, 2, 0x61, 2));
    // The run is 9 bytes long but its head holds at most 8, so length and count differ.
    list.addRun({0x400, 9}, head(0x30, 8, 0x31, 0)); // the longer file's tail
    EXPECT_EQ(list.rows(), 0u) << "nothing shown before it is published";
    EXPECT_EQ(list.pending(), 2u);
    list.publish();
    ASSERT_EQ(list.rows(), 2u);
    EXPECT_EQ(list.pending(), 0u);
    const Hunk r = list.row(1);
    EXPECT_EQ(r.at[0], 0x400);
    EXPECT_EQ(r.at[1], 0x403) << "file 2's offset under the shift";
    EXPECT_EQ(r.length, 9);
    EXPECT_EQ(r.head.count[0], 8);
    EXPECT_EQ(r.head.count[1], 0);
    EXPECT_EQ(r.head.bytes[0][7], 0x37);
    EXPECT_EQ(list.row(0).head.bytes[1][1], 0x62);
    EXPECT_THROW(list.row(2), std::out_of_range);
    EXPECT_EQ(list.found(), 2);
    EXPECT_EQ(list.more(), 0);
}

TEST(DifferenceList, PastTheBoundOnlyCounts)
{
    DifferenceList list(1000);
    list.showRuns();
    // Runs sit 10 bytes apart, so the row kept last, 999, must be at 9990. The other 500 are
    // counted only.
    for (int i = 0; i < 1500; ++i)
        list.addRun({i * 10, 1}, {});
    EXPECT_EQ(list.pending(), 1000u);
    list.publish();
    EXPECT_EQ(list.rows(), 1000u);
    EXPECT_EQ(list.row(999).at[0], 9990) << "the first rows found are kept";
    EXPECT_EQ(list.found(), 1500);
    EXPECT_EQ(list.more(), 500);
    // The published rows already fill the bound, so a further run raises the count without
    // becoming pending.
    list.addRun({99999, 1}, {});
    EXPECT_EQ(list.pending(), 0u);
    EXPECT_EQ(list.more(), 501);

    // Starting a new list drops the rows and the count of the old one.
    list.showRuns();
    EXPECT_EQ(list.rows(), 0u);
    EXPECT_EQ(list.more(), 0);
    EXPECT_EQ(DifferenceList().bound(), 1'000'000u);
}

TEST(DifferenceList, HunksAreReadFromTheTableAsItGrows)
{
    viewer::AlignmentTable table(1000, 1003);
    DifferenceList list(2);
    // The list reads the table itself: hunks appended after this call turn up as pending without
    // being handed over. The table therefore has to outlive the list's use of it.
    list.showTable(table);
    EXPECT_TRUE(list.aligned());
    EXPECT_EQ(list.pending(), 0u);
    table.append(Hunk{HunkKind::Changed, {10, 10}, 1, head(0x41, 1, 0x42, 1)});
    table.append(Hunk{HunkKind::Inserted, {20, 20}, 5, head(0, 0, 0xE0, 5)});
    EXPECT_EQ(list.pending(), 2u);
    list.publish();
    EXPECT_EQ(list.row(0).kind, HunkKind::Changed);
    EXPECT_EQ(list.row(1).kind, HunkKind::Inserted);
    EXPECT_EQ(list.row(1).at[1], 20);
    EXPECT_EQ(list.row(1).head.count[1], 5);
    EXPECT_EQ(list.row(1).head.bytes[1][4], 0xE4);
    // File 2's offset is 35 because the 5 bytes inserted earlier moved it ahead of file 1's 30.
    table.append(Hunk{HunkKind::Deleted, {30, 35}, 2, head(0x50, 2, 0, 0)});
    EXPECT_EQ(list.pending(), 0u) << "the bound of 2 is reached";
    EXPECT_EQ(list.found(), 3);
    EXPECT_EQ(list.more(), 1);
    list.addRun({0, 1}, {}); // runs do not mix into an aligned list
    EXPECT_EQ(list.found(), 3);
}
