/*
 * Checks DiffScan, which finds the runs of differing bytes between two files, by asking the same
 * questions at many block sizes and expecting the same answers. Test bytes are built in memory,
 * written out through FilePair or TempDir, opened, and scanned by a DiffScan made from the open
 * pair. Expected results come from hand-worked tables or from a slow byte-by-byte reference that
 * needs no blocks. The later tests change one condition at a time: a shift between the files, a
 * progress callback, a cancel flag, a failing descriptor, holes, and offsets past 4 GiB. The block
 * size must never show in a result, only in how often progress is reported.
 */
#include "FilePair.h"
#include "TempDir.h"
#include "platform/Errors.h"
#include "compare/DiffScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using testing_support::FilePair;
using testing_support::runsOf;
using testing_support::TempDir;
using compare::DiffRun;
using compare::DiffScan;
using compare::RunSearch;
using compare::ScanStatus;

namespace {

// Typed as 64-bit so that products such as 6 * GiB are worked out in 64 bits; in a 32-bit int they
// would overflow.
constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

/// Block sizes every table runs with: a byte at a time, odd sizes that cut
/// runs anywhere, a page, and the sizes the program really uses.
const std::vector<std::size_t> kBlocks = {1, 3, 16, 255, 256, 4096, 256 * KiB, MiB, DiffScan::kDefaultBlock};

/// Bytes that vary from one offset to the next, so a misplaced read shows.
std::string pattern(std::int64_t n)
{
    std::string s(static_cast<std::size_t>(n), '\0');
    // As 7 is odd, the 256 offsets of one period give 256 different values (3, 10, 17, ...), and
    // the sequence starts again at offset 256.
    for (std::int64_t i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + 3) & 0xff);
    return s;
}

/// Files of the given lengths with the pattern in both, and the bytes of
/// file b flipped over each range [start, end) of the common part.
std::pair<std::string, std::string> filesWith(std::int64_t lenA, std::int64_t lenB,
                                              const std::vector<std::pair<std::int64_t, std::int64_t>>& flips)
{
    std::string a = pattern(lenA);
    std::string b = pattern(lenB);
    // XOR with a nonzero value changes each byte it touches, so a flipped range differs at every
    // offset and makes one unbroken run. Ranges are not checked against the lengths: they must lie
    // inside both files, and must not overlap, since flipping a byte twice restores it.
    for (auto [s, e] : flips)
        for (std::int64_t i = s; i < e; ++i)
            b[static_cast<std::size_t>(i)] = static_cast<char>(b[static_cast<std::size_t>(i)] ^ 0x5a);
    return {a, b};
}

// Turns a search result into something the tests can compare in one step, and checks on the way
// that the search ran to its end. EXPECT is used because gtest's ASSERT macros return without a
// value and so cannot stand in a function that returns one.
std::optional<std::int64_t> asOptional(const RunSearch& r)
{
    EXPECT_NE(r.status, ScanStatus::Cancelled);
    EXPECT_NE(r.status, ScanStatus::Stopped);
    if (r.found())
        return r.start;
    // A search that finds nothing must leave start at -1, so that a caller who forgets to check
    // found() cannot mistake the result for a run at offset 0.
    EXPECT_EQ(r.start, -1);
    return std::nullopt;
}

// --- The table of next / previous cases ------------------------------------

struct Case {
    // Also becomes the test's name in the suite, so two cases must still differ once punctuation
    // and spaces are replaced.
    const char* name;
    std::int64_t lenA, lenB;
    // Half-open ranges [start, end) within the common part. The tail of the longer file is not
    // listed here, though it counts as differing in the expected results.
    std::vector<std::pair<std::int64_t, std::int64_t>> flips;
    // May lie outside the files: -1 is the way to reach a run that starts at 0, and 5000 asks from
    // far past the end.
    std::int64_t at;
    std::optional<std::int64_t> next; ///< the first run start after `at`
    std::optional<std::int64_t> prev; ///< the last run start before `at`
};

