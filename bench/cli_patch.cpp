// `duoscope --patch vcdiff` (and bps) beside `duoscope --diff --count` and
// `xdelta3 -e -S none` on the same two cached files (512 MiB by default,
// DUOSCOPE_BENCH_PATCH_MIB to change it) that differ in 100 scattered
// changes and a few insertions and deletions; `--apply` of the VCDIFF
// beside `cp` of file 2. Afterwards: the patch sizes of a 15 MiB pair of
// changes, insertions and deletions (VCDIFF, BPS, IPS against xdelta3's
// -S none), and the peak memory of --patch run as a child.
// Needs twice the pair's size in free memory for the cache.

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The size of file 1 in bytes. The variable is read anew on each call, so it must keep its value
// from writing the pair to the last report. Unset, it gives 512 << 20 = 536,870,912.
std::int64_t pairSize()
{
    const char* mib = std::getenv("DUOSCOPE_BENCH_PATCH_MIB");
    return (mib ? std::atoll(mib) : 512) << 20;
}

/// Fast random bytes: no file system can share or compress them.
void fillRandom(std::uint64_t& state, char* out, std::int64_t n)
{
    // Whole 8-byte words only. With n = 13 this loop writes bytes 0 to 7 and leaves the last five
    // to the loop below.
    for (std::int64_t i = 0; i + 8 <= n; i += 8) {
        // One xorshift step. The state must not be zero, since zero would stay zero. It belongs to
        // the caller, so the next call goes on with the sequence instead of repeating it.
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        std::memcpy(out + i, &state, 8);
    }
    // The rest, n % 8 bytes, gets the low byte of its own index: 8 to 12 for n = 13. For n below 8
    // this is the whole output and the state does not move.
    for (std::int64_t i = n - n % 8; i < n; ++i)
        out[i] = static_cast<char>(i);
}

/// File 1 random; file 2 the same with `changes` changes of 1 to 16 bytes
/// and `shifts` insertions or deletions of 1 to 4096 bytes. Written by a
/// child, so this process stays small for the memory figures.
void writePair(const std::string& a, const std::string& b, std::int64_t size, int changes, int shifts)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child holds all of file 1 in memory, because file 2 is put together from slices of
        // it.
        std::vector<char> one(static_cast<std::size_t>(size));
        // A fixed start, so every run of the benchmark writes the same bytes.
        std::uint64_t state = 88172645463325252ull;
        fillRandom(state, one.data(), size);
        std::FILE* f = std::fopen(a.c_str(), "wb");
        std::fwrite(one.data(), 1, one.size(), f);
        std::fclose(f);
        std::mt19937_64 rng(7);
        std::vector<std::int64_t> at;
        // Staying 8192 short of the end leaves room for the longest deletion, 4096 bytes, so
        // `from` cannot pass the end of file 1.
        for (int i = 0; i < changes + shifts; ++i)
            at.push_back(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(size - 8192)));
        // Ascending order lets file 2 be written in one forward pass over file 1.
        std::sort(at.begin(), at.end());
        f = std::fopen(b.c_str(), "wb");
        // File 1's offset up to which everything has been copied, replaced or dropped.
        std::int64_t from = 0;
        std::vector<char> fresh(4096);
        for (std::size_t i = 0; i < at.size(); ++i) {
            // This also drops a first place below 8192, as `from` starts at 0. File 2 can
            // therefore hold fewer edits than asked for.
            if (at[i] < from + 8192)
                continue; // keep places apart
            std::fwrite(one.data() + from, 1, static_cast<std::size_t>(at[i] - from), f);
            from = at[i];
            // Every so many places one is a shift: with 100 changes and 6 shifts, 106 / 6 = 17, so
            // places 0, 17, 34 and so on have kind 0. The max keeps the divisor from being zero
            // when no shifts are wanted; the tests of `shifts > 0` then make kind 0 a change too.
            const int kind = static_cast<int>(i % static_cast<std::size_t>((changes + shifts) / std::max(shifts, 1)));
            const std::int64_t len = kind == 0 && shifts > 0 ? 1 + static_cast<std::int64_t>(rng() % 4096)
                                                             : 1 + static_cast<std::int64_t>(rng() % 16);
            fillRandom(state, fresh.data(), len);
            // Halving the index first mixes the two sorts of shift: 0 and 17 insert (0 and 8 are
            // even), 34 and 51 delete (17 and 25 are odd). An insertion leaves `from` alone, so
            // file 1's bytes follow it in full.
            if (kind == 0 && shifts > 0 && (i / 2) % 2 == 0) {
                std::fwrite(fresh.data(), 1, static_cast<std::size_t>(len), f); // inserted
            } else if (kind == 0 && shifts > 0) {
                from += len; // deleted
            } else {
                std::fwrite(fresh.data(), 1, static_cast<std::size_t>(len), f); // changed
                from += len;
            }
        }
        std::fwrite(one.data() + from, 1, static_cast<std::size_t>(size - from), f);
        std::fclose(f);
        // Ends the child without returning into the caller's code. _Exit need not flush stdio, so
        // both files are closed before it.
        std::_Exit(0);
    }
    int status = 0;
    // The pid is tested first, so a failed fork never waits for some other child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot write the pair");
}

