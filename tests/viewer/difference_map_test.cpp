// The difference map: buckets over the files' length, marks by kind with the
// strongest winning, rows of the strip, and clicks back to offsets; on a
// small pair, on one of 100 GiB, and on an empty one.
#include "compare/Aligner.h"
#include "viewer/DifferenceMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using compare::Hunk;
using compare::HunkKind;
using viewer::DifferenceMap;
using viewer::MapMark;

namespace {

constexpr std::int64_t GiB = std::int64_t{1} << 30;

/// The marked buckets as "bucket:mark" items, marks by their first letter.
std::string marked(const DifferenceMap& map)
{
    std::string s;
    for (int b = 0; b < map.buckets(); ++b) {
        const MapMark m = map.markOf(b);
        if (m == MapMark::None)
            continue;
        const char* names = "-DCdI"; // None, Differs, Changed, deleted, Inserted
        s += (s.empty() ? "" : " ") + std::to_string(b) + ":" + names[static_cast<int>(m)];
    }
    return s;
}

std::string strip(const std::vector<MapMark>& rows)
{
    std::string s;
    for (MapMark m : rows)
        s += "-DCdI"[static_cast<int>(m)];
    return s;
}

} // namespace

TEST(DifferenceMap, RunsMarkTheBucketsTheyCover)
{
    DifferenceMap map(1000, 10); // 100 bytes a bucket
    map.addRun(0, 1);
    map.addRun(250, 100); // 250..349: buckets 2 and 3
    map.addRun(399, 2);   // 399..400: buckets 3 and 4
    map.addRun(999, 1);
    map.addRun(5000, 3); // past the end: the last byte's bucket
    EXPECT_EQ(marked(map), "0:D 2:D 3:D 4:D 9:D");
    map.clear();
    EXPECT_EQ(marked(map), "");
    map.addRun(0, 1000);
    EXPECT_EQ(marked(map), "0:D 1:D 2:D 3:D 4:D 5:D 6:D 7:D 8:D 9:D");
}

TEST(DifferenceMap, HunksByKindTheStrongestWinning)
{
    DifferenceMap map(1000, 10);
    map.addHunk(Hunk{HunkKind::Changed, {120, 120}, 5, {}});
    map.addHunk(Hunk{HunkKind::Inserted, {150, 155}, 4000, {}}); // no bytes in file 1: its place alone
    map.addHunk(Hunk{HunkKind::Changed, {160, 4155}, 1, {}});    // weaker: the insertion stays
    map.addHunk(Hunk{HunkKind::Deleted, {290, 4285}, 20, {}});   // 290..309: buckets 2 and 3
    map.addHunk(Hunk{HunkKind::Changed, {330, 4305}, 1, {}});    // weaker than the deletion
    map.addHunk(Hunk{HunkKind::Inserted, {1000, 4975}, 8, {}});  // at file 1's end: the last bucket
    EXPECT_EQ(marked(map), "1:I 2:d 3:d 9:I");
}

TEST(DifferenceMap, RowsOfTheStripAndClicks)
{
    DifferenceMap map(1000, 10);
    map.addRun(120, 1);
    map.addHunk(Hunk{HunkKind::Inserted, {950, 951}, 3, {}});
    EXPECT_EQ(strip(map.rows(5)), "D---I") << "two buckets a row";
    EXPECT_EQ(strip(map.rows(20)), "--DD" + std::string(14, '-') + "II") << "two rows a bucket: the bucket's whole share";
    EXPECT_EQ(map.rowOf(0, 20), 0);
    EXPECT_EQ(map.rowOf(120, 20), 2);
    EXPECT_EQ(map.rowOf(999, 20), 19);
    EXPECT_EQ(map.offsetOfRow(0, 20), 0);
    EXPECT_EQ(map.offsetOfRow(2, 20), 100);
    EXPECT_EQ(map.offsetOfRow(19, 20), 950);
    EXPECT_EQ(map.offsetOfRow(25, 20), 950) << "below the strip: its last row";

    // Fewer bytes than rows: each byte takes its share of the strip.
    DifferenceMap tiny(10, 4096);
    tiny.addRun(5, 1);
    const std::string rows = strip(tiny.rows(100));
    EXPECT_EQ(rows, std::string(50, '-') + std::string(10, 'D') + std::string(40, '-'));
    EXPECT_EQ(tiny.bucketOf(9), 3686);
    EXPECT_EQ(tiny.bucketStart(3686), 9);
    EXPECT_EQ(tiny.offsetOfRow(57, 100), 5);
}

