// One comparison redraw (both panels of two random 1 MiB files, every 100th
// byte different) on the window's own canvas, drawing into its pictures, as
// when paging through a pair:
// - BM_DrawQt_PagePainter: as the window draws, one painter for each page.
// - BM_DrawQt_PainterPerText: the same canvas with a painter begun and
//   ended for every text, the yardstick for what the page's painter saves.
// - BM_DrawQt_NullCanvas: the viewer's and the renderer's own work alone.
// The glyphs of the pages come from the canvas's memo and Qt's glyph cache
// once the first pages are drawn, so what is measured is the drawing itself.

#include "BenchSupport.h"
#include "NullFrontend.h"
#include "ui/FontTable.h"
#include "ui/QtCanvas.h"
#include "ui/WindowLayout.h"
#include "viewer/Viewer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::int64_t kSize = 1 << 20;

/// The window's canvas with every batch ignored: a painter for every text.
class PainterPerText : public ui::QtCanvas {
public:
    using QtCanvas::QtCanvas;
    void beginBatch() override {}
    void endBatch() override {}
};

/// A window whose panels are the window's canvases on pictures of its size.
template <typename Canvas>
class QtFrontend : public testing_support::FakeFrontend {
public:
    QtFrontend()
    {
        const QFont font = ui::WindowLayout::panelFontAt(viewer::Zoom::kDefault);
        for (int s = 0; s < 2; ++s) {
            image[s] = QImage(770, 370, QImage::Format_RGB32);
            image[s].fill(Qt::white);
            qt[s] = std::make_unique<Canvas>(image[s], font);
        }
    }
    dump::Canvas& panelCanvas(int panel) override { return *qt[panel]; }
    QImage image[2];
    std::unique_ptr<Canvas> qt[2];
};

template <typename Front>
struct Loaded {
    bench_support::ScratchDir dir;
    Front ui;
    viewer::Viewer v{ui};

    Loaded()
    {
        const std::vector<char> data = bench_support::randomBytes(kSize, 3);
        bench_support::writeFile(dir.file("a"), kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
        });
        bench_support::writeFile(dir.file("b"), kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
            for (std::int64_t i = (100 - at % 100) % 100; i < n; i += 100)
                out[i] = static_cast<char>(~out[i]);
        });
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
        v.openInto(0, dir.file("a"));
        v.openInto(1, dir.file("b"));
    }
};

/// Draws pages at a few offsets over and over: their glyphs are soon known.
template <typename Front>
void drawPages(benchmark::State& state)
{
    Loaded<Front> l;
    constexpr std::int64_t kPages = 8;
    std::int64_t page = 0;
    for (int warm = 0; warm < kPages; ++warm)
        l.v.display().drawComparison(warm * 0x1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(page * 0x1000));
        page = (page + 1) % kPages;
    }
}

void BM_DrawQt_PagePainter(benchmark::State& s) { drawPages<QtFrontend<ui::QtCanvas>>(s); }
void BM_DrawQt_PainterPerText(benchmark::State& s) { drawPages<QtFrontend<PainterPerText>>(s); }
void BM_DrawQt_NullCanvas(benchmark::State& s) { drawPages<bench_support::NullFrontend>(s); }

BENCHMARK(BM_DrawQt_PagePainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQt_PainterPerText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQt_NullCanvas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need an application; no window is shown, so no display either.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
