// `duoscope --diff --count` over two cached 1 GiB files beside the plainest
// comparison there is: pread both files 1 MiB at a time and memcmp the
// blocks. Identical files make memcmp do all of its work; in the second pair
// a byte differs every 8 MiB (memcmp then stops early in those blocks, so
// the plain loop does slightly less than a count must).
// Needs 2 GiB (3 GiB with the second pair) of free memory for the cache.

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kSize = std::int64_t{1} << 30;
constexpr std::int64_t kEvery = std::int64_t{8} << 20;

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), same = dir.file("same"), sparse = dir.file("few-differ");

    Files()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 5);
        auto content = [&](bool changed) {
            return [&block, changed](std::int64_t at, char* out, std::int64_t n) {
                std::memcpy(out, block.data(), static_cast<std::size_t>(n));
                // Mixing the offset in keeps every block distinct.
                std::memcpy(out, &at, sizeof at);
                if (changed && at % kEvery == 0)
                    out[100] = static_cast<char>(out[100] ^ 0x55);
            };
        };
        bench_support::writeFile(a, kSize, content(false));
        bench_support::writeFile(same, kSize, content(false));
        bench_support::writeFile(sparse, kSize, content(true));
        for (const std::string* p : {&a, &same, &sparse})
            bench_support::warm(*p);
    }
};

Files* files = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

const std::string& other(benchmark::State& state) { return state.range(0) == 0 ? files->same : files->sparse; }

void BM_HeadlessCount(benchmark::State& state)
{
    const int expected = state.range(0) == 0 ? 0 : 1;
    for (auto _ : state) {
        if (cli::run({"--diff", "--count", files->a, other(state)}, devNull(), 2) != expected) {
            state.SkipWithError("wrong status");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_PreadMemcmp(benchmark::State& state)
{
    const std::size_t block = std::size_t{1} << 20;
    std::vector<char> x(block), y(block);
    const bench_support::ReadFd fa(files->a), fb(other(state));
    for (auto _ : state) {
        std::int64_t differing = 0;
        for (std::int64_t at = 0; at < kSize; at += static_cast<std::int64_t>(block)) {
            const ssize_t n = ::pread(fa, x.data(), block, at);
            const ssize_t m = ::pread(fb, y.data(), block, at);
            differing += n != m || std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0;
        }
        benchmark::DoNotOptimize(differing);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

BENCHMARK(BM_HeadlessCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreadMemcmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    std::printf("\n--diff --count over two cached 1 GiB files, relative to pread + memcmp (target >= 0.8):\n");
    const char* names[] = {"identical", "a byte per 8 MiB differs"};
    for (int k = 0; k < 2; ++k) {
        const std::string arg = std::string("/").append(std::to_string(k));
        const double ours = reporter.time(std::string("BM_HeadlessCount").append(arg));
        const double plain = reporter.time(std::string("BM_PreadMemcmp").append(arg));
        if (ours > 0 && plain > 0)
            std::printf("  %-25s count %6.0f ms   pread+memcmp %6.0f ms   = %.2f\n", names[k], ours / 1e6, plain / 1e6,
                        plain / ours);
    }
    files = nullptr;
    return 0;
}