// `dir` must stay the first member: the initialisers of the names below use it.
struct Paths {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), b = dir.file("b");
    std::string patch = dir.file("p.vcdiff"), bps = dir.file("p.bps"), xpatch = dir.file("x.vcdiff");
    std::string out = dir.file("out"), copy = dir.file("copy");
};
// Benchmark functions receive only their state, so they find the files here. Main sets it before
// the benchmarks run.
Paths* paths = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

// Runs the command line inside this process, so no program start is timed. `want` is 1 where
// differing files are compared and 0 for --apply.
void run(benchmark::State& state, const std::vector<std::string>& args, int want)
{
    for (auto _ : state)
        if (cli::run(args, devNull(), 2) != want) {
            state.SkipWithError("wrong status");
            break;
        }
    state.SetBytesProcessed(state.iterations() * pairSize());
}

// Runs another program for each iteration; its time includes starting the process.
void child(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        const bench_support::ChildEnd end = bench_support::runChild(args);
        if (end.status != 0) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * pairSize());
}

void BM_DiffCount(benchmark::State& s) { run(s, {"--diff", "--count", paths->a, paths->b}, 1); }
void BM_PatchVcdiff(benchmark::State& s) { run(s, {"--patch", "vcdiff", paths->a, paths->b, "-o", paths->patch}, 1); }
void BM_PatchBps(benchmark::State& s) { run(s, {"--patch", "bps", paths->a, paths->b, "-o", paths->bps}, 1); }
void BM_Xdelta3(benchmark::State& s) { child(s, {"xdelta3", "-e", "-S", "none", "-f", "-s", paths->a, paths->b, paths->xpatch}); }
// Reads the patch that main's memory measurement has already written, so it does not depend on
// BM_PatchVcdiff running first in the random order.
void BM_ApplyVcdiff(benchmark::State& s) { run(s, {"--apply", paths->patch, paths->a, "-o", paths->out}, 0); }
void BM_Cp(benchmark::State& s) { child(s, {"cp", paths->b, paths->copy}); }
// --apply syncs OUT before renaming it into place; so does this cp.
void BM_CpSync(benchmark::State& s) { child(s, {"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", paths->b, paths->copy}); }

BENCHMARK(BM_DiffCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatchVcdiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatchBps)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is essential here: the work happens in a child, which this process's own processor
// time would not show.
BENCHMARK(BM_Xdelta3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyVcdiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file's size in bytes, or -1 if it cannot be examined.
std::int64_t sizeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

/// Patch sizes of a 15 MiB pair, which IPS can hold too.
void sizes(const bench_support::ScratchDir& dir)
{
    const std::string a = dir.file("sa"), b = dir.file("sb");
    // Here 110 / 10 = 11, so places 0, 11, up to 99 are shifts, five insertions and five deletions
    // if none is skipped. Even ten insertions of 4096 bytes add only 40 KiB.
    writePair(a, b, std::int64_t{15} << 20, 100, 10); // room for insertions under IPS's 16 MiB
    std::int64_t ours[3];
    const char* const formats[] = {"vcdiff", "bps", "ips"};
    for (int f = 0; f < 3; ++f) {
        const std::string p = dir.file(std::string("s.") + formats[f]);
        cli::run({"--patch", formats[f], a, b, "-o", p}, devNull(), 2);
        ours[f] = sizeOf(p);
    }
    bench_support::runChild({"xdelta3", "-e", "-S", "none", "-f", "-s", a, b, dir.file("s.x")});
    const std::int64_t x = sizeOf(dir.file("s.x"));
    std::printf("patch sizes, 15 MiB pair with 100 changes and 10 insertions or deletions (target vcdiff <= 1.2x):\n"
                "  xdelta3 -S none %lld   vcdiff %lld (%.2fx)   bps %lld (%.2fx)   ips %lld (%.1fx)\n",
                static_cast<long long>(x), static_cast<long long>(ours[0]), double(ours[0]) / double(x),
                static_cast<long long>(ours[1]), double(ours[1]) / double(x), static_cast<long long>(ours[2]),
                double(ours[2]) / double(x));
}

} // namespace