// Both searches are strict and look at where runs start, not at what they cover. With runs 300 to
// 301 and 500 to 700, asking from 600 gives no next run and 500 as the previous one, while asking
// from 500 skips that run and gives 300. A tail is a run like the others: lengths 1000 and 600
// with 590 to 600 flipped make one run at 590, but with 599 left equal there are two, at 590 and
// 600.
const std::vector<Case> kCases = {
    {"identical, from 0", 1000, 1000, {}, 0, std::nullopt, std::nullopt},
    {"identical, from the middle", 1000, 1000, {}, 500, std::nullopt, std::nullopt},
    {"identical, from the last byte", 1000, 1000, {}, 999, std::nullopt, std::nullopt},
    {"both empty", 0, 0, {}, 0, std::nullopt, std::nullopt},
    {"difference at 0, from 0", 1000, 1000, {{0, 1}}, 0, std::nullopt, std::nullopt},
    {"difference at 0, from 10", 1000, 1000, {{0, 1}}, 10, std::nullopt, 0},
    {"difference at 0, from before the start", 1000, 1000, {{0, 1}}, -1, 0, std::nullopt},
    {"difference at the last byte, from 0", 1000, 1000, {{999, 1000}}, 0, 999, std::nullopt},
    {"difference at the last byte, from it", 1000, 1000, {{999, 1000}}, 999, std::nullopt, std::nullopt},
    {"difference at the last byte, from past the end", 1000, 1000, {{999, 1000}}, 5000, std::nullopt, 999},
    {"a run of 1 and a long run, from 0", 1000, 1000, {{300, 301}, {500, 700}}, 0, 300, std::nullopt},
    {"a run of 1 and a long run, from the short run", 1000, 1000, {{300, 301}, {500, 700}}, 300, 500, std::nullopt},
    {"a run of 1 and a long run, just after the short run", 1000, 1000, {{300, 301}, {500, 700}}, 301, 500, 300},
    {"a run of 1 and a long run, at the long run", 1000, 1000, {{300, 301}, {500, 700}}, 500, std::nullopt, 300},
    {"inside the long run", 1000, 1000, {{300, 301}, {500, 700}}, 600, std::nullopt, 500},
    {"on the long run's last byte", 1000, 1000, {{300, 301}, {500, 700}}, 699, std::nullopt, 500},
    {"just after the long run", 1000, 1000, {{300, 301}, {500, 700}}, 700, std::nullopt, 500},
    {"runs one equal byte apart, from the first", 100, 100, {{10, 20}, {21, 30}}, 10, 21, std::nullopt},
    {"runs one equal byte apart, from the gap", 100, 100, {{10, 20}, {21, 30}}, 20, 21, 10},
    {"runs one equal byte apart, from the second", 100, 100, {{10, 20}, {21, 30}}, 21, std::nullopt, 10},
    {"a run across a page boundary", 1024, 1024, {{250, 262}, {511, 513}}, 0, 250, std::nullopt},
    {"inside a run across a page boundary", 1024, 1024, {{250, 262}, {511, 513}}, 256, 511, 250},
    {"inside a two-byte run across a page boundary", 1024, 1024, {{250, 262}, {511, 513}}, 512, std::nullopt, 511},
    {"a run over whole pages", 2048, 2048, {{100, 1900}}, 1024, std::nullopt, 100},
    {"everything differs, from the middle", 1000, 1000, {{0, 1000}}, 500, std::nullopt, 0},
    {"a longer first file: the tail is a run", 1000, 600, {}, 0, 600, std::nullopt},
    {"a longer first file, at the tail's start", 1000, 600, {}, 600, std::nullopt, std::nullopt},
    {"a longer first file, inside the tail", 1000, 600, {}, 800, std::nullopt, 600},
    {"a longer second file: the tail is a run", 600, 1000, {}, 0, 600, std::nullopt},
    {"a longer second file, from the first file's last byte", 600, 1000, {}, 599, 600, std::nullopt},
    {"a run that touches the tail merges with it", 1000, 600, {{590, 600}}, 0, 590, std::nullopt},
    {"inside a run merged with the tail", 1000, 600, {{590, 600}}, 700, std::nullopt, 590},
    {"a run touching the longer second file's tail", 600, 1000, {{590, 600}}, 595, std::nullopt, 590},
    {"a run one byte short of the tail stays apart", 1000, 600, {{590, 599}}, 590, 600, std::nullopt},
    {"an empty first file", 0, 10, {}, -1, 0, std::nullopt},
    {"an empty second file, from 0", 10, 0, {}, 0, std::nullopt, std::nullopt},
    {"an empty second file, from 5", 10, 0, {}, 5, std::nullopt, 0},
};

class NextPrev : public ::testing::TestWithParam<Case> {};

// The files are written once per case, and each block size gets a fresh scan over the same open
// pair. Both directions are asked of the same scan, so the backward search must not be misled by
// where the forward one left off.
TEST_P(NextPrev, WithEveryBlockSize)
{
    const Case& c = GetParam();
    auto [a, b] = filesWith(c.lenA, c.lenB, c.flips);
    FilePair files(a, b);
    for (std::size_t block : kBlocks) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        EXPECT_EQ(asOptional(scan.nextRunStart(c.at)), c.next);
        EXPECT_EQ(asOptional(scan.prevRunStart(c.at)), c.prev);
    }
}

// gtest accepts only letters, digits and underscores in a parameter's name, so other characters
// become underscores: "difference at 0, from 10" turns into difference_at_0__from_10. The cast to
// unsigned char is needed because isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Table, NextPrev, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// --- Runs, counts and the real block size -------------------------------

TEST(DiffScanRuns, ListedInOrderWithTheTailMerged)
{
    // The flips at 590 to 600 end exactly where the second file does, so they join the 400-byte
    // tail into one run of 10 + 400 = 410 bytes.
    auto [a, b] = filesWith(1000, 600, {{0, 1}, {250, 262}, {590, 600}});
    FilePair files(a, b);
    for (std::size_t block : kBlocks) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        EXPECT_EQ(runsOf(scan), (std::vector<DiffRun>{{0, 1}, {250, 12}, {590, 410}}));
        // From inside a run, that run is reported from there on.
        EXPECT_EQ(runsOf(scan, 255), (std::vector<DiffRun>{{255, 7}, {590, 410}}));
        // Starting at the longer file's length leaves nothing to visit, and that must give an
        // empty list and not a run of length 0.
        EXPECT_EQ(runsOf(scan, 1000), std::vector<DiffRun>{});
    }
}

