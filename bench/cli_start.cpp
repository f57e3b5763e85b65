// The headless program's start-up: `duoscope --version` beside
// `cmp --version`, and `duoscope --diff` of two 1 KiB files beside `cmp` on
// them, each a whole process from spawning to its end, with its peak
// resident memory. A script that compares thousands of small files pays
// this each time, so it should cost about what cmp costs (target: at most
// 2x cmp's time, at most 8 MiB).

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::string fileA, fileB;
/// The highest peak memory seen per benchmark, in KiB.
std::map<std::string, long> peaks;

void runProgram(benchmark::State& state, const std::string& name, const std::vector<std::string>& args, int wantStatus)
{
    for (auto _ : state) {
        const bench_support::ChildEnd end = bench_support::runChild(args);
        if (end.status != wantStatus) {
            state.SkipWithError((args[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(end.seconds);
    }
    // Its memory from one more run, watched as it exits (not timed).
    const long peak = bench_support::peakResidentKiB(args);
    state.counters["peak_KiB"] = static_cast<double>(peak);
    peaks[name] = std::max(peaks[name], peak);
}

/// The program built here, or another one to compare (an installed one, an
/// older build) named by DUOSCOPE_BENCH_PROGRAM.
const std::string kProgram = std::getenv("DUOSCOPE_BENCH_PROGRAM") ? std::getenv("DUOSCOPE_BENCH_PROGRAM") : DUOSCOPE_BIN;

void BM_DuoscopeVersion(benchmark::State& s) { runProgram(s, "BM_DuoscopeVersion", {kProgram, "--version"}, 0); }
void BM_CmpVersion(benchmark::State& s) { runProgram(s, "BM_CmpVersion", {"cmp", "--version"}, 0); }
void BM_DuoscopeDiff(benchmark::State& s) { runProgram(s, "BM_DuoscopeDiff", {kProgram, "--diff", fileA, fileB}, 1); }
void BM_CmpDiff(benchmark::State& s) { runProgram(s, "BM_CmpDiff", {"cmp", fileA, fileB}, 1); }

BENCHMARK(BM_DuoscopeVersion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_CmpVersion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_DuoscopeDiff)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_CmpDiff)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    bench_support::ScratchDir dir;
    fileA = dir.file("a");
    fileB = dir.file("b");
    const std::vector<char> bytes = bench_support::randomBytes(1024, 1);
    bench_support::writeFile(fileA, 1024, [&](std::int64_t, char* out, std::int64_t n) { std::copy_n(bytes.data(), n, out); });
    // Ten bytes differ, apart from each other: ten run lines.
    bench_support::writeFile(fileB, 1024, [&](std::int64_t, char* out, std::int64_t n) {
        std::copy_n(bytes.data(), n, out);
        for (int k = 0; k < 10; ++k)
            out[k * 100 + 7] = static_cast<char>(~out[k * 100 + 7]);
    });
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);

    std::printf("\nstart-up of the headless program beside cmp (median times, highest peak; "
                "target <= 2x cmp's time, <= 8 MiB):\n");
    const struct {
        const char* what;
        const char* ours;
        const char* cmp;
    } rows[] = {{"--version", "BM_DuoscopeVersion", "BM_CmpVersion"}, {"--diff 1 KiB", "BM_DuoscopeDiff", "BM_CmpDiff"}};
    for (const auto& r : rows) {
        const double ours = reporter.time(r.ours);
        const double cmp = reporter.time(r.cmp);
        if (ours > 0 && cmp > 0)
            std::printf("  %-13s duoscope %6.2f ms %5.1f MiB   cmp %6.2f ms %5.1f MiB   time %4.2fx\n", r.what, ours / 1e6,
                        static_cast<double>(peaks[r.ours]) / 1024, cmp / 1e6, static_cast<double>(peaks[r.cmp]) / 1024,
                        ours / cmp);
    }
    return 0;
}
