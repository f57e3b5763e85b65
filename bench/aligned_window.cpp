// The aligned comparison as the window runs it, on two cached 256 MiB files
// that share most of their content: file 2 has 250 changed places and 25
// insertions or deletions of 1 to 4,096 bytes.
// - The window's job (viewer::AlignTask) beside the count of differing
//   bytes (compare::DiffScan::count) on the same pair: both read both files
//   once; the job must also line them up again 25 times.
// - A page move (the viewer's move and redraw on a canvas that draws
//   nothing): in the plain comparison, in the aligned comparison with the
//   whole table, and in the aligned comparison while the job runs on
//   another thread, its hunks taken in batches as the window does. The
//   slowest move is reported beside the mean (max_us).
// - The difference map's strip of 1,000 rows read from its buckets, which
//   the window does when the page moves, beside the page move itself.
// Needs 1 GiB of free memory for the files and the cache.

#include "BenchSupport.h"
#include "FakeFrontend.h"
#include "NullFrontend.h"
#include "viewer/AlignTask.h"
#include "viewer/DifferenceMap.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t kSize = std::int64_t{256} << 20;
constexpr int kChanges = 250;
constexpr int kShifts = 25;

using bench_support::NullFrontend;

/// The pair, written once for the whole program and kept in the cache.
struct Pair {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a.bin");
    std::string b = dir.file("b.bin");
    std::int64_t lengthB = 0;

    Pair()
    {
        // Random bytes, one 64-bit word at a time (fast enough for 256 MiB).
        std::vector<char> one(static_cast<std::size_t>(kSize));
        std::uint64_t x = 0x9E3779B97F4A7C15u;
        for (std::size_t i = 0; i + 8 <= one.size(); i += 8) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            std::memcpy(one.data() + i, &x, 8);
        }
        std::mt19937_64 rng(11);
        std::vector<std::int64_t> places;
        for (int i = 0; i < kChanges + kShifts; ++i)
            places.push_back(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(kSize - 8192)));
        std::sort(places.begin(), places.end());
        std::vector<char> two;
        two.reserve(one.size() + kShifts * 4096);
        std::int64_t from = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::int64_t at = std::max(places[i], from);
            two.insert(two.end(), one.begin() + from, one.begin() + at);
            const int length = 1 + static_cast<int>(rng() % 4096);
            if (i % 11 == 5) { // an insertion
                for (int k = 0; k < length; ++k)
                    two.push_back(static_cast<char>(rng()));
                from = at;
            } else if (i % 11 == 10) { // a deletion
                from = at + length;
            } else { // a change of a few bytes
                const int n = 1 + static_cast<int>(rng() % 8);
                for (int k = 0; k < n; ++k)
                    two.push_back(static_cast<char>(~one[static_cast<std::size_t>(at + k)]));
                from = at + n;
            }
        }
        two.insert(two.end(), one.begin() + from, one.end());
        lengthB = static_cast<std::int64_t>(two.size());
        const auto write = [](const std::string& path, const std::vector<char>& data) {
            bench_support::writeFile(path, static_cast<std::int64_t>(data.size()),
                                     [&](std::int64_t at, char* out, std::int64_t n) {
                                         std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
                                     });
        };
        write(a, one);
        write(b, two);
        bench_support::warm(a);
        bench_support::warm(b);
    }
};

Pair& pair()
{
    static Pair p;
    return p;
}

viewer::AlignOutcome alignAll(viewer::AlignTask& task, const std::atomic<bool>& cancel,
                              std::vector<compare::Hunk>* hunks = nullptr)
{
    return task.run(cancel, {}, [&] {
        if (hunks) {
            std::vector<compare::Hunk> got = task.takeHunks();
            hunks->insert(hunks->end(), got.begin(), got.end());
        }
    });
}

void BM_AlignJob(benchmark::State& state)
{
    Pair& p = pair();
    const bench_support::ReadFd a(p.a), b(p.b);
    const std::atomic<bool> never{false};
    std::int64_t hunks = 0;
    for (auto _ : state) {
        viewer::AlignTask task({a, kSize, -1, "a"}, {b, p.lengthB, -1, "b"});
        hunks = alignAll(task, never).hunks;
    }
    state.counters["hunks"] = static_cast<double>(hunks);
    state.SetBytesProcessed(state.iterations() * (kSize + p.lengthB));
}

void BM_CountYardstick(benchmark::State& state)
{
    Pair& p = pair();
    const bench_support::ReadFd a(p.a), b(p.b);
    for (auto _ : state) {
        compare::DiffScan scan(a, kSize, b, p.lengthB);
        benchmark::DoNotOptimize(scan.count());
    }
    state.SetBytesProcessed(state.iterations() * (kSize + p.lengthB));
}

enum class Mode { Plain, AlignedWhole, AlignedWhileJobRuns };

/// Page moves of 0x1234 bytes (a page and a part, so every move draws a new
/// pair of pages), wrapping before the end.
void pageMoves(benchmark::State& state, Mode mode)
{
    Pair& p = pair();
    NullFrontend ui;
    viewer::Viewer v(ui);
    v.state().lineHeight = 20;
    v.state().panelHeight = 360;
    v.openInto(0, p.a);
    v.openInto(1, p.b);

    std::atomic<bool> stop{false};
    std::thread job;
    std::unique_ptr<viewer::AlignTask> running;
    const bench_support::ReadFd a(p.a), b(p.b);
    if (mode != Mode::Plain) {
        v.startAlignment();
        running = std::make_unique<viewer::AlignTask>(viewer::AlignInput{a, kSize, -1, "a"},
                                                      viewer::AlignInput{b, p.lengthB, -1, "b"});
        if (mode == Mode::AlignedWhole) {
            alignAll(*running, stop);
            for (const compare::Hunk& h : running->takeHunks())
                v.alignment()->append(h);
            v.alignment()->finish();
        } else {
            // Again and again, so the job runs for as long as the moves do.
            job = std::thread([&] {
                while (!stop.load()) {
                    viewer::AlignTask again({a, kSize, -1, "a"}, {b, p.lengthB, -1, "b"});
                    alignAll(again, stop);
                }
            });
        }
    }
    std::int64_t offset = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        v.moveTo(offset);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, us);
        offset = (offset + 0x1234) % (kSize - 0x10000);
    }
    stop = true;
    if (job.joinable())
        job.join();
    state.counters["max_us"] = slowest;
}

void BM_PageMove_Plain(benchmark::State& state) { pageMoves(state, Mode::Plain); }
void BM_PageMove_AlignedWholeTable(benchmark::State& state) { pageMoves(state, Mode::AlignedWhole); }
void BM_PageMove_AlignedWhileTheJobRuns(benchmark::State& state) { pageMoves(state, Mode::AlignedWhileJobRuns); }

/// What the map strip reads when the page moves: its rows from the buckets.
void BM_MapStripRows(benchmark::State& state)
{
    viewer::DifferenceMap map(std::int64_t{100} << 30);
    std::mt19937_64 rng(3);
    for (int i = 0; i < 100000; ++i)
        map.addRun(static_cast<std::int64_t>(rng() % (std::uint64_t{100} << 30)), 1 + static_cast<std::int64_t>(rng() % 64));
    for (auto _ : state)
        benchmark::DoNotOptimize(map.rows(1000));
}

BENCHMARK(BM_AlignJob)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CountYardstick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PageMove_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageMove_AlignedWholeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageMove_AlignedWhileTheJobRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapStripRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