TEST(DiffScanRuns, EachRunCarriesItsFirstBytes)
{
    // Runs: 3 bytes at 2, 10 bytes across the 16-byte block edge at 12 (only
    // 8 carried), and a tail of the longer second file that starts at 40.
    std::string a = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    std::string b = a + "tail!";
    // Both replacements keep the length, so the appended text still starts at 40. They also swap
    // digits for letters or letters for digits, so no byte inside a run happens to stay equal and
    // split it.
    b.replace(2, 3, "xyz");
    b.replace(12, 10, "0123456789");
    FilePair files(a, b);
    // With blocks of 16 the run at 12 has bytes 12 to 15 in one block and the rest in the next, so
    // its eight carried bytes must be gathered from two blocks; with blocks of 1 they come from
    // eight.
    for (std::size_t block : {std::size_t{1}, std::size_t{16}, DiffScan::kDefaultBlock}) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        std::vector<std::pair<std::string, std::string>> heads;
        // The bytes are copied into strings inside the callback, and only the first count[f] of
        // them are taken. For the tail run the shorter file has a count of 0, hence the empty
        // string expected for it.
        scan.forEachRun(0, [&](const DiffRun&, const compare::RunHead& h) {
            heads.emplace_back(std::string(h.bytes[0], h.bytes[0] + h.count[0]),
                               std::string(h.bytes[1], h.bytes[1] + h.count[1]));
            return true;
        });
        const std::vector<std::pair<std::string, std::string>> want = {
            {"234", "xyz"}, {"CDEFGHIJ", "01234567"}, {"", "tail!"}};
        EXPECT_EQ(heads, want);
    }
}

TEST(DiffScanRuns, TheCallbackStopsTheVisit)
{
    auto [a, b] = filesWith(1000, 1000, {{10, 11}, {20, 21}, {30, 31}});
    FilePair files(a, b);
    DiffScan scan = files.scan(16);
    std::vector<DiffRun> seen;
    // Returning false ends the visit, but the run that was being reported has been delivered by
    // then. The second call returns false, so the runs at 10 and 20 are seen and the one at 30 is
    // not.
    EXPECT_EQ(scan.forEachRun(0, [&](const DiffRun& r, const compare::RunHead&) {
        seen.push_back(r);
        return seen.size() < 2;
    }),
              ScanStatus::Stopped);
    EXPECT_EQ(seen, (std::vector<DiffRun>{{10, 1}, {20, 1}}));
}

TEST(DiffScanCount, CountsDifferingBytesAndTheTail)
{
    // 1 + 12 + 10 bytes in the common part, and the 400-byte tail.
    auto [a, b] = filesWith(1000, 600, {{0, 1}, {250, 262}, {590, 600}});
    FilePair files(a, b);
    for (std::size_t block : kBlocks) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        const auto c = scan.count();
        EXPECT_EQ(c.status, ScanStatus::Found);
        EXPECT_EQ(c.differing, 423);
        EXPECT_EQ(c.first, 0);
    }
}

TEST(DiffScanCount, IdenticalFilesHaveNoFirstDifference)
{
    const std::string a = pattern(5000);
    FilePair files(a, a);
    DiffScan scan = files.scan(256);
    const auto c = scan.count();
    // For a count, Found means that the scan reached the end and not that a difference exists.
    // Callers tell identical files by differing being 0 or by first being empty.
    EXPECT_EQ(c.status, ScanStatus::Found);
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.first, std::nullopt);
}

TEST(DiffScanCount, ATailAloneStartsAtTheShorterLength)
{
    const std::string a = pattern(5000);
    // The common part is equal, so the first difference is the shorter length, 3000, and the count
    // is 5000 - 3000 = 2000. That length falls inside the block from 2048 to 3071, so the tail
    // begins in the middle of a block.
    FilePair files(a.substr(0, 3000), a);
    DiffScan scan = files.scan(1024);
    const auto c = scan.count();
    EXPECT_EQ(c.differing, 2000);
    EXPECT_EQ(c.first, 3000);
}

