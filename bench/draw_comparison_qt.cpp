// One comparison redraw (both panels of two random 1 MiB files, every 100th
// byte different: bench/LoadedPair.h) on the window's own canvas, drawing into its pictures, as
// when paging through a pair:
// - BM_DrawQt_PagePainter: as the window draws, one painter for each page.
// - BM_DrawQt_PainterPerText: the same canvas with a painter begun and
//   ended for every text, the yardstick for what the page's painter saves.
// - BM_DrawQt_NullCanvas: the viewer's and the renderer's own work alone.
// The glyphs of the pages come from the canvas's memo and Qt's glyph cache
// once the first pages are drawn, so what is measured is the drawing itself.

#include "LoadedPair.h"
#include "NullFrontend.h"
#include "ui/FontTable.h"
#include "ui/QtCanvas.h"
#include "ui/WindowLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

namespace {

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

/// Draws pages at a few offsets over and over: their glyphs are soon known.
template <typename Front>
void drawPages(benchmark::State& state)
{
    bench_support::LoadedPair<Front> l;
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
