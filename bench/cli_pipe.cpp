// The headless listings into a pipe, beside the cost of their own text:
// `duoscope --print --pages all F | cat` of a cached 64 MiB file beside
// `cat TEXT | cat`, where TEXT is that same printed output kept in a cached
// file; and the same for dense `--diff` (every third byte of the pair
// differs: a line for each), with --json, and --align where every 64th byte
// differs (closer differences make one hunk). Every pipeline
// runs as child processes, timed by its wall-clock time; the processor time
// of all its processes is kept beside it. --size-mib=N changes the size
// (first on the command line).

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::int64_t sizeBytes = std::int64_t{64} << 20;

/// A listing and the options that make it.
struct Listing {
    const char* name;
    std::vector<std::string> options;
    int status; ///< its exit status on the bench's files
    int pair = 0; ///< 1: the second file differs every third byte; 2: every 64th
};

const Listing kListings[] = {
    {"--print --pages all", {"--print", "--pages", "all"}, 0},
    {"--print --pages all (utf-8)", {"--print", "--pages", "all", "--encoding=utf-8"}, 0},
    {"--diff (dense)", {"--diff"}, 1, 1},
    {"--diff --json (dense)", {"--diff", "--json"}, 1, 1},
    {"--diff --align (dense)", {"--diff", "--align"}, 1, 2},
};
constexpr int kListingCount = static_cast<int>(std::size(kListings));

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), b[3] = {"", dir.file("b"), dir.file("c")};
    std::vector<std::string> text;

    Files()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 7);
        const auto fill = [&block](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, block.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every MiB its own
        };
        bench_support::writeFile(a, sizeBytes, fill);
        bench_support::warm(a);
        for (const std::int64_t every : {3, 64}) {
            const std::string& path = b[every == 3 ? 1 : 2];
            bench_support::writeFile(path, sizeBytes, [&fill, every](std::int64_t at, char* out, std::int64_t n) {
                fill(at, out, n);
                for (std::int64_t i = (every - at % every) % every; i < n; i += every)
                    out[i] = static_cast<char>(out[i] ^ 0x5A);
            });
            bench_support::warm(path);
        }
        for (int k = 0; k < kListingCount; ++k) {
            text.push_back(dir.file("text" + std::to_string(k)));
            const bench_support::PipelineEnd end = bench_support::runPipeline({command(k)}, text.back());
            if (!end.ok || end.status != kListings[k].status)
                throw std::runtime_error(std::string("cannot make the text of ") + kListings[k].name);
            bench_support::warm(text.back());
        }
    }

    std::vector<std::string> command(int k) const
    {
        std::vector<std::string> args{DUOSCOPE_HEADLESS_BIN};
        args.insert(args.end(), kListings[k].options.begin(), kListings[k].options.end());
        args.push_back(a);
        if (kListings[k].pair > 0)
            args.push_back(b[kListings[k].pair]);
        return args;
    }
};

Files* files = nullptr;

void BM_Listing(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    bench_support::timePipeline(state, {files->command(k), {"cat"}}, {kListings[k].status});
    state.SetLabel(kListings[k].name);
}

void BM_ItsText(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    bench_support::timePipeline(state, {{"cat", files->text[static_cast<std::size_t>(k)]}, {"cat"}}, {0});
    state.SetLabel(kListings[k].name);
}

BENCHMARK(BM_Listing)->DenseRange(0, kListingCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ItsText)->DenseRange(0, kListingCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    sizeBytes = bench_support::takeSizeMiB(args, sizeBytes, 1);
    if (sizeBytes < 0)
        return 2;
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(static_cast<int>(args.size()), args.data(), reporter);
    std::printf("\n%lld MiB into a pipe, beside `cat TEXT | cat` of its own output (wall-clock medians;\n"
                "processor time of the whole pipeline in brackets; target: print <= 1.3 x, dense diff <= 2 x):\n",
                static_cast<long long>(sizeBytes >> 20));
    for (int k = 0; k < kListingCount; ++k) {
        const std::string arg = "/" + std::to_string(k);
        const double ours = reporter.time("BM_Listing" + arg);
        const double text = reporter.time("BM_ItsText" + arg);
        const double oursCpu = reporter.counter("BM_Listing" + arg, "cpu_ms");
        const double textCpu = reporter.counter("BM_ItsText" + arg, "cpu_ms");
        const auto bytes = static_cast<long long>(std::filesystem::file_size(f.text[static_cast<std::size_t>(k)]));
        if (ours > 0 && text > 0)
            std::printf("  %-28s %5lld MB  text %5.0f ms (%4.0f)  ours %5.0f ms (%4.0f)  = %4.2f x\n",
                        kListings[k].name, bytes / 1000000, text / 1e6, textCpu, ours / 1e6, oursCpu, ours / text);
    }
    files = nullptr;
    return 0;
}