TEST(DiffScanRealBlock, RunsAcrossMegabyteBoundaries)
{
    // Runs straddling the 1 MiB and 256 KiB block edges, and a lone byte
    // exactly on the 2 MiB edge.
    auto [a, b] = filesWith(3 * MiB, 3 * MiB,
                            {{MiB - 5, MiB + 5}, {2 * MiB, 2 * MiB + 1}, {3 * 256 * KiB - 1, 3 * 256 * KiB + 1}});
    FilePair files(a, b);
    for (std::size_t block : {std::size_t(256 * KiB), std::size_t(MiB), DiffScan::kDefaultBlock}) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        // The expected offsets are written out as plain numbers: 786431 is 3 * 262144 - 1, 1048571
        // is 1048576 - 5, and 2097152 is 2 MiB. The flips were given out of order, but runs come
        // back by offset.
        EXPECT_EQ(asOptional(scan.nextRunStart(0)), 786431);
        EXPECT_EQ(asOptional(scan.nextRunStart(786431)), 1048571);
        // 1048576 is the block edge inside the run that began at 1048571. The part after the edge
        // must not pass for a new run, so the next start is the lone byte at 2 MiB, and the search
        // backwards must cross the edge to find 1048571.
        EXPECT_EQ(asOptional(scan.nextRunStart(1048576)), 2097152);
        EXPECT_EQ(asOptional(scan.prevRunStart(1048576)), 1048571);
        EXPECT_EQ(asOptional(scan.prevRunStart(2097152)), 1048571);
        EXPECT_EQ(asOptional(scan.prevRunStart(3 * MiB - 1)), 2097152);
        EXPECT_EQ(asOptional(scan.nextRunStart(2097152)), std::nullopt);
        EXPECT_EQ(runsOf(scan), (std::vector<DiffRun>{{786431, 2}, {1048571, 10}, {2097152, 1}}));
        EXPECT_EQ(scan.count().differing, 13);
    }
}

// --- Against a byte-by-byte reference -------------------------------------

/// Runs computed one byte at a time from the definition.
std::vector<DiffRun> referenceRuns(const std::string& a, const std::string& b)
{
    // Walking to the longer length makes the tail count as differing, byte by byte, with no
    // special case for it.
    const std::size_t longer = std::max(a.size(), b.size());
    std::vector<DiffRun> runs;
    for (std::size_t i = 0; i < longer; ++i) {
        // The two size checks come first so that neither string is indexed past its end.
        const bool differs = i >= a.size() || i >= b.size() || a[i] != b[i];
        if (!differs)
            continue;
        const auto at = static_cast<std::int64_t>(i);
        // A differing byte that directly follows the last run extends it; otherwise it opens a new
        // one. For "abcd" against "abXY", offset 2 adds {2, 1}, then offset 3 equals 2 + 1 and
        // makes it {2, 2}. Runs therefore come out in rising order, with an equal byte between any
        // two.
        if (!runs.empty() && runs.back().start + runs.back().length == at)
            ++runs.back().length;
        else
            runs.push_back({at, 1});
    }
    return runs;
}

/// Every run's first bytes are the files' own bytes from its start, as many
/// as the run is long (at most eight) and the file holds.
void expectHeadsFromTheFiles(DiffScan& scan, const std::string& a, const std::string& b)
{
    // Both files are indexed with the run's own start, so this check suits only scans without a
    // shift.
    scan.forEachRun(0, [&](const DiffRun& r, const compare::RunHead& h) {
        const std::string* file[2] = {&a, &b};
        for (int f = 0; f < 2; ++f) {
            const auto size = static_cast<std::int64_t>(file[f]->size());
            // The run {590, 410} in a 600-byte file wants min(410, 8) = 8 bytes, and the file
            // still holds 10, so 8 stays. For a run starting at 600 the same file holds 0 more
            // bytes, so none are wanted.
            const std::int64_t want = std::clamp<std::int64_t>(std::min<std::int64_t>(r.length, 8), 0, size - r.start);
            EXPECT_EQ(h.count[f], std::max<std::int64_t>(want, 0)) << "run at " << r.start << " file " << f;
            for (int k = 0; k < h.count[f]; ++k)
                EXPECT_EQ(h.bytes[f][k], static_cast<std::uint8_t>((*file[f])[static_cast<std::size_t>(r.start + k)]))
                    << "run at " << r.start << " file " << f << " byte " << k;
        }
        return true;
    });
}

