// The aligned job's work: the same hunks as the headless `--diff --align` on
// the same pair, handed over in batches as they come; progress; Cancel; and
// a file that shrinks or is written while the job runs.
#include "TempDir.h"
#include "cli/CliRun.h"
#include "compare/Aligner.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "viewer/AlignTask.h"
#include "viewer/AlignmentTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using compare::Hunk;
using compare::HunkKind;
using testing_support::TempDir;
using viewer::AlignInput;
using viewer::AlignTask;

namespace {

/// A hunk as the headless mode's line tells it: kind, both offsets, length
/// and the first bytes of each side.
struct Told {
    std::string kind;
    std::int64_t at1 = 0, at2 = 0, length = 0;
    std::vector<int> bytes[2];
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* os)
{
    *os << t.kind << ' ' << t.at1 << ' ' << t.at2 << ' ' << t.length << " (" << t.bytes[0].size() << '|'
        << t.bytes[1].size() << " bytes)";
}

/// The hunk lines of `--diff --align` read back; the summary line is left out.
std::vector<Told> toldByHeadless(const std::string& a, const std::string& b)
{
    const cli_test::Result r = cli_test::run({"--diff", "--align", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<Told> out;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Told t;
        std::string at1, at2;
        words >> t.kind >> at1 >> at2 >> t.length;
        if (t.kind != "changed" && t.kind != "inserted" && t.kind != "deleted")
            continue; // the summary
        t.at1 = std::stoll(at1, nullptr, 16);
        t.at2 = std::stoll(at2, nullptr, 16);
        int side = 0;
        for (std::string w; words >> w;) {
            if (w == "|")
                side = 1;
            else if (w != "-" && w != "...")
                t.bytes[side].push_back(std::stoi(w, nullptr, 16));
        }
        out.push_back(t);
    }
    return out;
}

Told toldOf(const Hunk& h)
{
    static const char* const kWords[] = {"changed", "inserted", "deleted"};
    Told t{kWords[static_cast<int>(h.kind)], h.at[0], h.at[1], h.length, {}};
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < h.head.count[f]; ++i)
            t.bytes[f].push_back(h.head.bytes[f][i]);
    return t;
}

std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

/// A pair like a firmware image and its next build: 1 MiB, two insertions
/// (5 and 300 bytes), one deletion (17 bytes), and changed bytes between.
struct Firmware {
    TempDir dir;
    std::string a = randomBytes(1 << 20, 7);
    std::string b;
    std::string pathA, pathB;
    int fd[2] = {-1, -1};