// A click anywhere on a mark gives the span of the bucket that holds the
// difference it stands for, never a place past it: on 8 MiB in 4096
// buckets and 600 rows a row shows 14 KiB and a bucket holds 2 KiB.
TEST(DifferenceMap, AClickOnAMarkGivesItsBucket)
{
    constexpr std::int64_t length = 8 << 20;
    constexpr int rows = 600;
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{13000}, std::int64_t{4 << 20}, length - 1}) {
        DifferenceMap map(length);
        map.addRun(at, 1);
        const std::vector<MapMark> shown = map.rows(rows);
        int marked = 0;
        for (int row = 0; row < rows; ++row) {
            const auto span = map.markedAt(row, rows);
            EXPECT_EQ(span.has_value(), shown[static_cast<std::size_t>(row)] != MapMark::None) << at << " row " << row;
            if (!span)
                continue;
            ++marked;
            EXPECT_LE(span->first, at) << row;
            EXPECT_GT(span->second, at) << row;
            EXPECT_LE(span->second - span->first, length / 4096 + 1);
        }
        EXPECT_GE(marked, 1) << at;
    }
    EXPECT_FALSE(DifferenceMap(length).markedAt(10, rows)) << "nothing marked";
    EXPECT_FALSE(DifferenceMap(0).markedAt(0, rows)) << "an empty pair";
}

TEST(DifferenceMap, AHundredGibibytePairInFixedBuckets)
{
    const std::int64_t length = 100 * GiB;
    DifferenceMap map(length); // the default buckets
    ASSERT_EQ(map.buckets(), DifferenceMap::kDefaultBuckets);
    const int half = map.buckets() / 2;
    EXPECT_EQ(map.bucketStart(half), 50 * GiB);
    EXPECT_EQ(map.bucketOf(50 * GiB - 1), half - 1);
    EXPECT_EQ(map.bucketOf(50 * GiB), half);
    EXPECT_EQ(map.bucketOf(length - 1), map.buckets() - 1);
    EXPECT_EQ(map.bucketStart(map.buckets()), length);

    map.addRun(50 * GiB, 1);
    map.addRun(length - 1, 1);
    map.addHunk(Hunk{HunkKind::Changed, {0, 0}, 90 * GiB, {}}); // one change over most of the pair
    EXPECT_EQ(map.markOf(0), MapMark::Changed);
    EXPECT_EQ(map.markOf(half), MapMark::Changed);
    // 90 GiB lies inside bucket 3686 (3686.4 buckets): that one is marked,
    // the next is not.
    EXPECT_EQ(map.bucketOf(90 * GiB - 1), 3686);
    EXPECT_EQ(map.markOf(3686), MapMark::Changed);
    EXPECT_EQ(map.markOf(3687), MapMark::None);
    EXPECT_EQ(map.markOf(map.buckets() - 1), MapMark::Differs);

    EXPECT_EQ(map.rowOf(50 * GiB, 512), 256);
    EXPECT_EQ(map.offsetOfRow(256, 512), 50 * GiB);
    const std::vector<MapMark> rows = map.rows(512);
    EXPECT_EQ(rows[460], MapMark::Changed);  // 89.8 GiB
    EXPECT_EQ(rows[461], MapMark::None);     // from 90.04 GiB
    EXPECT_EQ(rows[511], MapMark::Differs);

    // Offsets near the 64-bit end neither wrap nor leave the map.
    DifferenceMap huge(INT64_MAX, 4096);
    huge.addRun(INT64_MAX - 1, 1);
    EXPECT_EQ(huge.markOf(4095), MapMark::Differs);
    EXPECT_EQ(huge.rowOf(INT64_MAX - 1, 1000), 999);
}

TEST(DifferenceMap, AnEmptySpanIsOneByte)
{
    DifferenceMap map(0, 16);
    map.addHunk(Hunk{HunkKind::Inserted, {0, 0}, 5, {}});
    EXPECT_EQ(marked(map), "0:I");
    EXPECT_EQ(strip(map.rows(4)), "IIII") << "everything there is was inserted";
    EXPECT_EQ(map.offsetOfRow(3, 4), 0);
    EXPECT_EQ(map.rowOf(0, 4), 0);
}