TEST(DiffScanReference, RandomFilesAgreeWithTheByteByByteDefinition)
{
    // A fixed seed repeats the same files on each run with a given standard library, so a failing
    // trial number can be looked at again.
    std::mt19937 rng(20240516);
    for (int trial = 0; trial < 24; ++trial) {
        // Mostly equal files with scattered flips: short runs, long runs,
        // and lengths that differ either way.
        const std::int64_t lenA = std::uniform_int_distribution<std::int64_t>(0, 3000)(rng);
        // Trials take turns: equal lengths, then file b longer by 1 to 200 bytes, then file b of
        // any length up to that of a.
        std::int64_t lenB = lenA;
        if (trial % 3 == 1)
            lenB = lenA + std::uniform_int_distribution<std::int64_t>(1, 200)(rng);
        else if (trial % 3 == 2)
            lenB = std::uniform_int_distribution<std::int64_t>(0, lenA)(rng);
        std::string a(static_cast<std::size_t>(lenA), '\0'), b(static_cast<std::size_t>(lenB), '\0');
        for (auto& c : a)
            c = static_cast<char>(rng() & 0xff);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = i < a.size() ? a[i] : static_cast<char>(rng() & 0xff);
        const int flips = std::uniform_int_distribution<int>(0, 12)(rng);
        // The check for an empty b is needed because the modulo on the next line would divide by
        // zero.
        for (int f = 0; f < flips && !b.empty(); ++f) {
            const std::size_t s = rng() % b.size();
            const std::size_t n = (f % 3 == 0) ? 1 + rng() % 300 : 1 + rng() % 4;
            // The flip is cut off at b's end, and the XOR value lies in 1 to 255, so a single pass
            // changes each byte it meets.
            for (std::size_t i = s; i < std::min(b.size(), s + n); ++i)
                b[i] = static_cast<char>(b[i] ^ (1 + rng() % 255));
        }
        // Taken from the finished strings and not from the list of flips: flips may overlap,
        // restore one another's bytes, touch and merge, or fall into b's tail.
        const std::vector<DiffRun> expected = referenceRuns(a, b);
        std::int64_t expectedCount = 0;
        for (const auto& r : expected)
            expectedCount += r.length;

        // Offsets to ask from: around every run's edges, plus random ones.
        std::vector<std::int64_t> probes = {-1, 0, std::max(lenA, lenB) - 1, std::max(lenA, lenB)};
        // Each run adds the offsets one before, on, and one after both its start and its end,
        // which is where a strict comparison gone wrong would show. Some of them lie outside the
        // files.
        for (const auto& r : expected)
            for (std::int64_t d : {-1, 0, 1})
                probes.insert(probes.end(), {r.start + d, r.start + r.length + d});
        for (int i = 0; i < 20; ++i)
            probes.push_back(std::uniform_int_distribution<std::int64_t>(0, std::max(lenA, lenB))(rng));

        FilePair files(a, b);
        for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{256},
                                  std::size_t{1000}, std::size_t{4096}}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " block " + std::to_string(block));
            DiffScan scan = files.scan(block);
            // A wrong list ends the test here, since the checks that follow assume the same runs
            // and would only repeat the failure.
            ASSERT_EQ(runsOf(scan), expected);
            expectHeadsFromTheFiles(scan, a, b);
            const auto c = scan.count();
            EXPECT_EQ(c.differing, expectedCount);
            EXPECT_EQ(c.first, expected.empty() ? std::nullopt : std::optional<std::int64_t>(expected.front().start));
            for (std::int64_t at : probes) {
                std::optional<std::int64_t> next, prev;
                // The runs rise by offset, so the first start above at is kept and the last one
                // below it wins by overwriting. With starts 10 and 21, asking from 20 gives 21 and
                // 10; asking from 21 gives nothing and 10.
                for (const auto& r : expected) {
                    if (!next && r.start > at)
                        next = r.start;
                    if (r.start < at)
                        prev = r.start;
                }
                ASSERT_EQ(asOptional(scan.nextRunStart(at)), next) << "next from " << at;
                ASSERT_EQ(asOptional(scan.prevRunStart(at)), prev) << "prev from " << at;
            }
        }
    }
}

TEST(DiffScanReference, DenseDifferencesAgreeWithTheByteByByteDefinition)
{
    // Where bytes differ every few bytes, runs are found many to a block, a
    // mask of 64 bytes at a time: runs that touch or cross those 64-byte
    // steps and the blocks' edges, visits that start inside a run, and
    // visits stopped after some runs.
    std::mt19937 rng(23);
    for (int trial = 0; trial < 12; ++trial) {
        const std::int64_t len = std::uniform_int_distribution<std::int64_t>(1, 6000)(rng);
        std::string a(static_cast<std::size_t>(len), '\0');
        for (auto& c : a)
            c = static_cast<char>(rng() & 0xff);
        std::string b = a;
        // Gives 2, 8, 14 and 20 in turn, from runs packed closely together to runs that stand
        // mostly alone.
        const unsigned every = 2 + trial % 4 * 6; // one byte in 2 to one in 20
        for (std::size_t i = 0; i < b.size(); ++i)
            if (rng() % every == 0)
                b[i] = static_cast<char>(b[i] ^ (1 + rng() % 255));
        // Every third trial adds a six-byte tail, which merges with a run if the last common byte
        // differs.
        if (trial % 3 == 1)
            b += "longer";
        const std::vector<DiffRun> expected = referenceRuns(a, b);
        FilePair files(a, b);
        // A block of 100 is not a multiple of 64: after one full step 36 bytes remain, so the
        // partial last step is tested too.
        for (std::size_t block : {std::size_t{64}, std::size_t{100}, std::size_t{4096}, DiffScan::kDefaultBlock}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " block " + std::to_string(block));
            DiffScan scan = files.scan(block);
            ASSERT_EQ(runsOf(scan), expected);
            expectHeadsFromTheFiles(scan, a, b);
            for (int k = 0; k < 8; ++k) {
                const std::int64_t from = std::uniform_int_distribution<std::int64_t>(0, len)(rng);
                std::vector<DiffRun> want;
                // A run that ends at or before the starting point is dropped, and one that covers
                // it is cut to its remainder: {4, 6} visited from 7 becomes {7, 3}.
                for (const DiffRun& r : expected)
                    if (r.end() > from)
                        want.push_back(r.start >= from ? r : DiffRun{from, r.end() - from});
                EXPECT_EQ(runsOf(scan, from), want) << "from " << from;
                // Stopped after some runs: exactly those were seen.
                const std::size_t stopAfter = 1 + rng() % 5;
                std::vector<DiffRun> seen;
                const ScanStatus status = scan.forEachRun(from, [&](const DiffRun& r, const compare::RunHead&) {
                    seen.push_back(r);
                    return seen.size() < stopAfter;
                });
                const std::size_t n = std::min(stopAfter, want.size());
                // Stopped is expected even when the callback refuses on the very last run. With
                // three runs wanted, stopping after 3 gives Stopped, while a limit of 4 is never
                // reached and gives Found with all three seen.
                EXPECT_EQ(status, want.size() >= stopAfter ? ScanStatus::Stopped : ScanStatus::Found);
                EXPECT_EQ(seen, std::vector<DiffRun>(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(n)));
            }
        }
    }
}

