// The running count (differing bytes and the first difference) over two
// cached 64 MiB files in which 1 % of the bytes differ, beside identical
// files (where memcmp passes every block) and the plain read of both files.

#include "BenchSupport.h"
#include "compare/DiffScan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// A power of two: 2^26 = 67,108,864 bytes, of which kSize / 100 = 671,088 are made to differ.
constexpr std::int64_t kSize = std::int64_t{64} << 20;

// The directory is declared first, so it is constructed before the descriptors and destroyed after
// them.
struct Files {
    bench_support::ScratchDir dir;
    bench_support::ReadFd fa, fb, fsame;
    std::int64_t expected = 0;

    Files()
    {
        const std::vector<char> data = bench_support::randomBytes(static_cast<std::size_t>(kSize), 11);
        std::vector<char> other = data;
        // 1 % of the positions, drawn at random, changed to another value.
        std::mt19937_64 rng(12);
        // Marks the positions already changed. Without it a position drawn twice would count
        // twice, and the second XOR could even restore the original byte, leaving fewer
        // differences than expected.
        std::vector<bool> hit(static_cast<std::size_t>(kSize));
        // k advances only after a byte has really been changed, so a repeated draw costs another
        // turn and the total stays exact.
        for (std::int64_t k = 0; k < kSize / 100;) {
            // 2^64 is a multiple of kSize, so the remainder favours no position.
            const auto at = static_cast<std::size_t>(rng() % static_cast<std::uint64_t>(kSize));
            if (hit[at])
                continue;
            hit[at] = true;
            // The mask lies in 1..255 and is never 0, so the byte must change: 0x41 with mask 0x01
            // becomes 0x40.
            other[at] = static_cast<char>(other[at] ^ static_cast<char>(1 + rng() % 255));
            ++k;
        }
        expected = kSize / 100;
        // The returned filler holds a reference to the vector, not a copy of its 64 MiB. The
        // vector must outlive the filler, as data and other do here.
        auto copyOf = [](const std::vector<char>& v) {
            return [&v](std::int64_t at, char* out, std::int64_t n) {
                std::memcpy(out, v.data() + at, static_cast<std::size_t>(n));
            };
        };
        bench_support::writeFile(dir.file("a"), kSize, copyOf(data));
        bench_support::writeFile(dir.file("b"), kSize, copyOf(other));
        // Same bytes as "a" but a file of its own, so the identical case still reads two separate
        // files.
        bench_support::writeFile(dir.file("same"), kSize, copyOf(data));
        for (const char* n : {"a", "b", "same"})
            bench_support::warm(dir.file(n));
        // The descriptors start out default-constructed and are assigned only here, because the
        // files must exist before they can be opened for reading.
        fa = bench_support::ReadFd(dir.file("a"));
        fb = bench_support::ReadFd(dir.file("b"));
        fsame = bench_support::ReadFd(dir.file("same"));
    }
};

// Benchmark functions receive nothing but the state, so they reach the files through this pointer.
// It is valid only while main runs them.
Files* files = nullptr;

void BM_CountOnePercent(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh scan for each iteration, so no iteration starts from what an earlier one left in
        // the object. Its construction is part of the time.
        compare::DiffScan scan(files->fa, kSize, files->fb, kSize);
        const compare::DiffCount c = scan.count();
        if (c.differing != files->expected)
            state.SkipWithError("wrong count");
    }
    // The size of one file is counted although two are read, so the rate is per file. All four
    // benchmarks count this way and can be compared directly.
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_CountIdentical(benchmark::State& state)
{
    for (auto _ : state) {
        compare::DiffScan scan(files->fa, kSize, files->fsame, kSize);
        const compare::DiffCount c = scan.count();
        // Identical files must give both a zero count and no first difference.
        if (c.differing != 0 || c.first)
            state.SkipWithError("wrong count");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_ForEachRunOnePercent(benchmark::State& state)
{
    // Every run in turn, as a listing of the differences would visit them:
    // about 670 000 runs, nearly all one byte long.
    for (auto _ : state) {
        compare::DiffScan scan(files->fa, kSize, files->fb, kSize);
        std::int64_t bytes = 0;
        scan.forEachRun(0, [&](const compare::DiffRun& r, const compare::RunHead&) {
            bytes += r.length;
            return true;
        });
        // The lengths must add up to the number of changed bytes, however these group into runs:
        // two changed neighbours make one run of length 2, not two runs.
        if (bytes != files->expected)
            state.SkipWithError("wrong runs");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_PlainPreadBoth(benchmark::State& state)
{
    // What reading alone costs: both files, 1 MiB at a time, no comparison.
    std::vector<char> x(compare::DiffScan::kDefaultBlock), y(compare::DiffScan::kDefaultBlock);
    for (auto _ : state) {
        // The step is the scan's own default block, so both sides ask for the same amount per
        // read.
        for (std::int64_t at = 0; at < kSize; at += static_cast<std::int64_t>(x.size())) {
            benchmark::DoNotOptimize(::pread(files->fa, x.data(), x.size(), at));
            benchmark::DoNotOptimize(::pread(files->fb, y.data(), y.size(), at));
        }
        // Makes the compiler treat the buffers' contents as observed in each iteration.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

// Rates and iteration counts go by wall-clock time. main looks the results up by these function
// names, so a renamed function must be renamed there too.
BENCHMARK(BM_CountOnePercent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountIdentical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForEachRunOnePercent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainPreadBoth)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Built before the benchmarks start, so that creating and warming the files stays outside
    // their times.
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    // Bytes per nanosecond equal GB/s with 10^9 bytes to the GB: 67,108,864 bytes in 16,000,000 ns
    // give 4.19. The test for a positive time also guards the division.
    if (const double ns = reporter.time("BM_CountOnePercent"); ns > 0)
        std::printf("\ncount, 1 %% differing: %.2f GB/s of each file (median; target >= 4 GB/s)\n",
                    static_cast<double>(kSize) / ns);
    if (const double ns = reporter.time("BM_CountIdentical"); ns > 0)
        std::printf("count, identical:     %.2f GB/s\n", static_cast<double>(kSize) / ns);
    if (const double ns = reporter.time("BM_ForEachRunOnePercent"); ns > 0)
        std::printf("every run, 1 %% differing: %.2f GB/s\n", static_cast<double>(kSize) / ns);
    // Reading alone bounds the count; on a busy machine this shows how close it comes.
    const double plain = reporter.time("BM_PlainPreadBoth");
    // Times are inverse to speeds, hence plain over count: a plain read of 8 ms and a count of 10
    // ms print 0.80.
    if (const double ns = reporter.time("BM_CountIdentical"); ns > 0 && plain > 0)
        std::printf("speed of the count (identical) / plain read of both files: %.2f\n", plain / ns);
    files = nullptr;
    return 0;
}
