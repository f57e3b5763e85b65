// Copying a hunk across in the aligned comparison, and the redraw that
// follows, on a cached pair of 1 GiB files (file 2 has a changed byte every
// 10 KiB and a few insertions), the lower file already carrying 100,000
// earlier edits (each a byte overwritten with itself, so the alignment
// stays true while the piece table holds 200,000 pieces). Beside it in the
// same run: the redraw alone, the yardstick for what a copy adds, and the
// 16 ms of a frame, the budget a copy must fit in (frame_ms).
// --size-mib=N changes the size (first on the command line).

#include "BenchSupport.h"
#include "NullFrontend.h"
#include "viewer/AlignTask.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::int64_t sizeBytes = std::int64_t{1} << 30;
constexpr std::int64_t kChangeEvery = 10 << 10;
constexpr int kEarlierEdits = 100000;

struct Setup {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a.bin"), b = dir.file("b.bin");
    bench_support::NullFrontend ui;
    viewer::Viewer v{ui};
    std::vector<std::uint8_t> sameBytes; ///< what the earlier edits wrote
    std::size_t hunks = 0;

    Setup()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 3);
        const auto content = [&](bool second) {
            return [&block, second](std::int64_t at, char* out, std::int64_t n) {
                std::memcpy(out, block.data(), static_cast<std::size_t>(n));
                std::memcpy(out, &at, sizeof at); // every block distinct
                if (second)
                    for (std::int64_t k = (kChangeEvery - at % kChangeEvery) % kChangeEvery + 100; k < n; k += kChangeEvery)
                        out[k] = static_cast<char>(~out[k]);
            };
        };
        bench_support::writeFile(a, sizeBytes, content(false));
        bench_support::writeFile(b, sizeBytes, content(true));
        bench_support::warm(a);
        bench_support::warm(b);
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
        v.openInto(0, a);
        v.openInto(1, b);
        v.editing().setOn(true);
        earlierEdits();
        v.startAlignment();
        auto job = v.alignTask([] {}, compare::DiffScan::kDefaultBlock);
        job->runHere();
        hunks = v.alignment()->size();
    }

    /// 100,000 bytes of the lower file overwritten with themselves, spread
    /// over it: the content stays, its piece table has 200,001 pieces.
    void earlierEdits()
    {
        dump::Panel& lower = v.state().panel[1];
        sameBytes.resize(kEarlierEdits);
        std::vector<platform::Piece> pieces;
        const std::int64_t step = sizeBytes / kEarlierEdits;
        std::int64_t at = 0;
        for (int i = 0; i < kEarlierEdits; ++i) {
            const std::int64_t edit = i * step + step / 2;
            platform::readAt(lower.handle.fd(), edit, &sameBytes[static_cast<std::size_t>(i)], 1);
            pieces.push_back({edit - at, at, nullptr});
            pieces.push_back({1, 0, &sameBytes[static_cast<std::size_t>(i)]});
            at = edit + 1;
        }
        pieces.push_back({sizeBytes - at, at, nullptr});
        lower.handle.setEdits(platform::PieceTable(sizeBytes).replaced(0, sizeBytes, pieces));
    }
};

Setup* setup = nullptr;

void BM_CopyHunkAndRedraw(benchmark::State& state)
{
    viewer::Viewer& v = setup->v;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.showHunk(i++ * 97 % (setup->hunks - 1));
        state.ResumeTiming();
        v.editing().copyAcross(0); // draws both pages again
        state.PauseTiming();
        v.editing().undo();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(v.state().panel[1].handle.edits()->pieces().size());
    state.counters["hunks"] = static_cast<double>(v.alignment()->size());
    state.counters["frame_ms"] = 16.0;
}

void BM_RedrawYardstick(benchmark::State& state)
{
    viewer::Viewer& v = setup->v;
    for (auto _ : state)
        v.redrawShown();
}

BENCHMARK(BM_CopyHunkAndRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawYardstick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args{argv, argv + argc};
    sizeBytes = bench_support::takeSizeMiB(args, sizeBytes, 16);
    if (sizeBytes < 0)
        return 2;
    Setup s;
    setup = &s;
    bench_support::MedianReporter reporter;
    bench_support::runAll(static_cast<int>(args.size()), args.data(), reporter,
                          {"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"});
    std::printf("\ncopying a hunk across and drawing the pages, %lld MiB pair, %zu hunks, %d earlier edits: "
                "%.3f ms (the redraw alone %.3f ms; a frame 16 ms)\n",
                static_cast<long long>(sizeBytes >> 20), s.hunks, kEarlierEdits,
                reporter.time("BM_CopyHunkAndRedraw") / 1e6, reporter.time("BM_RedrawYardstick") / 1e6);
    setup = nullptr;
    return 0;
}