// --- With a shift between the files --------------------------------------

/// A worked case each way: file 2's byte p + shift faces file 1's byte p.
TEST(DiffScanShift, RunsCountAndSearchesInFileOnesOffsets)
{
    struct Case {
        const char* name;
        std::string a, b;
        std::int64_t shift;
        // Offsets are those of file 1, whichever way the shift goes.
        std::vector<DiffRun> runs;
        std::int64_t differing;
    };
    // Bytes that come before the point where both files have begun are left out of runs and counts
    // alike: "XYZ" of file 1 under -3, and "QQ" of file 2 under 2. In the positive case file 1's
    // offsets 0 to 5 face file 2's 2 to 7, where only 'e' against 'X' at 4 differs, and offset 6
    // faces the end of file 2 and is the tail.
    const std::vector<Case> cases = {
        // Three bytes inserted at the start of file 1: under -3 only the last byte differs.
        {"negative", "XYZabcdef", "abcdeQ", -3, {{8, 1}}, 1},
        // Two bytes inserted in file 2; the shorter view's end leaves file 1's last byte as the tail.
        {"positive", "abcdefg", "QQabcdXf", 2, {{4, 1}, {6, 1}}, 2},
        // A shift past file 2's end: nothing is held in common, file 1 is all tail.
        {"past the end", "abc", "ab", 5, {{0, 3}}, 3},
        {"zero", "abc", "abd", 0, {{2, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilePair files(c.a, c.b);
        for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            DiffScan scan = files.scan(block);
            // A scan starts without a shift, so this has to come before the questions that depend
            // on it.
            scan.setShift(c.shift);
            EXPECT_EQ(runsOf(scan), c.runs);
            EXPECT_EQ(scan.count().differing, c.differing);
            // Asked from -1 and not 0 because the search is strict, and one of the cases has its
            // first run at 0.
            EXPECT_EQ(asOptional(scan.nextRunStart(-1)), c.runs.front().start);
            EXPECT_EQ(asOptional(scan.prevRunStart(c.runs.back().end())), c.runs.back().start);
        }
    }
}

TEST(DiffScanShift, RandomFilesAgreeWithTheShiftedDefinition)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 16; ++trial) {
        std::string a(std::uniform_int_distribution<std::size_t>(0, 2000)(rng), '\0');
        for (auto& c : a)
            c = static_cast<char>(rng() % 4); // few values, so equal bytes occur under any shift
        std::string b = a;
        // Inserts up to 19 bytes of 'x', a value that a, with bytes 0 to 3, never holds. Behind
        // the insertion the files line up again under a shift equal to the inserted length.
        b.insert(std::min(b.size(), std::size_t{rng() % 1000}), std::string(rng() % 20, 'x'));
        FilePair files(a, b);
        // One scan per block size, its shift changed again and again, as alignment does.
        std::vector<DiffScan> scans;
        for (std::size_t block : {std::size_t{1}, std::size_t{64}, std::size_t{4096}})
            scans.push_back(files.scan(block));
        for (std::int64_t shift : {-25, -1, 0, 3, 19, 1500, -2}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " shift " + std::to_string(shift));
            // The bytes each file skips: -25 skips 25 of a and none of b, 3 skips none of a and 3
            // of b. Both are capped at the file's length because substr throws when the position
            // lies past the end; this happens for short files and for the shift of 1500.
            const std::size_t o1 = std::min<std::size_t>(a.size(), static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0)));
            const std::size_t o2 = std::min<std::size_t>(b.size(), static_cast<std::size_t>(std::max<std::int64_t>(shift, 0)));
            std::vector<DiffRun> expected = referenceRuns(a.substr(o1), b.substr(o2));
            std::int64_t differing = 0;
            // The reference counts from where a was cut, so o1 is added back to get file 1's
            // offsets. In the negative case above, "abcdef" against "abcdeQ" gives {5, 1}, and 5 +
            // 3 = 8.
            for (auto& r : expected) {
                r.start += static_cast<std::int64_t>(o1);
                differing += r.length;
            }
            for (DiffScan& scan : scans) {
                scan.setShift(shift);
                ASSERT_EQ(runsOf(scan), expected);
                EXPECT_EQ(scan.count().differing, differing);
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    // One byte before a run's start must lead forward to it, and one byte after
                    // must lead back to it. Runs never touch, so no other run can start in
                    // between.
                    EXPECT_EQ(asOptional(scan.nextRunStart(expected[i].start - 1)), expected[i].start);
                    EXPECT_EQ(asOptional(scan.prevRunStart(expected[i].start + 1)), expected[i].start);
                }
            }
        }
    }
}

