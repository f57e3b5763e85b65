// One comparison redraw (drawComparison: both panels, the overlay, the notice)
// on a canvas that draws nothing, and on the tests' recording canvas.

#include "BenchSupport.h"
#include "FakeFrontend.h"
#include "NullFrontend.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using bench_support::NullFrontend;

constexpr std::int64_t kSize = 1 << 20;

/// Two 1 MiB files, every 100th byte different, in a viewer in comparison mode.
template <typename Front>
struct Loaded {
    bench_support::ScratchDir dir;
    Front ui;
    // Holds a reference to ui, so it has to stay below it in the declaration order.
    viewer::Viewer v{ui};

    Loaded()
    {
        // Both files are cut from this one block, so they agree wherever the second filler does
        // not flip a byte.
        const std::vector<char> data = bench_support::randomBytes(kSize, 3);
        bench_support::writeFile(dir.file("a"), kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
        });
        // 100 bytes shorter than the first file, so offsets from 1,048,476 on exist only there.
        bench_support::writeFile(dir.file("b"), kSize - 100, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
            // The filler gets the file in chunks, so the pattern must follow file offsets and not
            // restart in each chunk: a chunk at 4,096 has remainder 96 and starts flipping at i =
            // 4, offset 4,100.
            for (std::int64_t i = (100 - at % 100) % 100; i < n; i += 100)
                out[i] = static_cast<char>(~out[i]);
        });
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
        v.openInto(0, dir.file("a"));
        v.openInto(1, dir.file("b"));
    }
};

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
