// `duoscope --diff A B > /dev/null` on a dense pair beside `cat A B >
// /dev/null`: two cached 512 MiB files of which 1% of the bytes differ, one
// here and one there (about 5.4 million runs, a line each). Both run as child
// processes, as a shell runs them. The scan alone reads at about cat's
// speed; what this measures beyond it is the cost of the run lines, which
// are written in place (no allocation per line). Also the same with --json,
// and --count, which scans alike and writes one line.
// Needs 1 GiB of free memory for the cache.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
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

void runChild(benchmark::State& state, const std::vector<std::string>& args, int expected)
{
    for (auto _ : state) {
        if (spawn(args) != expected) {
            state.SkipWithError("wrong status");
            break;
        }
    }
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

BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiffJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiffCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double cat = reporter.time("BM_Cat");
    std::printf("\nTwo cached 512 MiB files, %lld bytes (1%%) differing, to /dev/null, relative to cat of both "
                "(target for --diff <= 2.5):\n",
                static_cast<long long>(f.differing));
    const char* const names[][2] = {{"BM_Cat", "cat A B"},
                                    {"BM_DiffCount", "duoscope --diff --count"},
                                    {"BM_Diff", "duoscope --diff"},
                                    {"BM_DiffJson", "duoscope --diff --json"}};
    for (const auto& [name, label] : names) {
        const double t = reporter.time(name);
        if (t > 0 && cat > 0)
            std::printf("  %-26s %7.0f ms  = %.2f x cat\n", label, t / 1e6, t / cat);
    }
    files = nullptr;
    return 0;
}