int main(int argc, char** argv)
{
    Paths p;
    paths = &p;
    writePair(p.a, p.b, pairSize(), 100, 6);
    // Memory first, while this process is small.
    const long patchPeak = bench_support::peakResidentKiB(
        {DUOSCOPE_HEADLESS_BIN, "--patch", "vcdiff", p.a, p.b, "-o", p.patch});
    // Must follow the --patch measurement above, whose output it applies.
    const long applyPeak = bench_support::peakResidentKiB({DUOSCOPE_HEADLESS_BIN, "--apply", p.patch, p.a, "-o", p.out});
    const long xdeltaPeak = bench_support::peakResidentKiB({"xdelta3", "-e", "-S", "none", "-f", "-s", p.a, p.b, p.xpatch});
    bench_support::warm(p.a);
    bench_support::warm(p.b);
    bench_support::MedianReporter reporter;
    // Random interleaving spreads slow changes in the machine's speed over all the benchmarks
    // instead of letting them fall on one.
    bench_support::runAll(argc, argv, reporter,
                          {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true",
                           "--benchmark_report_aggregates_only=true"});
    // Times are in nanoseconds, hence the divisions by 1e6 below. A line is printed only if both
    // its times are positive, which also keeps the ratios from dividing by zero.
    const double count = reporter.time("BM_DiffCount"), vcdiff = reporter.time("BM_PatchVcdiff");
    const double bps = reporter.time("BM_PatchBps"), xdelta = reporter.time("BM_Xdelta3");
    const double apply = reporter.time("BM_ApplyVcdiff"), cp = reporter.time("BM_Cp");
    const double cpSync = reporter.time("BM_CpSync");
    const long long mib = static_cast<long long>(pairSize() >> 20);
    std::printf("\ntwo cached %lld MiB files, 100 changes and a few insertions and deletions:\n", mib);
    if (count > 0 && vcdiff > 0)
        std::printf("  --patch vcdiff %6.0f ms = %.2fx --diff --count (%4.0f ms; target <= 1.2x)\n", vcdiff / 1e6,
                    vcdiff / count, count / 1e6);
    if (count > 0 && bps > 0)
        std::printf("  --patch bps    %6.0f ms = %.2fx --diff --count (its CRC-32s read both files again)\n", bps / 1e6,
                    bps / count);
    // The ratio is turned round here, the other program's time over ours: 5000 ms against 400 ms
    // would print 12.5x as fast.
    if (xdelta > 0 && vcdiff > 0)
        std::printf("  xdelta3 -e -S none %6.0f ms: --patch vcdiff is %.1fx as fast (target >= 10x)\n", xdelta / 1e6,
                    xdelta / vcdiff);
    if (apply > 0 && cp > 0)
        std::printf("  --apply vcdiff %6.0f ms = %.2fx cp of file 2 (%4.0f ms; target <= 1.5x)\n", apply / 1e6,
                    apply / cp, cp / 1e6);
    if (apply > 0 && cpSync > 0)
        std::printf("  --apply vcdiff %6.0f ms = %.2fx cp and sync of file 2 (%4.0f ms)\n", apply / 1e6, apply / cpSync,
                    cpSync / 1e6);
    // The BPS patch is written only by its benchmark, so its size shows as -1 if that one did not
    // run. The other two exist from the memory measurements.
    std::printf("  patch sizes: vcdiff %lld, bps %lld, xdelta3 -S none %lld bytes\n",
                static_cast<long long>(sizeOf(p.patch)), static_cast<long long>(sizeOf(p.bps)),
                static_cast<long long>(sizeOf(p.xpatch)));
    std::printf("peak resident memory: --patch vcdiff %ld KiB (target <= 16384), --apply %ld KiB, xdelta3 -e %ld KiB\n",
                patchPeak, applyPeak, xdeltaPeak);
    sizes(p.dir);
    paths = nullptr;
    return 0;
}
