// One comparison redraw (drawComparison: both panels, the overlay, the notice)
// on a canvas that draws nothing, and on the tests' recording canvas.

#include "FakeFrontend.h"
#include "LoadedPair.h"
#include "NullFrontend.h"

#include <benchmark/benchmark.h>

namespace {

using bench_support::NullFrontend;

template <typename Front>
using Loaded = bench_support::LoadedPair<Front>;
constexpr std::int64_t kSize = Loaded<NullFrontend>::kSize;

void BM_DrawComparison_NullCanvas(benchmark::State& state)
{
    // The template argument picks the canvas; files, metrics and offsets are the same in both
    // benchmarks, so the difference in time comes from the front end.
    Loaded<NullFrontend> l;
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(offset));
        // The limit keeps the start of the view inside both files, at 1,048,319 at most.
        offset = (offset + 0x1234) % (kSize - 256);
    }
}

void BM_DrawComparison_RecordingCanvas(benchmark::State& state)
{
    Loaded<testing_support::FakeFrontend> l;
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(offset));
        offset = (offset + 0x1234) % (kSize - 256);
        // Without this the recorded drawing would grow with the number of iterations, and later
        // redraws would not be measured under the same conditions.
        l.ui.clearDrawing();
    }
}

BENCHMARK(BM_DrawComparison_NullCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawComparison_RecordingCanvas)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