// --- Progress, cancellation and errors -----------------------------------

TEST(DiffScanProgress, ReportedOncePerBlockUpToTheTotal)
{
    // The only difference is the last byte, so the search has to read all ten blocks of 100 before
    // it can answer.
    auto [a, b] = filesWith(1000, 1000, {{999, 1000}});
    FilePair files(a, b);
    DiffScan scan = files.scan(100);
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    scan.setProgress([&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); });
    EXPECT_EQ(asOptional(scan.nextRunStart(-1)), 999);
    // ASSERT, since front() and back() below are undefined on an empty vector.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls.front(), (std::pair<std::int64_t, std::int64_t>{100, 1000}));
    EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{1000, 1000}));
}

TEST(DiffScanProgress, CountsTheBlocksTheSearchMayTouch)
{
    // Forwards from 550 the blocks of 500..999 may be read; backwards from
    // the end all ten, read once each, from the last block down.
    auto [a, b] = filesWith(1000, 1000, {{0, 1}, {999, 1000}});
    FilePair files(a, b);
    DiffScan scan = files.scan(100);
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    scan.setProgress([&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); });

    EXPECT_EQ(asOptional(scan.nextRunStart(550)), 999);
    EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                         {100, 500}, {200, 500}, {300, 500}, {400, 500}, {500, 500}}));

    calls.clear();
    // The run at 999 does not start before 999, so the search passes it and goes on down to the
    // one at 0, in the first block. Progress still counts upwards, from 100 to 1000, although the
    // offsets fall.
    EXPECT_EQ(asOptional(scan.prevRunStart(999)), 0);
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls.front(), (std::pair<std::int64_t, std::int64_t>{100, 1000}));
    EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{1000, 1000}));
}

TEST(DiffScanCancel, EveryOperationStopsAndReportsNothing)
{
    // The difference at 4000 is in block 250 of 16 bytes, far beyond the third, so the search
    // cannot finish before the flag is set.
    auto [a, b] = filesWith(4096, 4096, {{4000, 4001}});
    FilePair files(a, b);
    // The scan is given a pointer to the flag, so the flag is declared first and outlives the
    // scan.
    std::atomic<bool> cancel{false};
    DiffScan scan = files.scan(16);
    scan.setCancelFlag(&cancel);
    int blocks = 0;
    scan.setProgress([&](std::int64_t, std::int64_t) {
        if (++blocks == 3)
            cancel = true;
    });
    const RunSearch next = scan.nextRunStart(0);
    EXPECT_TRUE(next.cancelled());
    EXPECT_EQ(next.start, -1);
    EXPECT_EQ(blocks, 3); // the flag is seen before the next block is read

    // The flag is still set, so each further operation must also end as cancelled. Nothing resets
    // it but the caller.
    EXPECT_TRUE(scan.prevRunStart(4096).cancelled());
    EXPECT_EQ(scan.forEachRun(0, [](const DiffRun&, const compare::RunHead&) { return true; }), ScanStatus::Cancelled);
    const auto c = scan.count();
    EXPECT_EQ(c.status, ScanStatus::Cancelled);
    EXPECT_EQ(c.first, std::nullopt);

    // Once the flag is cleared the same scan answers correctly again: a cancelled search leaves
    // nothing behind that spoils the next one.
    cancel = false;
    EXPECT_EQ(asOptional(scan.nextRunStart(0)), 4000);
}

TEST(DiffScanErrors, AFailedReadIsAnIoError)
{
    // A descriptor that is not open for reading.
    const std::string a = pattern(100);
    FilePair files(a, a);
    // Built by hand, as the pair would supply two good descriptors. A read from descriptor -1
    // fails in the system call. The second check shows that the error is raised anew after a first
    // one was caught.
    DiffScan scan(-1, 100, files.fd[1], 100, 16);
    EXPECT_THROW(scan.nextRunStart(0), platform::IoError);
    EXPECT_THROW(scan.count(), platform::IoError);
}

TEST(DiffScanErrors, AFileShorterThanItsLengthIsAnIoError)
{
    const std::string a = pattern(100);
    FilePair files(a, a);
    // The scan is told 200 bytes for files that hold 100, as if they had shrunk since they were
    // measured. The data ends inside the second block, 64 to 127, and this must be an error,
    // because treating the missing bytes as equal or as zeros would give a false result.
    DiffScan scan(files.fd[0], 200, files.fd[1], 200, 64);
    EXPECT_THROW(scan.count(), platform::IoError);
}

