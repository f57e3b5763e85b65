// Printing a whole 64 MiB file (--print --pages all) beside xxd printing the
// same cached file, both into /dev/null, for several kinds of content: the
// page walk's cost depends on how often its Shift_JIS decisions change.
// xxd runs as its own process; the headless printer runs in this process
// through cli::run (its start-up, a few milliseconds, is left out).

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Four 64 MiB files, one per kind of content, are generated and warmed before any benchmark runs,
// and the benchmarks reach them through one global pointer. A benchmark's argument is the content
// index, which picks the path, the label and the row in the final table. One benchmark spawns xxd
// and waits for it, while the other two share a helper that calls the printer in this process with
// a different encoding. At the end, main looks the times up by benchmark name and index and prints
// the ratios.
extern char** environ;

namespace {

constexpr std::int64_t kSize = std::int64_t{64} << 20;

// The values index kNames and Files::path and are the benchmark arguments, so the names must stay
// in this order; kContents is the count, not a kind.
enum Content { kRandom, kAsciiText, kShiftJisText, kBinary, kContents };
const char* const kNames[kContents] = {"random", "ascii-text", "shift-jis-text", "binary"};

/// Content made from a seeded generator, so every run prints the same file.
void make(Content c, std::int64_t at, char* out, std::int64_t n)
{
    // Seeding from the offset and the kind lets a chunk be made without the ones before it: offset
    // 1048576 with kind 2 gives 32505858. The bytes therefore also depend on how the writer splits
    // the file.
    std::mt19937_64 rng(static_cast<std::uint64_t>(at) * 31 + static_cast<std::uint64_t>(c));
    static const char* const kWords[] = {"the ", "file ", "offset ", "page ", "differs ", "byte ", "of ", "a ",
                                         "hex ", "dump ", "and ", "row ", "42 ", "0x1A00 ", "\r\n"};
    std::int64_t i = 0;
    switch (c) {
    case kRandom: {
        const std::vector<char> r = bench_support::randomBytes(static_cast<std::size_t>(n), static_cast<unsigned>(rng()));
        std::memcpy(out, r.data(), static_cast<std::size_t>(n));
        return;
    }
    case kAsciiText:
        while (i < n) {
            const char* w = kWords[rng() % std::size(kWords)];
            // The bound on i cuts the last word short at the end of the chunk.
            for (; *w && i < n; ++w)
                out[i++] = *w;
        }
        return;
    case kShiftJisText:
        // Hiragana and kanji pairs with some ASCII and half-width katakana.
        while (i < n) {
            const unsigned r = static_cast<unsigned>(rng());
            if (r % 4 == 0) {
                out[i++] = static_cast<char>(0x20 + (r >> 8) % 0x5F);
            } else if (r % 4 == 1) {
                out[i++] = static_cast<char>(0xA1 + (r >> 8) % 0x3F);
            } else {
                // The conditional covers the whole sum, so the lead byte is 0x82 or lies in 0x88
                // to 0x97. For r = 0x31203, r % 4 is 3, the lead is 0x88 + 3 = 0x8B and the trail
                // is 0x9F + 66 = 0xE1.
                out[i++] = static_cast<char>(r % 4 == 2 ? 0x82 : 0x88 + (r >> 16) % 0x10);
                // A lead byte in the chunk's last place gets no trail here; whatever starts the
                // next chunk follows it.
                if (i < n)
                    out[i++] = static_cast<char>(0x9F + (r >> 8) % 0x50);
            }
        }
        return;
    case kBinary:
        // Like an executable: runs of zeros, small integers, code-like bytes.
        while (i < n) {
            const unsigned r = static_cast<unsigned>(rng());
            // Runs are 16 to 255 bytes long, clipped to what is left, and r % 3 fixes one style
            // for the whole run.
            const std::int64_t len = std::min<std::int64_t>(n - i, 16 + (r >> 8) % 240);
            for (std::int64_t k = 0; k < len; ++k) {
                const unsigned x = static_cast<unsigned>(rng());
                out[i + k] = static_cast<char>(r % 3 == 0 ? 0 : r % 3 == 1 ? x % 16 : x);
            }
            i += len;
        }
        return;
    case kContents: break;
    }
}

struct Files {
    bench_support::ScratchDir dir;
    std::string path[kContents];
    Files()
    {
        for (int c = 0; c < kContents; ++c) {
            path[c] = dir.file(kNames[c]);
            bench_support::writeFile(path[c], kSize, [c](std::int64_t at, char* out, std::int64_t n) {
                make(static_cast<Content>(c), at, out, n);
            });
            bench_support::warm(path[c]);
        }
    }
};

// Set by main before the benchmarks run, since the registered functions take nothing but the
// state.
Files* files = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

void BM_Xxd(benchmark::State& state)
{
    const std::string& path = files->path[state.range(0)];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("xxd"), const_cast<char*>(path.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The order matters: waitpid needs the pid of a successful spawn, and status is meaningful
        // only after the wait.
        if (posix_spawnp(&pid, "xxd", &actions, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("xxd failed (package xxd)");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(state.iterations() * kSize);
    state.SetLabel(kNames[state.range(0)]);
}

void printWith(benchmark::State& state, const char* encoding)
{
    const std::string& path = files->path[state.range(0)];
    for (auto _ : state) {
        if (cli::run({"--print", "--pages", "all", encoding, path}, devNull(), 2) != 0) {
            state.SkipWithError("print failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.SetLabel(kNames[state.range(0)]);
}

void BM_PrintUtf8(benchmark::State& state) { printWith(state, "--encoding=utf-8"); }
void BM_PrintCp932(benchmark::State& state) { printWith(state, "--encoding=cp932"); }

// Real time is needed because xxd works in a child process, whose processor time is not this
// process's own.
BENCHMARK(BM_Xxd)->DenseRange(0, kContents - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintUtf8)->DenseRange(0, kContents - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintCp932)->DenseRange(0, kContents - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    std::printf("\nprinting 64 MiB, speed relative to xxd (median times; target >= 5x):\n");
    for (int c = 0; c < kContents; ++c) {
        const std::string arg = std::string("/").append(std::to_string(c));
        const double xxd = reporter.time(std::string("BM_Xxd").append(arg));
        const double utf8 = reporter.time(std::string("BM_PrintUtf8").append(arg));
        const double cp932 = reporter.time(std::string("BM_PrintCp932").append(arg));
        // A row needs all three times above zero, which also keeps the divisions valid. Times are
        // in nanoseconds, and xxd's is the numerator: 1000 ms against 200 ms prints 5.0x.
        if (xxd > 0 && utf8 > 0 && cp932 > 0)
            std::printf("  %-15s xxd %7.0f ms   utf-8 %7.0f ms = %4.1fx   cp932 %7.0f ms = %4.1fx\n", kNames[c],
                        xxd / 1e6, utf8 / 1e6, xxd / utf8, cp932 / 1e6, xxd / cp932);
    }
    files = nullptr;
    return 0;
}
