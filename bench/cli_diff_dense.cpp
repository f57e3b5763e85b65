// `duoscope --diff A B > /dev/null` on a dense pair beside `cat A B >
// /dev/null`: two cached 512 MiB files of which 1% of the bytes differ, one
// here and one there (about 5.4 million runs, a line each). Both run as child
// processes, as a shell runs them; each is timed by its processor time, and
// its wall-clock time is shown beside it. The scan alone reads at about cat's
// speed; what this measures beyond it is the cost of the run lines, which
// are written in place (no allocation per line). Also the same with --json,
// and --count, which scans alike and writes one line.
// Needs 1 GiB of free memory for the cache.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::int64_t kSize = std::int64_t{512} << 20;
/// The mean distance between differing bytes: 1% of them differ.
constexpr int kEvery = 100;

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), b = dir.file("b");
    std::int64_t differing = 0;

    Files()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 7);
        const auto fill = [&block](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, block.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every MiB its own
        };
        bench_support::writeFile(a, kSize, fill);
        // A differing byte every 1 to 2 * kEvery - 1 bytes: spread out, a
        // few of them next to each other.
        std::mt19937_64 rng(23);
        std::int64_t next = 0;
        bench_support::writeFile(b, kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            fill(at, out, n);
            for (; next < at + n; next += 1 + static_cast<std::int64_t>(rng() % (2 * kEvery - 1))) {
                out[next - at] = static_cast<char>(out[next - at] ^ 0x5A);
                ++differing;
            }
        });
        bench_support::warm(a);
        bench_support::warm(b);
    }
};

Files* files = nullptr;

/// Runs argv with standard output on /dev/null; its exit status.
int spawn(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double childSeconds()
{
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

/// The time of each run is the child's processor time (user and system):
/// on a machine shared with other work, wall-clock time also counts the
/// waits for a processor, which fall on the longer run more. The wall-clock
/// time is kept as the counter "wall_ms".
void runChild(benchmark::State& state, const std::vector<std::string>& args, int expected)
{
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = childSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int status = spawn(args);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(childSeconds() - cpu0);
        if (status != expected) {
            state.SkipWithError("wrong status");
            break;
        }
    }
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * 2 * kSize);
}

void BM_Cat(benchmark::State& state) { runChild(state, {"cat", files->a, files->b}, 0); }
void BM_Diff(benchmark::State& state) { runChild(state, {DUOSCOPE_HEADLESS_BIN, "--diff", files->a, files->b}, 1); }
void BM_DiffJson(benchmark::State& state)
{
    runChild(state, {DUOSCOPE_HEADLESS_BIN, "--diff", "--json", files->a, files->b}, 1);
}
void BM_DiffCount(benchmark::State& state)
{
    runChild(state, {DUOSCOPE_HEADLESS_BIN, "--diff", "--count", files->a, files->b}, 1);
}

BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DiffJson)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DiffCount)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double cat = reporter.time("BM_Cat");
    const double catWall = reporter.counter("BM_Cat", "wall_ms");
    std::printf("\nTwo cached 512 MiB files, %lld bytes (1%%) differing, to /dev/null, beside cat of both\n"
                "(medians; target for --diff <= 2.5 x cat):\n",
                static_cast<long long>(f.differing));
    std::printf("  %-26s %10s %8s %10s %8s\n", "", "processor", "x cat", "wall", "x cat");
    const char* const names[][2] = {{"BM_Cat", "cat A B"},
                                    {"BM_DiffCount", "duoscope --diff --count"},
                                    {"BM_Diff", "duoscope --diff"},
                                    {"BM_DiffJson", "duoscope --diff --json"}};
    for (const auto& [name, label] : names) {
        const double t = reporter.time(name);
        const double wall = reporter.counter(name, "wall_ms");
        if (t > 0 && cat > 0 && catWall > 0)
            std::printf("  %-26s %7.0f ms %8.2f %7.0f ms %8.2f\n", label, t / 1e6, t / cat, wall, wall / catWall);
    }
    files = nullptr;
    return 0;
}
