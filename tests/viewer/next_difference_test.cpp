#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using testing_support::FakeFrontend;
using testing_support::TempDir;
using compare::RunSearch;
using compare::ScanStatus;
using viewer::Viewer;

namespace {

/// A viewer over a fake window; load() puts two files in (comparison mode).
struct Compare : testing_support::ViewerFixture {
    /// File b is file a with the bytes of each range [s, e) changed.
    void load(std::size_t lenA, std::size_t lenB, const std::vector<std::pair<std::size_t, std::size_t>>& flips)
    {
        std::string a(lenA, '\0'), b(lenB, '\0');
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<char>(i % 251);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>(i % 251);
        for (auto [s, e] : flips)
            for (std::size_t i = s; i < e; ++i)
                b[i] = static_cast<char>(~b[i]);
        v.openInto(0, dir.write("one.bin", a));
        v.openInto(1, dir.write("two.bin", b));
        ASSERT_TRUE(v.state().comparing());
        ui.clearDrawing();
    }
    std::int64_t offset() const { return v.state().slot[0].offset; }
    /// The first row address drawn on panel p since the last clear, or "".
    std::string shown(int p) const
    {
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
    /// Sets the shared offset without drawing, as earlier moves would have.
    void at(std::int64_t o)
    {
        v.moveTo(o);
        ui.clearDrawing();
    }
};

TEST(NextDifference, NextAndPreviousWalkTheRunsAndRedrawBothPanels)
{
    Compare c;
    c.load(1000, 1000, {{300, 301}, {500, 700}});
    // Each page starts two rows above the row of the run's first byte.
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 256);
    EXPECT_EQ(c.shown(0), " 0000100:");
    EXPECT_EQ(c.shown(1), " 0000100:");
    c.ui.clearDrawing();
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 464);
    EXPECT_EQ(c.shown(0), " 00001D0:");
    EXPECT_EQ(c.shown(1), " 00001D0:");
    c.ui.clearDrawing();
    c.v.previousDifference();
    EXPECT_EQ(c.offset(), 256);
    EXPECT_EQ(c.shown(0), " 0000100:");
    EXPECT_EQ(c.ui.beeps, 0);
}

TEST(NextDifference, NoFurtherRunBeepsAndNothingMoves)
{
    Compare c;
    c.load(1000, 1000, {{300, 301}, {500, 700}});
    c.at(500);
    c.v.nextDifference();
    EXPECT_EQ(c.ui.beeps, 1);
    EXPECT_EQ(c.offset(), 500);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
    EXPECT_EQ(c.ui.drawCount(1), 0u);

    c.at(256); // the first run's own page
    c.v.previousDifference();
    EXPECT_EQ(c.ui.beeps, 2);
    EXPECT_EQ(c.offset(), 256);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
}

TEST(NextDifference, FromInsideARunPreviousGoesToItsStart)
{
    Compare c;
    c.load(1000, 1000, {{300, 301}, {500, 700}});
    c.at(650);
    c.v.previousDifference();
    EXPECT_EQ(c.offset(), 464); // 500's page
    c.at(650);
    c.v.nextDifference(); // the run holding 650 started before it: no further run
    EXPECT_EQ(c.offset(), 650);
    EXPECT_EQ(c.ui.beeps, 1);
}

TEST(NextDifference, IdenticalFilesOnlyBeep)
{
    Compare c;
    c.load(700, 700, {});
    c.v.nextDifference();
    c.v.previousDifference();
    EXPECT_EQ(c.ui.beeps, 2);
    EXPECT_EQ(c.offset(), 0);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
}

TEST(NextDifference, ALongerFirstFileReachesItsTail)
{
    Compare c;
    c.load(1000, 600, {});
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 560);
    EXPECT_EQ(c.shown(0), " 0000230:");
    c.at(900);
    c.v.previousDifference();
    EXPECT_EQ(c.offset(), 560);
}

TEST(NextDifference, ASecondFileLongerThanTheFirstHasAnUnreachableTail)
{
    // The shared offset stays below the first file's length, so the tail
    // run at 600 cannot be shown.
    Compare c;
    c.load(600, 1000, {});
    c.v.nextDifference();
    EXPECT_EQ(c.ui.beeps, 1);
    EXPECT_EQ(c.offset(), 0);
}

TEST(NextDifference, ARunThatRunsIntoTheLongerSecondFileIsReachable)
{
    Compare c;
    c.load(600, 1000, {{590, 600}});
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 544);
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 544);
    EXPECT_EQ(c.ui.beeps, 1);
}

TEST(NextDifference, ADifferenceAtZeroIsFoundGoingBack)
{
    Compare c;
    c.load(1000, 1000, {{0, 1}, {999, 1000}});
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 960);
    EXPECT_EQ(c.shown(0), " 00003C0:");
    c.v.previousDifference();
    EXPECT_EQ(c.offset(), 0);
    EXPECT_EQ(c.ui.beeps, 0);
}

