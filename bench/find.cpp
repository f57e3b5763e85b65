// `duoscope --find` over a cached 1 GiB file of random bytes, for an 8-byte
// pattern that does not occur, beside `grep -c -a -F` on the same file (in
// the C locale, so grep too compares bytes). Needs 1 GiB of free memory for
// the cache.

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kSize = std::int64_t{1} << 30;
const char* const kAbsent = "Qz7#kP9!";

struct File {
    bench_support::ScratchDir dir;
    std::string path = dir.file("random");

    File()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 11);
        bench_support::writeFile(path, kSize, [&block](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, block.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every block distinct
        });
        bench_support::warm(path);
    }
};

File* file = nullptr;

void BM_HeadlessFind(benchmark::State& state)
{
    const int devNull = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        if (cli::run({"--find", kAbsent, file->path}, devNull, 2) != 1) {
            state.SkipWithError("the pattern was found, or trouble");
            break;
        }
    }
    ::close(devNull);
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_GrepCountFixed(benchmark::State& state)
{
    const std::string command = std::string("LC_ALL=C grep -c -a -F -e '") + kAbsent + "' '" + file->path + "' >/dev/null";
    for (auto _ : state) {
        // grep -c says 1 (no line matched) as its status.
        if (WEXITSTATUS(std::system(command.c_str())) != 1) {
            state.SkipWithError("grep found the pattern, or failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(BM_HeadlessFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepCountFixed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    File f;
    file = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double ours = reporter.time("BM_HeadlessFind");
    const double grep = reporter.time("BM_GrepCountFixed");
    if (ours > 0 && grep > 0)
        std::printf("\n--find, an absent 8-byte pattern in a cached 1 GiB file: %.0f ms; grep -c -a -F %.0f ms; "
                    "speed relative to grep = %.2f (target >= 0.8)\n",
                    ours / 1e6, grep / 1e6, grep / ours);
    file = nullptr;
    return 0;
}
