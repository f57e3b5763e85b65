// The headless listings into a pipe, beside the cost of their own text:
// `duoscope --print --pages all F | cat` of a cached 64 MiB file beside
// `cat TEXT | cat`, where TEXT is that same printed output kept in a cached
// file; and the same for dense `--diff` (every third byte of the pair
// differs: a line for each), with --json, and --align where every 64th byte
// differs (closer differences make one hunk). Every pipeline
// runs as child processes, timed by its wall-clock time; the processor time
// of all its processes is kept beside it. A second yardstick feeds the same
// text from a writer that grows the pipe to 1 MiB, as the headless program
// does (this program itself, run as `--feed TEXT`), so that the pipe's own
// setting is no part of the comparison. --size-mib=N changes the size
// (first on the command line).

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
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

/// `--feed PATH`: the file to standard output, a MiB a write, the pipe
/// grown to hold one.
int feed(const char* path)
{
    ::fcntl(1, F_SETPIPE_SZ, 1 << 20);
    const int fd = ::open(path, O_RDONLY);
    std::vector<char> buf(std::size_t{1} << 20);
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buf.data(), buf.size())) > 0;)
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(1, buf.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
                return 1;
            done += w;
        }
    return fd >= 0 ? 0 : 1;
}

std::string self;

void BM_ItsTextGrownPipe(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    bench_support::timePipeline(state, {{self, "--feed", files->text[static_cast<std::size_t>(k)]}, {"cat"}}, {0});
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
BENCHMARK(BM_ItsTextGrownPipe)->DenseRange(0, kListingCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--feed") == 0)
        return feed(argv[2]);
    self = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<char*> args(argv, argv + argc);
    sizeBytes = bench_support::takeSizeMiB(args, sizeBytes, 1);
    if (sizeBytes < 0)
        return 2;
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(static_cast<int>(args.size()), args.data(), reporter);
    std::printf("\n%lld MiB into a pipe (wall-clock medians; processor time of the whole pipeline in brackets)\n"
                "beside its own output text piped through cat (target: print <= 1.3 x, dense diff <= 2 x),\n"
                "and beside that text fed through a pipe grown to 1 MiB as ours is:\n",
                static_cast<long long>(sizeBytes >> 20));
    std::printf("  %-28s %8s %17s %17s %7s %17s %7s\n", "", "text", "ours", "cat TEXT | cat", "x", "fed, grown pipe",
                "x");
    for (int k = 0; k < kListingCount; ++k) {
        const std::string arg = "/" + std::to_string(k);
        const auto figure = [&](const char* name, double& ms, double& cpu) {
            ms = reporter.time(name + arg) / 1e6;
            cpu = reporter.counter(name + arg, "cpu_ms");
        };
        double ours, oursCpu, text, textCpu, grown, grownCpu;
        figure("BM_Listing", ours, oursCpu);
        figure("BM_ItsText", text, textCpu);
        figure("BM_ItsTextGrownPipe", grown, grownCpu);
        const auto bytes = static_cast<long long>(std::filesystem::file_size(f.text[static_cast<std::size_t>(k)]));
        if (ours > 0 && text > 0 && grown > 0)
            std::printf("  %-28s %5lld MB %6.0f ms (%5.0f) %6.0f ms (%5.0f) %7.2f %6.0f ms (%5.0f) %7.2f\n",
                        kListings[k].name, bytes / 1000000, ours, oursCpu, text, textCpu, ours / text, grown, grownCpu,
                        ours / grown);
    }
    files = nullptr;
    return 0;
}
