// Copying a million rows of the difference list (Ctrl+A, Ctrl+C) beside the
// command line's formatter writing the same lines: what the copy costs in
// all, and that the window stays live while it runs.
// - BM_ListCopyText: the list's rows [0, 1,000,000) as the copy builds them
//   (each row from the list, its line, a batch at a time into the bytes
//   the clipboard takes).
// - BM_HeadlessLines: the yardstick, the same lines written in place into
//   one buffer, as `--diff` writes them.
// - BM_CopyInTheWindow: the dock's copy run by an event loop, a 1 ms timer
//   ticking beside it; the counter longest_wait_ms is the longest a tick
//   waited, which is how long a key typed meanwhile would wait.

#include "BenchSupport.h"
#include "compare/DiffLine.h"
#include "ui/DifferenceListModel.h"
#include "ui/DifferenceListWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 1'000'000;

std::vector<std::pair<compare::DiffRun, compare::RunHead>> runs()
{
    std::vector<std::pair<compare::DiffRun, compare::RunHead>> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        compare::RunHead head;
        const int n = 1 + i % compare::RunHead::kBytes;
        for (int k = 0; k < n; ++k) {
            head.bytes[0][k] = static_cast<std::uint8_t>(i + k);
            head.bytes[1][k] = static_cast<std::uint8_t>(~(i + k));
        }
        head.count[0] = head.count[1] = n;
        out.push_back({{std::int64_t{i} * 37, n + i % 3}, head});
    }
    return out;
}

struct Fixture {
    ui::DifferenceListModel model;
    Fixture() { model.addRuns(runs()); }
};

Fixture* fixture = nullptr;

void BM_ListCopyText(benchmark::State& state)
{
    const viewer::DifferenceList& list = fixture->model.list();
    // As the dock's copy builds it: lines a few thousand rows at a time,
    // each batch appended to the clipboard's bytes, their room reserved from
    // the first.
    constexpr std::size_t kBatch = 4096;
    for (auto _ : state) {
        QByteArray copied;
        std::string lines;
        for (std::size_t first = 0; first < list.rows(); first += kBatch) {
            lines.clear();
            ui::DifferenceListWindow::appendLines(list, first, first + kBatch, lines);
            if (first == 0)
                copied.reserve(static_cast<qsizetype>(lines.size() * 1.1 * kRows / kBatch));
            copied.append(lines.data(), static_cast<qsizetype>(lines.size()));
        }
        benchmark::DoNotOptimize(copied.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_HeadlessLines(benchmark::State& state)
{
    const auto all = runs();
    std::vector<char> buffer(all.size() * 64 + compare::kMaxRunLine);
    for (auto _ : state) {
        char* out = buffer.data();
        for (const auto& [run, head] : all) {
            out = compare::writeRunLine(out, run, head);
            *out++ = '\n';
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CopyInTheWindow(benchmark::State& state)
{
    QMainWindow window;
    auto* dock = new ui::DifferenceListWindow(fixture->model, &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    dock->view().selectAll();
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!dock->copying())
                loop.quit();
        });
        dock->copySelected();
        sinceTick.start();
        ticks.start();
        poll.start();
        loop.exec();
    }
    state.counters["longest_wait_ms"] = static_cast<double>(longest);
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ListCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double list = reporter.time("BM_ListCopyText");
    const double lines = reporter.time("BM_HeadlessLines");
    if (list > 0 && lines > 0)
        std::printf("\ncopy text of %d rows / the headless lines: %.2f\n", kRows, list / lines);
    fixture = nullptr;
    return 0;
}
