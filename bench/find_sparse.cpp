// `duoscope --find` on a sparse 8 GiB file that holds 1 MiB of data, for a
// pattern with a byte other than zero that does not occur: the holes cannot
// hold it and are passed over. Beside it, the yardstick `duoscope --diff
// --count` of two such files, which passes over holes too. Target: the find
// takes at most 0.2 s.

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kSize = std::int64_t{8} << 30;
constexpr std::int64_t kData = std::int64_t{1} << 20;
const char* const kAbsent = "Qz7#kP9!";

/// A sparse file of kSize bytes with kData random bytes in its middle.
void writeSparse(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> data = bench_support::randomBytes(static_cast<std::size_t>(kData), 13);
    const bool ok = fd >= 0 && ::ftruncate(fd, kSize) == 0 &&
                    ::pwrite(fd, data.data(), data.size(), kSize / 2) == static_cast<ssize_t>(data.size());
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a.img");
    std::string b = dir.file("b.img");

    Files()
    {
        writeSparse(a);
        writeSparse(b);
    }
};

Files* files = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

void BM_FindInSparse(benchmark::State& state)
{
    for (auto _ : state) {
        if (cli::run({"--find", kAbsent, files->a}, devNull(), 2) != 1) {
            state.SkipWithError("the pattern was found, or trouble");
            break;
        }
    }
}
BENCHMARK(BM_FindInSparse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiffCountSparse(benchmark::State& state)
{
    for (auto _ : state) {
        if (cli::run({"--diff", "--count", files->a, files->b}, devNull(), 2) != 0) {
            state.SkipWithError("the files differ, or trouble");
            break;
        }
    }
}
BENCHMARK(BM_DiffCountSparse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double find = reporter.time("BM_FindInSparse") / 1e6, diff = reporter.time("BM_DiffCountSparse") / 1e6;
    if (find > 0 && diff > 0)
        std::printf("\n--find in an 8 GiB sparse file with 1 MiB of data (median; target <= 200 ms):\n"
                    "  find %7.1f ms   --diff --count of two such files %7.1f ms   %s\n",
                    find, diff, find <= 200 ? "ok" : "OVER");
    files = nullptr;
    return 0;
}
