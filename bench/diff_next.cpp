// Next difference over two cached 1 GiB files that differ only in their last
// byte, side by side with the plainest loop that could do the same: pread
// both files a block at a time and memcmp. The scan should keep up with it.

#include "BenchSupport.h"
#include "FakeFrontend.h"
#include "compare/DiffScan.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// 2^30 bytes, so the only differing byte is at offset 1,073,741,823 and a forward search must pass
// over everything before it.
constexpr std::int64_t kSize = std::int64_t{1} << 30;

// Members are initialised in the order of declaration: the directory has to come before the two
// paths, whose initialisers call it.
struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a.bin");
    std::string b = dir.file("b.bin");
    bench_support::ReadFd fa;
    bench_support::ReadFd fb;

    Files()
    {
        // One block of noise serves for every chunk, which spares a gigabyte in memory. The filler
        // therefore relies on chunks of at most 1 MiB, and of at least 8 bytes for the offset
        // stamped at their start.
        const std::vector<char> noise = bench_support::randomBytes(1 << 20, 7);
        auto fill = [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, noise.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every chunk distinct
        };
        bench_support::writeFile(a, kSize, fill);
        bench_support::writeFile(b, kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            fill(at, out, n);
            // True only for the chunk that ends the file. The complement of a byte never equals
            // the byte, so exactly one difference results.
            if (at + n == kSize)
                out[n - 1] = static_cast<char>(~out[n - 1]);
        });
        bench_support::warm(a);
        bench_support::warm(b);
        fa = bench_support::ReadFd(a);
        fb = bench_support::ReadFd(b);
    }
};

Files* files = nullptr;

/// The reference: whole blocks by pread and memcmp, then the byte.
std::int64_t plainFirstDifference(int fa, int fb, std::int64_t size, std::size_t block)
{
    // Static, so the buffers are allocated and zeroed in the first call only. Later calls with the
    // same block size find the resize already done, and the loop is timed without it.
    static std::vector<char> x, y;
    x.resize(block);
    y.resize(block);
    for (std::int64_t at = 0; at < size;) {
        // The last block may be shorter: with a size of 2.5 blocks the third read asks for half a
        // block.
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(block), size - at));
        // A short read counts as failure too. It gives -2, distinct from -1 for equal files and
        // from every real offset.
        if (::pread(fa, x.data(), n, at) != static_cast<ssize_t>(n) || ::pread(fb, y.data(), n, at) != static_cast<ssize_t>(n))
            return -2;
        if (std::memcmp(x.data(), y.data(), n) != 0) {
            std::size_t i = 0;
            // Needs no bound: memcmp has just reported a difference, so the loop stops before n.
            while (x[i] == y[i])
                ++i;
            return at + static_cast<std::int64_t>(i);
        }
        at += static_cast<std::int64_t>(n);
    }
    return -1;
}

void BM_PlainPreadMemcmp(benchmark::State& state)
{
    for (auto _ : state) {
        const std::int64_t at = plainFirstDifference(files->fa, files->fb, kSize, compare::DiffScan::kDefaultBlock);
        // The wrong offset, equal files (-1) and a failed read (-2) all fail this one test.
        if (at != kSize - 1)
            state.SkipWithError("wrong answer");
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_NextDiff(benchmark::State& state)
{
    for (auto _ : state) {
        compare::DiffScan scan(files->fa, kSize, files->fb, kSize);
        // The search starts at 0, so the answer is right only if it lies at the very end.
        const compare::RunSearch r = scan.nextRunStart(0);
        if (!r.found() || r.start != kSize - 1)
            state.SkipWithError("wrong answer");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_PrevDiffFromTheEnd(benchmark::State& state)
{
    // Backwards from the last byte: no run starts before it, so the whole
    // file is read block by block towards 0.
    for (auto _ : state) {
        compare::DiffScan scan(files->fa, kSize, files->fb, kSize);
        const compare::RunSearch r = scan.prevRunStart(kSize - 1);
        // A cancelled search is an error as well: it finds nothing either, but without having
        // covered the file, and its time would mean nothing.
        if (r.found() || r.cancelled())
            state.SkipWithError("wrong answer");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_ViewerNextDiff(benchmark::State& state)
{
    // The whole command: the scan, the move and the comparison redraw.
    testing_support::FakeFrontend ui;
    // The viewer is given a reference to the front end, which is declared first and so outlives
    // it.
    viewer::Viewer v{ui};
    // With these metrics 360 / 20 = 18 lines fit in a panel. They are set before the files are
    // opened.
    v.state().lineHeight = 20;
    v.state().panelHeight = 360;
    v.openInto(0, files->a);
    v.openInto(1, files->b);
    for (auto _ : state) {
        // The command leaves the offset at the difference it found. Without this reset the second
        // iteration would start from the last byte instead of searching the whole file.
        v.state().slot[0].offset = 0;
        v.nextDifference();
        if (v.state().slot[0].offset != kSize - 1)
            state.SkipWithError("wrong answer");
        // Drops the drawing of this iteration, so that it does not pile up over the run. The
        // clearing is timed along with the command.
        ui.clearDrawing();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    v.closeFiles();
}

BENCHMARK(BM_PlainPreadMemcmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextDiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrevDiffFromTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewerNextDiff)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The files are written before the benchmarks run and outlive them, since f is destroyed only when
// main returns.
int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double plain = reporter.time("BM_PlainPreadMemcmp");
    const double next = reporter.time("BM_NextDiff");
    const double viewer = reporter.time("BM_ViewerNextDiff");
    // Above 1 the scan is the faster one: 100 ms for the plain loop and 110 ms for the scan give
    // 0.909, just over the target. A benchmark without a positive time leaves its line out.
    if (plain > 0 && next > 0)
        std::printf("\nspeed of next difference / plain pread+memcmp loop (medians): %.3f (target >= 0.9)\n",
                    plain / next);
    if (plain > 0 && viewer > 0)
        std::printf("speed of Viewer::NextDiff / plain pread+memcmp loop (medians): %.3f\n", plain / viewer);
    files = nullptr;
    return 0;
}