// --- Holes ------------------------------------------------------------------

/// Writes bytes at offset of an existing file.
void patch(const std::string& path, std::int64_t at, const std::string& bytes)
{
    // Opened without O_TRUNC, so the rest of the file, holes included, stays as it is. A failed
    // ASSERT here leaves only this function; the test that called it goes on.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(DiffScanHoles, AHoleEqualsWrittenZerosAndDataInsideHolesIsCompared)
{
    // File a is mostly hole; file b holds the same bytes, zeros written out.
    // Where a has data that b lacks, or both hold different data, runs show.
    constexpr std::int64_t size = 8 * MiB;
    // Started empty because the contents need several steps: the files are created in its
    // directory, patched, and only then opened with their lengths.
    FilePair files;
    const std::string pa = files.dir.sparse("a", size, 3 * MiB + 7, "xyz");
    std::string zeros(static_cast<std::size_t>(size), '\0');
    zeros.replace(3 * MiB + 7, 3, "xyz");
    const std::string pb = files.dir.write("b", zeros);
    patch(pa, 6 * MiB, "pq");
    patch(pb, 6 * MiB, "pQ");
    patch(pa, 7 * MiB + 100, "!");
    files.open(pa, pb, size, size);
    for (std::size_t block : {std::size_t{4096}, std::size_t{64 * KiB}, DiffScan::kDefaultBlock}) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        // Of "pq" against "pQ" only the second byte differs, hence 6 MiB + 1. The "!" faces a zero
        // written in b, and "xyz" is the same in both, so it gives no run.
        EXPECT_EQ(runsOf(scan), (std::vector<DiffRun>{{6 * MiB + 1, 1}, {7 * MiB + 100, 1}}));
        EXPECT_EQ(asOptional(scan.nextRunStart(0)), 6 * MiB + 1);
        EXPECT_EQ(asOptional(scan.prevRunStart(size)), 7 * MiB + 100);
        EXPECT_EQ(asOptional(scan.prevRunStart(7 * MiB + 100)), 6 * MiB + 1);
        EXPECT_EQ(scan.count().differing, 2);
    }
}

TEST(DiffScanHoles, HolesInBothFilesAreEqualAndRunsEndAtThem)
{
    // Both sparse, differing data at 2 MiB running up to a hole, and a
    // difference right after a shared hole.
    constexpr std::int64_t size = 8 * MiB;
    FilePair files;
    // The three bytes end exactly at 2 MiB, where the hole begins. Against "abc" the first byte is
    // equal, so the run is the two bytes from 2 MiB - 2 and must be closed at the hole, not
    // carried on to the next data.
    const std::string pa = files.dir.sparse("a", size, 2 * MiB - 3, "abc");
    const std::string pb = files.dir.sparse("b", size, 2 * MiB - 3, "aBC");
    patch(pa, 5 * MiB, "1");
    patch(pb, 5 * MiB, "2");
    files.open(pa, pb, size, size);
    for (std::size_t block : {std::size_t{1}, std::size_t{4096}, std::size_t{256 * KiB}, DiffScan::kDefaultBlock}) {
        SCOPED_TRACE("block " + std::to_string(block));
        DiffScan scan = files.scan(block);
        EXPECT_EQ(runsOf(scan), (std::vector<DiffRun>{{2 * MiB - 2, 2}, {5 * MiB, 1}}));
        EXPECT_EQ(asOptional(scan.prevRunStart(2 * MiB - 1)), 2 * MiB - 2);
        // Asked from inside the first run, the search has to pass the shared hole and find the
        // difference that starts right at its far end.
        EXPECT_EQ(asOptional(scan.nextRunStart(2 * MiB - 1)), 5 * MiB);
        const auto c = scan.count();
        EXPECT_EQ(c.differing, 3);
        EXPECT_EQ(c.first, 2 * MiB - 2);
    }
}

// --- Files beyond 4 GiB ----------------------------------------------------

TEST(DiffScanLarge, SparseFilesOfSixGiB)
{
    constexpr std::int64_t size = 6 * GiB;
    // 5 GiB + 16. Held in 32 bits it would wrap to 0x40000010, so an offset cut short anywhere on
    // the way gives a visibly wrong answer.
    constexpr std::int64_t at = 0x140000010;
    FilePair files;
    files.open(files.dir.sparse("a", size, 0, ""), files.dir.sparse("b", size, at, "x"), size, size);
    DiffScan scan = files.scan();
    // Each of these reads about 1 GiB of each file; the viewer's test walks
    // the 5 GiB from offset 0.
    EXPECT_EQ(asOptional(scan.prevRunStart(size - 1)), at);
    EXPECT_EQ(asOptional(scan.nextRunStart(at)), std::nullopt);
    // Starts 1 GiB before the difference, at 4 GiB + 16, so the whole search runs beyond what 32
    // bits can address.
    EXPECT_EQ(asOptional(scan.nextRunStart(at - 0x40000000)), at);
}

} // namespace
