// One comparison redraw (drawComparison: both panels, the overlay, the notice)
// on a canvas that draws nothing, and on the tests' recording canvas.

#include "BenchSupport.h"
#include "FakeFrontend.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

/// Fixed metrics, no drawing: what is left is the renderer's own work.
class NullCanvas : public dump::Canvas {
public:
    void setFontColour(dump::Colour) override {}
    void setBrushColour(dump::Colour) override {}
    // Passing the pointer on keeps the compiler from dropping the work of building a string that
    // nobody draws.
    void textOut(int, int, const std::string& s) override { benchmark::DoNotOptimize(s.data()); }
    // Ten units per byte of the string, whatever the byte: "AB" is 20 wide.
    int textWidth(const std::string& s) override { return 10 * static_cast<int>(s.size()); }
    // The same 20 that Loaded sets as the line height.
    int textHeight(const std::string&) override { return 20; }
    void fillRect(int, int, int, int) override {}
};

// Replaces only the canvases; all other behaviour is inherited from the fake front end. The panel
// number indexes an array of two, so it must be 0 or 1.
class NullFrontend : public testing_support::FakeFrontend {
public:
    dump::Canvas& panelCanvas(int panel) override { return null[panel]; }
    NullCanvas null[2];
};

constexpr std::int64_t kSize = 1 << 20;

/// Two 1 MiB files, every 100th byte different, in a viewer in comparison mode.
template <typename Front>
struct Loaded {
    bench_support::ScratchDir dir;
    Front ui;
    // Declared after the front end it refers to, and so destroyed before it.
    viewer::Viewer v{ui};

    Loaded()
    {
        const std::vector<char> data = bench_support::randomBytes(kSize, 3);
        bench_support::writeFile(dir.file("a"), kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
        });
        // This file ends 100 bytes before the first one, so the two also differ in length:
        // 1,048,476 against 1,048,576 bytes.
        bench_support::writeFile(dir.file("b"), kSize - 100, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
            // Finds the first place in the chunk whose offset in the file is a multiple of 100.
            // For at = 65,536 the remainder is 36, so i starts at 64, which is offset 65,600. The
            // outer remainder turns 100 into 0 when the chunk itself starts on a multiple.
            for (std::int64_t i = (100 - at % 100) % 100; i < n; i += 100)
                out[i] = static_cast<char>(~out[i]);
        });
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
        v.openInto(0, dir.file("a"));
        v.openInto(1, dir.file("b"));
    }
};

void BM_DispDump3_NullCanvas(benchmark::State& state)
{
    // Set up outside the loop, so writing and opening the files is not timed.
    Loaded<NullFrontend> l;
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(offset));
        // Moves on by 4,660 bytes, so successive redraws show different data. The offset wraps
        // below 1,048,320: 1,043,840 is followed by 180. Even the highest offset leaves 157 bytes
        // in the shorter file.
        offset = (offset + 0x1234) % (kSize - 256);
    }
}

void BM_DispDump3_RecordingCanvas(benchmark::State& state)
{
    Loaded<testing_support::FakeFrontend> l;
    std::int64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(offset));
        offset = (offset + 0x1234) % (kSize - 256);
        // Keeps the recording to a single redraw. This clearing belongs to the measured time.
        l.ui.clearDrawing();
    }
}

BENCHMARK(BM_DispDump3_NullCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispDump3_RecordingCanvas)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
