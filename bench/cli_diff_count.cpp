// `duoscope --diff --count` over two cached 512 MiB files (--size-mib=N for
// another size) beside `cat A B > /dev/null`, both run as programs and timed
// by the wall clock from spawn to exit: reading both files once is the least
// any count must do. Beside them, in this process: the count on the calling
// thread alone (what the window does), the count on two threads (what the
// command line does), and the plainest comparison there is, pread both
// files 1 MiB at a time and memcmp the blocks. Identical files make memcmp
// do all of its work; in the second pair a byte differs every 8 MiB.
// Needs three times the size of free memory for the cache.

#include "BenchSupport.h"
#include "compare/DiffScan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t kSize = std::int64_t{512} << 20;
constexpr std::int64_t kEvery = std::int64_t{8} << 20;

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), same = dir.file("same"), sparse = dir.file("few-differ");

    Files()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 5);
        auto content = [&](bool changed) {
            return [&block, changed](std::int64_t at, char* out, std::int64_t n) {
                std::memcpy(out, block.data(), static_cast<std::size_t>(n));
                // Mixing the offset in keeps every block distinct.
                std::memcpy(out, &at, sizeof at);
                if (changed && at % kEvery == 0)
                    out[100] = static_cast<char>(out[100] ^ 0x55);
            };
        };
        bench_support::writeFile(a, kSize, content(false));
        bench_support::writeFile(same, kSize, content(false));
        bench_support::writeFile(sparse, kSize, content(true));
        for (const std::string* p : {&a, &same, &sparse})
            bench_support::warm(*p);
    }
};

Files* files = nullptr;

const std::string& other(benchmark::State& state) { return state.range(0) == 0 ? files->same : files->sparse; }
std::int64_t expectedCount(benchmark::State& state) { return state.range(0) == 0 ? 0 : kSize / kEvery; }

/// Runs a program to its end for each iteration, timed from spawn to exit.
void timeProgram(benchmark::State& state, const std::vector<std::string>& args, int expected)
{
    for (auto _ : state) {
        const bench_support::ChildEnd end = bench_support::runChild(args);
        state.SetIterationTime(end.seconds);
        if (end.status != expected) {
            state.SkipWithError("wrong status");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Cat(benchmark::State& state) { timeProgram(state, {"cat", files->a, other(state)}, 0); }

void BM_CountProgram(benchmark::State& state)
{
    timeProgram(state, {DUOSCOPE_HEADLESS_BIN, "--diff", "--count", files->a, other(state)},
                state.range(0) == 0 ? 0 : 1);
}

/// The count in this process on the given number of threads.
void countOn(benchmark::State& state, int threads)
{
    const bench_support::ReadFd fa(files->a), fb(other(state));
    for (auto _ : state) {
        compare::DiffScan scan(fa, kSize, fb, kSize);
        scan.setThreads(threads);
        if (scan.count().differing != expectedCount(state)) {
            state.SkipWithError("wrong count");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_CountOneThread(benchmark::State& state) { countOn(state, 1); }
void BM_CountTwoThreads(benchmark::State& state) { countOn(state, 2); }

void BM_PreadMemcmp(benchmark::State& state)
{
    const std::size_t block = std::size_t{1} << 20;
    std::vector<char> x(block), y(block);
    const bench_support::ReadFd fa(files->a), fb(other(state));
    for (auto _ : state) {
        std::int64_t differing = 0;
        for (std::int64_t at = 0; at < kSize; at += static_cast<std::int64_t>(block)) {
            const ssize_t n = ::pread(fa, x.data(), block, at);
            const ssize_t m = ::pread(fb, y.data(), block, at);
            differing += n != m || std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0;
        }
        benchmark::DoNotOptimize(differing);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(BM_Cat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CountProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CountOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountTwoThreads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreadMemcmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    kSize = bench_support::takeSizeMiB(args, kSize, 16);
    if (kSize < 0)
        return 2;
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(static_cast<int>(args.size()), args.data(), reporter);
    std::printf("\nCounting two cached %lld MiB files beside `cat A B > /dev/null` (wall-clock medians,\n"
                "%u processors; target for --diff --count <= 0.8 x cat):\n",
                static_cast<long long>(kSize >> 20), std::thread::hardware_concurrency());
    const char* const kinds[] = {"identical", "a byte per 8 MiB differs"};
    const char* const names[][2] = {{"BM_CountProgram", "duoscope --diff --count"},
                                    {"BM_CountOneThread", "count, one thread"},
                                    {"BM_CountTwoThreads", "count, two threads"},
                                    {"BM_PreadMemcmp", "pread + memcmp, 1 MiB"}};
    for (int k = 0; k < 2; ++k) {
        const std::string arg = "/" + std::to_string(k);
        const double cat = reporter.time("BM_Cat" + arg);
        if (cat <= 0)
            continue;
        std::printf("  %s: cat %.0f ms\n", kinds[k], cat / 1e6);
        for (const auto& [name, label] : names)
            if (const double t = reporter.time(name + arg); t > 0)
                std::printf("    %-26s %6.0f ms   / cat = %.2f\n", label, t / 1e6, t / cat);
    }
    files = nullptr;
    return 0;
}
