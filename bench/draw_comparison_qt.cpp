// One comparison redraw (both panels of two random 1 MiB files, every 100th
// byte different: bench/LoadedPair.h) on the window's own canvas, as when
// paging through a pair:
// - BM_DrawQt_DrawnAndPainted: the canvas draws the pages into the panels'
//   drawings, which are then painted on pictures of the panels' size, as
//   the window paints them on its backing store.
// - BM_DrawQt_Drawn: the drawing alone, without the painting.
// - BM_DrawQt_PictureCopied: the yardstick for an expose, copying two
//   pictures of the panels' size onto two others.
// - BM_DrawQt_NullCanvas: the viewer's and the renderer's own work alone.
// The glyphs of the pages come from the canvas's memo and Qt's glyph cache
// once the first pages are drawn, so what is measured is the drawing itself.

#include "LoadedPair.h"
#include "NullFrontend.h"
#include "ui/FontTable.h"
#include "ui/PanelDrawing.h"
#include "ui/QtCanvas.h"
#include "ui/WindowLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

const QSize kPanel(770, 370);

/// A window whose panels are the window's canvases on drawings, and the
/// pictures they are painted on.
class QtFrontend : public testing_support::FakeFrontend {
public:
    QtFrontend()
    {
        const QFont font = ui::WindowLayout::panelFontAt(viewer::Zoom::kDefault);
        for (int s = 0; s < 2; ++s) {
            picture[s] = QImage(kPanel, QImage::Format_RGB32);
            qt[s] = std::make_unique<ui::QtCanvas>(drawing[s], font);
        }
    }
    dump::Canvas& panelCanvas(int panel) override { return *qt[panel]; }
    void paint()
    {
        for (int s = 0; s < 2; ++s) {
            QPainter p(&picture[s]);
            drawing[s].paint(p, QRect(QPoint(0, 0), kPanel), Qt::darkCyan);
        }
    }
    ui::PanelDrawing drawing[2];
    QImage picture[2];
    std::unique_ptr<ui::QtCanvas> qt[2];
};

/// Draws pages at a few offsets over and over: their glyphs are soon known.
template <typename Front>
void drawPages(benchmark::State& state, bool painted)
{
    bench_support::LoadedPair<Front> l;
    constexpr std::int64_t kPages = 8;
    std::int64_t page = 0;
    for (int warm = 0; warm < kPages; ++warm) {
        l.v.display().drawComparison(warm * 0x1000);
        if constexpr (std::is_same_v<Front, QtFrontend>)
            l.ui.paint();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(l.v.display().drawComparison(page * 0x1000));
        if constexpr (std::is_same_v<Front, QtFrontend>)
            if (painted)
                l.ui.paint();
        page = (page + 1) % kPages;
    }
}

void BM_DrawQt_DrawnAndPainted(benchmark::State& s) { drawPages<QtFrontend>(s, true); }
void BM_DrawQt_Drawn(benchmark::State& s) { drawPages<QtFrontend>(s, false); }
void BM_DrawQt_NullCanvas(benchmark::State& s) { drawPages<bench_support::NullFrontend>(s, false); }

void BM_DrawQt_PictureCopied(benchmark::State& state)
{
    QImage from[2], to[2];
    for (int s = 0; s < 2; ++s) {
        from[s] = QImage(kPanel, QImage::Format_RGB32);
        from[s].fill(Qt::white);
        to[s] = QImage(kPanel, QImage::Format_RGB32);
    }
    for (auto _ : state)
        for (int s = 0; s < 2; ++s) {
            QPainter p(&to[s]);
            p.drawImage(0, 0, from[s]);
        }
}

BENCHMARK(BM_DrawQt_DrawnAndPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQt_Drawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQt_PictureCopied)->Unit(benchmark::kMicrosecond);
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