// F6 after a count of the pair starts reading at the first difference the
// count found; once a file is written again that answer is not trusted, so
// a difference made earlier in it is still found.
TEST(NextDifference, TheCountsFirstDifferenceHoldsOnlyForThePairItCounted)
{
    Compare c;
    c.load(4096, 4096, {{3000, 3001}});
    auto count = c.v.countTask();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->runHere().first, std::optional<std::int64_t>(3000));
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 3000 / 16 * 16 - 32);

    c.at(0);
    std::string b(4096, '\0');
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>(i % 251);
    b[3000] = static_cast<char>(~b[3000]);
    b[1000] = static_cast<char>(~b[1000]); // same length, written later
    struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    const std::string path = c.dir.write("two.bin", b);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    c.v.nextDifference();
    EXPECT_EQ(c.offset(), 1000 / 16 * 16 - 32);
}

TEST(NextDifference, OutsideComparisonModeOnlyBeep)
{
    Compare c; // nothing loaded yet
    c.v.nextDifference();
    c.v.previousDifference();
    EXPECT_EQ(c.ui.beeps, 2);
    EXPECT_FALSE(c.v.differenceTask(true).has_value());

    c.v.openInto(0, c.dir.write("one.bin", std::string(1000, 'a')));
    c.v.stepForward(16);
    c.ui.clearDrawing();
    c.v.nextDifference();
    c.v.previousDifference();
    EXPECT_EQ(c.ui.beeps, 4);
    EXPECT_EQ(c.offset(), 16);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
    EXPECT_FALSE(c.v.differenceTask(true).has_value());
}

// --- The task the window runs off its thread --------------------------------

TEST(DifferenceTask, ACancelledSearchLeavesEverythingAsItWas)
{
    Compare c;
    c.load(8192, 8192, {{8000, 8001}});
    c.at(100);
    std::atomic<bool> cancel{false};
    auto task = c.v.differenceTask(true, 64);
    ASSERT_TRUE(task.has_value());
    const RunSearch r = task->run(cancel, [&](std::int64_t, std::int64_t) { cancel = true; });
    ASSERT_TRUE(r.cancelled());
    task->finish(r);
    EXPECT_EQ(c.offset(), 100);
    EXPECT_EQ(c.ui.beeps, 0);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
    EXPECT_EQ(c.ui.drawCount(1), 0u);
}

TEST(DifferenceTask, AFoundRunIsAppliedLikeNext)
{
    Compare c;
    c.load(8192, 8192, {{8000, 8001}});
    auto task = c.v.differenceTask(true, 64);
    ASSERT_TRUE(task.has_value());
    task->runHere();
    EXPECT_EQ(c.offset(), 0x1F20); // 8000 is $1F40, a row start: two rows above
    EXPECT_EQ(c.shown(0), " 0001F20:");
    EXPECT_EQ(c.shown(1), " 0001F20:");
}

TEST(DifferenceTask, AnAnswerPastTheFirstFilesEndBeeps)
{
    Compare c;
    c.load(600, 1000, {});
    auto task = c.v.differenceTask(true);
    ASSERT_TRUE(task.has_value());
    task->finish(RunSearch{ScanStatus::Found, 600});
    task->finish(RunSearch{});
    EXPECT_EQ(c.ui.beeps, 2);
    EXPECT_EQ(c.offset(), 0);
    EXPECT_EQ(c.ui.drawCount(0), 0u);
}

// --- Beyond 4 GiB ------------------------------------------------------------

TEST(NextDifferenceLarge, SparseFilesOfSixGiB)
{
    constexpr std::int64_t size = std::int64_t{6} << 30;
    constexpr std::int64_t at = 0x140000010;
    Compare c;
    c.v.openInto(0, c.dir.sparse("one.bin", size, 0, ""));
    c.v.openInto(1, c.dir.sparse("two.bin", size, at, "x"));
    ASSERT_TRUE(c.v.state().comparing());
    c.ui.clearDrawing();

    // A search cancelled part way leaves the offset and the panels alone.
    {
        std::atomic<bool> cancel{false};
        std::int64_t lastDone = 0;
        auto task = c.v.differenceTask(true);
        ASSERT_TRUE(task.has_value());
        const RunSearch r = task->run(cancel, [&](std::int64_t done, std::int64_t) {
            lastDone = done;
            if (done >= (std::int64_t{1} << 30))
                cancel = true;
        });
        EXPECT_TRUE(r.cancelled());
        EXPECT_GE(lastDone, std::int64_t{1} << 30);
        EXPECT_LT(lastDone, at);
        task->finish(r);
        EXPECT_EQ(c.offset(), 0);
        EXPECT_EQ(c.ui.beeps, 0);
        EXPECT_EQ(c.ui.drawCount(0), 0u);
    }

    c.v.nextDifference();
    EXPECT_EQ(c.offset(), at - 0x20);
    EXPECT_EQ(c.shown(0), " 13FFFFFF0:");
    EXPECT_EQ(c.shown(1), " 13FFFFFF0:");
    EXPECT_EQ(c.ui.beeps, 0);
}

} // namespace
