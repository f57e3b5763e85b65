// The alignment table with a million hunks: its memory per hunk, beside a
// plain vector of the aligner's hunks; a lookup (the counterpart of an offset)
// beside a bare binary search over a plain array of the same offsets;
// appending beside pushing onto a vector; and the cells of an aligned page
// beside the plain comparison's loop over a page of bytes.

#include "BenchSupport.h"
#include "compare/Aligner.h"
#include "viewer/AlignedPage.h"
#include "viewer/AlignmentTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

// Measures the alignment table against plain vectors and loops on one fixed set of synthetic
// hunks. The hunk list is built on first use and gives the two file lengths, which in turn bound
// the table and the probed offsets. Fixed seeds give a table lookup and its baseline the same data
// and the same probes. main builds the list and the shared table before any benchmark starts, then
// prints three ratios from the median times the reporter kept. The memory benchmarks report
// through counters instead.
constexpr std::size_t kHunks = 1'000'000;

/// A million hunks as a 10 GiB pair would give them: changes, insertions
/// and deletions of a few bytes, about 10 KiB apart.
const std::vector<compare::Hunk>& hunks()
{
    static const std::vector<compare::Hunk> list = [] {
        std::mt19937_64 rng(11);
        std::vector<compare::Hunk> out;
        out.reserve(kHunks);
        // The offset just past the previous hunk in each file. Both files advance by the same gap,
        // because the bytes between hunks pair up, and a gap of at least 1 keeps neighbouring
        // hunks from touching.
        std::int64_t end[2] = {0, 0};
        for (std::size_t i = 0; i < kHunks; ++i) {
            const std::int64_t gap = 1 + static_cast<std::int64_t>(rng() % 20000);
            const auto kind = static_cast<compare::HunkKind>(rng() % 3);
            // For example, a first gap of 100 and an insertion of 5 bytes give at = {100, 100} and
            // end = {100, 105}; a next gap of 50 then gives {150, 155}.
            compare::Hunk h{kind, {end[0] + gap, end[1] + gap}, 1 + static_cast<std::int64_t>(rng() % 64), {}};
            for (int f = 0; f < 2; ++f) {
                const bool holds = kind == compare::HunkKind::Changed ||
                                   (f == 0 ? kind == compare::HunkKind::Deleted : kind == compare::HunkKind::Inserted);
                // The count is capped at 8: a hunk of 64 bytes gets 8, one of 5 gets 5, and a file
                // that holds none of the hunk gets 0.
                h.head.count[f] = holds ? static_cast<int>(std::min<std::int64_t>(h.length, 8)) : 0;
                end[f] = h.at[f] + (holds ? h.length : 0);
            }
            out.push_back(h);
        }
        return out;
    }();
    return list;
}

std::int64_t length(int f)
{
    const compare::Hunk& last = hunks().back();
    // The hunk's length is added even for a file that holds none of it, so the result lies past
    // every hunk in either case.
    return last.at[f] + last.length + 10000;
}

const viewer::AlignmentTable& table()
{
    static const viewer::AlignmentTable t = [] {
        viewer::AlignmentTable made(length(0), length(1));
        made.append(hunks());
        // Comes after the last append; from here on the benchmarks only read the table.
        made.finish();
        return made;
    }();
    return t;
}

std::vector<std::int64_t> probes()
{
    std::mt19937_64 rng(5);
    // Random offsets within file 1, so that successive lookups land far apart in the table instead
    // of on the same few entries.
    std::vector<std::int64_t> out(4096);
    for (auto& p : out)
        p = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(length(0)));
    return out;
}

/// Heap bytes in use, the blocks malloc maps on their own included.
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped outside the arenas and counted only in hblkhd; without it a big
    // vector would hardly show.
    return m.uordblks + m.hblkhd;
}

void BM_TableMemoryPerHunk(benchmark::State& state)
{
    for (auto _ : state) {
        // The shared hunk list already exists by now, so the difference holds only what the table
        // allocates. The table must still be alive at the second reading.
        const std::size_t before = heapInUse();
        viewer::AlignmentTable t(length(0), length(1));
        t.append(hunks());
        const std::size_t after = heapInUse();
        state.counters["heap_B_per_hunk"] = static_cast<double>(after - before) / kHunks;
        state.counters["held_B_per_hunk"] = static_cast<double>(t.memoryBytes()) / kHunks;
    }
}
BENCHMARK(BM_TableMemoryPerHunk)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BaselineVectorOfHunksMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        std::vector<compare::Hunk> v;
        // Pushed one by one without reserve, so the spare capacity left by growth counts towards
        // the memory too.
        for (const compare::Hunk& h : hunks())
            v.push_back(h);
        const std::size_t after = heapInUse();
        state.counters["heap_B_per_hunk"] = static_cast<double>(after - before) / kHunks;
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_BaselineVectorOfHunksMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TableAppendMillion(benchmark::State& state)
{
    for (auto _ : state) {
        viewer::AlignmentTable t(length(0), length(1));
        t.append(hunks());
        benchmark::DoNotOptimize(t.size());
    }
}
BENCHMARK(BM_TableAppendMillion)->Unit(benchmark::kMillisecond);

