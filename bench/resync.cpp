// resynchronise over a cached pair at its widest (±64 KiB, nothing agrees
// again, so every place is looked at), beside the plainest baseline: reading
// the same stretches of both files.

#include "BenchSupport.h"
#include "compare/Resync.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Large enough that a start in the middle has 4 MiB on either side, far more than the 64 KiB
// searched.
constexpr std::int64_t kSize = std::int64_t{8} << 20;

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a.bin");
    std::string b = dir.file("b.bin");
    bench_support::ReadFd fa;
    bench_support::ReadFd fb;

    Files()
    {
        // Two different seeds give unrelated contents, so the search finds no place to agree and
        // cannot end early.
        const std::vector<char> x = bench_support::randomBytes(static_cast<std::size_t>(kSize), 3);
        const std::vector<char> y = bench_support::randomBytes(static_cast<std::size_t>(kSize), 4);
        bench_support::writeFile(a, kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::copy(x.begin() + at, x.begin() + at + n, out);
        });
        bench_support::writeFile(b, kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::copy(y.begin() + at, y.begin() + at + n, out);
        });
        fa = bench_support::ReadFd(a);
        fb = bench_support::ReadFd(b);
    }
};

Files& files()
{
    // Built once, on the first call, and shared by both benchmarks. They call this before their
    // loops, so the setup is not timed.
    static Files f;
    return f;
}

void BM_ResyncNoneWithin64KiB(benchmark::State& state)
{
    Files& f = files();
    // Starting at the middle keeps the search window clear of both ends of the files, so it is
    // never cut short.
    for (auto _ : state)
        benchmark::DoNotOptimize(compare::resyncFiles(f.fa, kSize, f.fb, kSize, kSize / 2, 0));
}
BENCHMARK(BM_ResyncNoneWithin64KiB)->Unit(benchmark::kMillisecond);

void BM_BaselineReadTheSameBytes(benchmark::State& state)
{
    Files& f = files();
    // One buffer takes both reads, as their contents are not used. Its 1,048,576 bytes exceed the
    // larger read of 393,344.
    std::vector<char> buf(std::size_t{1} << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pread(f.fa, buf.data(), (1 << 17) + 64, kSize / 2));
        // Starts 65,536 bytes before the middle, since the search looks backwards as well, and
        // reaches 327,808 bytes past it.
        benchmark::DoNotOptimize(::pread(f.fb, buf.data(), (3 << 17) + 128, kSize / 2 - (1 << 16)));
    }
}
BENCHMARK(BM_BaselineReadTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