    Firmware()
    {
        b = a;
        b.insert(800000, std::string(300, '\xA5'));
        b[600000] = static_cast<char>(~b[600000]);
        b.erase(400000, 17);
        b[300000] = static_cast<char>(~b[300000]);
        b[300001] = static_cast<char>(~b[300001]);
        b.insert(0x1234, "\x01\x02\x03\x04\x05");
        b[0x1000] = static_cast<char>(~b[0x1000]);
        pathA = dir.write("a.bin", a);
        pathB = dir.write("b.bin", b);
        fd[0] = ::open(pathA.c_str(), O_RDONLY | O_CLOEXEC);
        fd[1] = ::open(pathB.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~Firmware()
    {
        for (int f : fd)
            ::close(f);
    }
    AlignInput input(int f) const
    {
        const platform::FileLook look = platform::lookAt(fd[f]);
        return AlignInput{fd[f], look.length, look.written, ""};
    }
};

} // namespace

TEST(AlignTask, SameHunksAsTheHeadlessAlignInBatches)
{
    Firmware pair;
    const std::vector<Told> want = toldByHeadless(pair.pathA, pair.pathB);
    ASSERT_GE(want.size(), 6u);

    // A small block makes the job long enough for the window to take
    // batches now and then: here each wake takes what is waiting.
    AlignTask task(pair.input(0), pair.input(1), 4096);
    std::atomic<bool> cancel{false};
    // Each wake's batch goes into the table with how far file 1 is
    // settled: a hunk that came later but started before that would be
    // refused by the table.
    viewer::AlignmentTable table(pair.input(0).length, pair.input(1).length);
    std::vector<Told> got;
    std::int64_t settled = 0;
    const auto take = [&] {
        const std::vector<Hunk> batch = task.takeHunks(&settled);
        table.append(batch);
        table.settle(settled);
        for (const Hunk& h : batch)
            got.push_back(toldOf(h));
    };
    int wakes = 0;
    std::vector<std::int64_t> progress;
    const viewer::AlignOutcome outcome = task.run(
        cancel, [&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 1 << 20);
            progress.push_back(done);
        },
        [&] {
            ++wakes;
            take();
        });
    take(); // what came after the last wake
    EXPECT_EQ(outcome.status, compare::ScanStatus::Found);
    EXPECT_EQ(outcome.hunks, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(settled, 1 << 20) << "settled to the end when the job ends";
    table.finish();
    EXPECT_EQ(got, want);
    EXPECT_GT(wakes, static_cast<int>(want.size())) << "every hunk wakes the window, and so does reading on";
    EXPECT_EQ(table.total(HunkKind::Inserted).bytes, 305);
    EXPECT_EQ(table.total(HunkKind::Deleted).bytes, 17);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 1 << 20);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(AlignTask, HunksGatherWhileNobodyTakesThem)
{
    Firmware pair;
    const std::vector<Told> want = toldByHeadless(pair.pathA, pair.pathB);
    AlignTask task(pair.input(0), pair.input(1));
    std::atomic<bool> cancel{false};
    int wakes = 0;
    // The window is busy: the job runs on another thread, and nothing is
    // taken until it ends.
    std::thread worker([&] { task.run(cancel, {}, [&] { ++wakes; }); });
    worker.join();
    EXPECT_EQ(wakes, 1) << "one wake until the waiting hunks are taken";
    std::vector<Told> got;
    for (const Hunk& h : task.takeHunks())
        got.push_back(toldOf(h));
    EXPECT_EQ(got, want);
    EXPECT_TRUE(task.takeHunks().empty());
}

TEST(AlignTask, CancelStopsAtOnceAndHandsNothingMore)
{
    Firmware pair;
    {
        AlignTask task(pair.input(0), pair.input(1), 4096);
        std::atomic<bool> cancel{true};
        EXPECT_EQ(task.run(cancel).status, compare::ScanStatus::Cancelled);
        EXPECT_TRUE(task.takeHunks().empty());
    }
    AlignTask task(pair.input(0), pair.input(1), 4096);
    std::atomic<bool> cancel{false};
    std::size_t taken = 0;
    const viewer::AlignOutcome outcome = task.run(cancel, {}, [&] {
        taken += task.takeHunks().size();
        if (taken > 0)
            cancel = true; // Cancel pressed once the first hunk shows
    });
    EXPECT_EQ(outcome.status, compare::ScanStatus::Cancelled);
    EXPECT_EQ(taken, 1u);
    EXPECT_TRUE(task.takeHunks().empty()) << "no hunk is handed over after Cancel";
}

/// F6 past what the job has found waits for it on another thread: for the
/// first hunk from a place on, for the job to have settled up to a place,
/// for a count of hunks; each wait ends when the job ends or on Cancel.
TEST(AlignTask, WaitsEndWhenTheJobHasComeFarEnoughOrEnds)
{
    Firmware pair;
    AlignTask task(pair.input(0), pair.input(1), 4096);
    std::atomic<bool> cancel{false};
    // The job starts only when the waits are under way.
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go)
            std::this_thread::yield();
        task.run(cancel);
    });
    std::atomic<bool> never{false};
    using Waited = AlignTask::Waited;
    go = true;
    EXPECT_EQ(task.waitForHunkFrom(700000, never), Waited::Reached) << "the insertion at 800000";
    std::int64_t settled = 0;
    std::vector<Hunk> got = task.takeHunks(&settled);
    ASSERT_FALSE(got.empty());
    EXPECT_GE(got.back().at[0], 700000);
    EXPECT_EQ(task.waitForSettled(900000, never), Waited::Reached);
    EXPECT_EQ(task.waitForHunkCount(100, never), Waited::Finished) << "the pair has six";
    worker.join();
    EXPECT_EQ(task.waitForSettled(1 << 20, never), Waited::Reached);

    AlignTask idle(pair.input(0), pair.input(1), 4096); // its job never starts
    std::atomic<bool> pressed{true};
    EXPECT_EQ(idle.waitForHunkFrom(0, pressed), Waited::Cancelled);
}

TEST(AlignTask, AFileThatChangesRaisesAnIoError)
{
    {
        Firmware pair;
        const AlignInput before = pair.input(1);
        ASSERT_EQ(::truncate(pair.pathB.c_str(), before.length / 2), 0); // shrinks before the job reads it
        AlignTask task(pair.input(0), before);
        std::atomic<bool> cancel{false};
        EXPECT_THROW(task.run(cancel), platform::IoError);
    }
    {
        // Written over at the same length: only its write time tells.
        Firmware pair;
        AlignInput before = pair.input(0);
        const timespec times[2] = {{0, UTIME_OMIT}, {before.written / 1'000'000'000 + 10, 0}};
        ASSERT_EQ(::futimens(pair.fd[0], times), 0);
        AlignTask task(before, pair.input(1));
        std::atomic<bool> cancel{false};
        try {
            task.run(cancel);
            ADD_FAILURE() << "no error";
        } catch (const platform::IoError& e) {
            EXPECT_NE(std::string(e.what()).find("File-1"), std::string::npos) << e.what();
        }
    }
}

TEST(AlignTask, IdenticalFilesGiveNoHunks)
{
    TempDir dir;
    const std::string same = randomBytes(100000, 4);
    const std::string pa = dir.write("a", same), pb = dir.write("b", same);
    const int fa = ::open(pa.c_str(), O_RDONLY | O_CLOEXEC), fb = ::open(pb.c_str(), O_RDONLY | O_CLOEXEC);
    AlignTask task({fa, 100000, -1, "a"}, {fb, 100000, -1, "b"});
    std::atomic<bool> cancel{false};
    int wakes = 0;
    const viewer::AlignOutcome outcome = task.run(cancel, {}, [&] { ++wakes; });
    EXPECT_EQ(outcome.status, compare::ScanStatus::Found);
    EXPECT_EQ(outcome.hunks, 0);
    EXPECT_EQ(wakes, 0);
    ::close(fa);
    ::close(fb);
}