void BM_BaselineVectorPushBackMillion(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<compare::Hunk> v;
        for (const compare::Hunk& h : hunks())
            v.push_back(h);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_BaselineVectorPushBackMillion)->Unit(benchmark::kMillisecond);

void BM_TableCounterpart(benchmark::State& state)
{
    const viewer::AlignmentTable& t = table();
    const std::vector<std::int64_t> at = probes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.counterpart(0, at[i]));
        i = (i + 1) % at.size();
    }
}
BENCHMARK(BM_TableCounterpart);

void BM_BaselineBareBinarySearch(benchmark::State& state)
{
    // Only file 1's offsets, packed together, so the search touches nothing else. They ascend
    // strictly, as upper_bound needs, and are copied before the timed loop.
    static const std::vector<std::int64_t> starts = [] {
        std::vector<std::int64_t> s;
        for (const compare::Hunk& h : hunks())
            s.push_back(h.at[0]);
        return s;
    }();
    const std::vector<std::int64_t> at = probes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), at[i]));
        i = (i + 1) % at.size();
    }
}
BENCHMARK(BM_BaselineBareBinarySearch);

void BM_AlignedCellsOfBothPages(benchmark::State& state)
{
    const viewer::AlignmentTable& t = table();
    const std::vector<std::int64_t> at = probes();
    std::vector<std::uint8_t> bytes(256, 0x41);
    // Allocated once outside the loop, so only filling the cells is timed.
    std::vector<dump::CellMatch> cells[2] = {std::vector<dump::CellMatch>(256), std::vector<dump::CellMatch>(256)};
    std::size_t i = 0;
    for (auto _ : state) {
        const viewer::PageSpan upper{at[i], 256, bytes.data()};
        // The lookup of the lower page's offset is part of the measured time.
        const viewer::PageSpan lower{t.counterpart(0, at[i]).offset, 256, bytes.data()};
        viewer::alignedCells(t, 0, upper, lower, cells[0]);
        viewer::alignedCells(t, 1, lower, upper, cells[1]);
        benchmark::DoNotOptimize(cells[0].data());
        benchmark::DoNotOptimize(cells[1].data());
        i = (i + 1) % at.size();
    }
}
BENCHMARK(BM_AlignedCellsOfBothPages);

void BM_BaselinePlainPageCompare(benchmark::State& state)
{
    std::vector<std::uint8_t> a(256, 0x41), b(256, 0x41);
    std::vector<std::uint8_t> red(256);
    for (auto _ : state) {
        // Makes the compiler assume that a may have changed; otherwise it could compare the
        // constant arrays once and reuse the result.
        benchmark::DoNotOptimize(a.data());
        for (std::size_t k = 0; k < 256; ++k)
            red[k] = a[k] != b[k];
        benchmark::DoNotOptimize(red.data());
    }
}
BENCHMARK(BM_BaselinePlainPageCompare);

} // namespace

int main(int argc, char** argv)
{
    hunks();
    table();
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const auto ratio = [&](const char* a, const char* b) {
        // A benchmark left out by a command line filter has time 0; the ratio is then 0 instead of
        // a division by zero.
        const double tb = reporter.time(b);
        return tb > 0 ? reporter.time(a) / tb : 0.0;
    };
    std::printf("\ncounterpart / bare binary search:      %.2f\n",
                ratio("BM_TableCounterpart", "BM_BaselineBareBinarySearch"));
    std::printf("append / vector push_back:             %.2f\n",
                ratio("BM_TableAppendMillion", "BM_BaselineVectorPushBackMillion"));
    // The first time covers a lookup and the cells of both pages, the second a single pass over
    // 256 byte pairs.
    std::printf("aligned cells of two pages / plain page compare: %.2f\n",
                ratio("BM_AlignedCellsOfBothPages", "BM_BaselinePlainPageCompare"));
    return 0;
}
