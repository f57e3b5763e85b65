// `duoscope --diff --count` and `duoscope --diff` over two cached 512 MiB
// files (--size-mib=N for another size) beside `cat A B > /dev/null`, all
// run as programs and timed by the wall clock from spawn to exit: reading
// both files once is the least any comparison must do. Beside them, in this
// process: the count and the visit of every run on the calling thread alone
// (what the window does) and with two threads (what the command line does),
// and the plainest comparison there is, pread both files 1 MiB at a time
// and memcmp the blocks. Three pairs: identical files (memcmp does all of
// its work), a byte differing every 8 MiB, and one byte in a hundred
// differing (runs everywhere: the helper that reads ahead finds no equal
// stripe to vouch for). Needs four times the size of free memory for the
// cache.

#include "BenchSupport.h"
#include "compare/DiffScan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t kSize = std::int64_t{512} << 20;
constexpr std::int64_t kEvery = std::int64_t{8} << 20;

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), same = dir.file("same"), sparse = dir.file("few-differ"), dense = dir.file("dense");
    std::int64_t denseCount = 0;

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
        // The same places in every MiB, drawn once: 1 % of the bytes.
        std::vector<std::size_t> flips;
        std::mt19937 rng(6);
        for (std::size_t i = 0; i < block.size(); ++i)
            if (rng() % 100 == 0)
                flips.push_back(i);
        denseCount = static_cast<std::int64_t>(flips.size()) * (kSize >> 20);
        bench_support::writeFile(dense, kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            content(false)(at, out, n);
            for (std::size_t i : flips)
                out[i] = static_cast<char>(out[i] ^ 0x5a);
        });
        for (const std::string* p : {&a, &same, &sparse, &dense})
            bench_support::warm(*p);
    }
};

Files* files = nullptr;

const std::string& other(benchmark::State& state)
{
    return state.range(0) == 0 ? files->same : state.range(0) == 1 ? files->sparse : files->dense;
}
std::int64_t expectedCount(benchmark::State& state)
{
    return state.range(0) == 0 ? 0 : state.range(0) == 1 ? kSize / kEvery : files->denseCount;
}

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

void BM_ListProgram(benchmark::State& state)
{
    timeProgram(state, {DUOSCOPE_HEADLESS_BIN, "--diff", files->a, other(state)}, state.range(0) == 0 ? 0 : 1);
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

/// Every run visited in this process, on one thread or with the helper.
void runsOn(benchmark::State& state, int threads)
{
    const bench_support::ReadFd fa(files->a), fb(other(state));
    for (auto _ : state) {
        compare::DiffScan scan(fa, kSize, fb, kSize);
        scan.setThreads(threads);
        std::int64_t bytes = 0;
        scan.forEachRun(0, [&](const compare::DiffRun& r, const compare::RunHead&) {
            bytes += r.length;
            return true;
        });
        if (bytes != expectedCount(state)) {
            state.SkipWithError("wrong runs");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_RunsOneThread(benchmark::State& state) { runsOn(state, 1); }
void BM_RunsTwoThreads(benchmark::State& state) { runsOn(state, 2); }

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

BENCHMARK(BM_Cat)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CountProgram)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ListProgram)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CountOneThread)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountTwoThreads)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunsOneThread)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunsTwoThreads)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreadMemcmp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::printf("\nTwo cached %lld MiB files beside `cat A B > /dev/null` (wall-clock medians,\n"
                "%u processors; target for --diff --count <= 0.8 x cat):\n",
                static_cast<long long>(kSize >> 20), std::thread::hardware_concurrency());
    const char* const kinds[] = {"identical", "a byte per 8 MiB differs", "1 % of the bytes differ"};
    const char* const names[][2] = {{"BM_CountProgram", "duoscope --diff --count"},
                                    {"BM_CountOneThread", "count, one thread"},
                                    {"BM_CountTwoThreads", "count, two threads"},
                                    {"BM_ListProgram", "duoscope --diff"},
                                    {"BM_RunsOneThread", "every run, one thread"},
                                    {"BM_RunsTwoThreads", "every run, with a helper"},
                                    {"BM_PreadMemcmp", "pread + memcmp, 1 MiB"}};
    for (int k = 0; k < 3; ++k) {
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
