// `duoscope --diff --align` beside `duoscope --diff --count` on the same two
// cached 1 GiB files, which share most of their content: file 2 has 1,000
// changed places and 100 insertions or deletions of 1 to 4,096 bytes. The
// count is the baseline: it reads both files once and looks at every byte;
// the alignment must do the same and line the files up again 100 times.
// Afterwards each runs once more as a child process of the headless program,
// for its peak memory (getrusage of the child).
// Needs 2 GiB of free memory for the cache.

#include "BenchSupport.h"
#include "cli/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

constexpr std::int64_t kSize = std::int64_t{1} << 30;
constexpr std::int64_t kChunk = std::int64_t{1} << 20;
constexpr int kChanges = 1000;
constexpr int kShifts = 100;

/// File 1: a random MiB repeated, each copy starting with its own offset,
/// so no two places within reach of a search look alike.
class Content {
public:
    Content() : block_(bench_support::randomBytes(static_cast<std::size_t>(kChunk), 5)) {}

    void fill(std::int64_t at, char* out, std::int64_t n) const
    {
        while (n > 0) {
            const std::int64_t chunk = at - at % kChunk;
            const std::int64_t take = std::min(n, chunk + kChunk - at);
            std::memcpy(out, block_.data() + (at - chunk), static_cast<std::size_t>(take));
            for (std::int64_t i = at; i < std::min(at + take, chunk + 8); ++i)
                out[i - at] = reinterpret_cast<const char*>(&chunk)[i - chunk];
            at += take;
            out += take;
            n -= take;
        }
    }

private:
    std::vector<char> block_;
};

/// A place where file 2 departs from file 1.
struct Edit {
    std::int64_t at = 0; ///< file 1's offset
    enum { Change, Insert, Delete } kind = Change;
    std::int64_t length = 0;
};

std::vector<Edit> edits()
{
    std::mt19937_64 rng(9);
    std::vector<Edit> out;
    for (int k = 0; k < kChanges + kShifts; ++k) {
        Edit e;
        e.at = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(kSize - 2 * kChunk)) + kChunk;
        if (k < kChanges) {
            e.length = 1 + static_cast<std::int64_t>(rng() % 16);
        } else {
            e.kind = k % 2 ? Edit::Insert : Edit::Delete;
            e.length = 1 + static_cast<std::int64_t>(rng() % 4096);
        }
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Edit& x, const Edit& y) { return x.at < y.at; });
    // Places closer than 8 KiB would merge into one; keep them apart.
    std::vector<Edit> apart;
    for (const Edit& e : out)
        if (apart.empty() || e.at >= apart.back().at + apart.back().length + 8192)
            apart.push_back(e);
    return apart;
}

/// Sequential output in large writes.
class Writer {
public:
    explicit Writer(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644))
    {
        if (fd_ < 0)
            throw std::runtime_error("cannot create " + path);
    }
    ~Writer()
    {
        flush();
        ::close(fd_);
    }
    char* room(std::int64_t n)
    {
        if (static_cast<std::int64_t>(buf_.size() - used_) < n)
            flush();
        char* p = buf_.data() + used_;
        used_ += static_cast<std::size_t>(n);
        return p;
    }
    void flush()
    {
        if (used_ > 0 && ::write(fd_, buf_.data(), used_) != static_cast<ssize_t>(used_))
            throw std::runtime_error("cannot write");
        used_ = 0;
    }

private:
    int fd_;
    std::vector<char> buf_ = std::vector<char>(static_cast<std::size_t>(4 * kChunk));
    std::size_t used_ = 0;
};

/// The two files. They are written by a child process, so that this one
/// stays small: a child started from here counts this process's own peak
/// memory in its own (the kernel keeps the larger across exec).
struct Files {
    bench_support::ScratchDir dir;
    std::string a = dir.file("a"), b = dir.file("b");
    std::size_t places = edits().size();

    Files()
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            write();
            std::_Exit(0); // the parent owns the scratch directory
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("cannot write the files");
    }

    void write() const
    {
        const Content content;
        bench_support::writeFile(a, kSize, [&](std::int64_t at, char* out, std::int64_t n) { content.fill(at, out, n); });
        std::mt19937_64 rng(11);
        Writer out(b);
        std::int64_t at = 0;
        auto copy = [&](std::int64_t to) {
            for (std::int64_t n; (n = std::min(kChunk, to - at)) > 0; at += n)
                content.fill(at, out.room(n), n);
        };
        for (const Edit& e : edits()) {
            copy(e.at);
            char* p = e.kind == Edit::Delete ? nullptr : out.room(e.length);
            if (e.kind == Edit::Change) {
                content.fill(at, p, e.length);
                for (std::int64_t i = 0; i < e.length; ++i)
                    p[i] = static_cast<char>(~p[i]);
            } else if (e.kind == Edit::Insert) {
                for (std::int64_t i = 0; i < e.length; ++i)
                    p[i] = static_cast<char>(rng());
            }
            if (e.kind != Edit::Insert)
                at += e.length;
        }
        copy(kSize);
        out.flush();
    }
};

Files* files = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

void runHeadless(benchmark::State& state, const char* report)
{
    for (auto _ : state) {
        if (cli::run({"--diff", report, files->a, files->b}, devNull(), 2) != 1) {
            state.SkipWithError("wrong status");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Count(benchmark::State& state) { runHeadless(state, "--count"); }
void BM_Align(benchmark::State& state) { runHeadless(state, "--align"); }

BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Align)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Runs the headless program on the pair with its output in outPath; the
/// child's peak resident memory in KiB, or -1.
long peakKiB(const char* report, const std::string& outPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string bin = DUOSCOPE_HEADLESS_BIN, diff = "--diff", rep = report;
    char* argv[] = {bin.data(), diff.data(), rep.data(), files->a.data(), files->b.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 1)
        return -1;
    return usage.ru_maxrss;
}

std::size_t linesOf(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    std::size_t n = 0;
    for (int c; f && (c = std::fgetc(f)) != EOF;)
        n += c == '\n';
    if (f)
        std::fclose(f);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    // Peak memory first, while this process is still small.
    const std::string out = f.dir.file("out.txt");
    const long countPeak = peakKiB("--count", out);
    const long alignPeak = peakKiB("--align", out);
    const std::size_t lines = linesOf(out);
    struct rusage self {};
    ::getrusage(RUSAGE_SELF, &self);

    bench_support::warm(f.a);
    bench_support::warm(f.b);
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    const double count = reporter.time("BM_Count"), align = reporter.time("BM_Align");
    if (count > 0 && align > 0)
        std::printf("\n--diff --align against --diff --count, two cached 1 GiB files, %zu places (target >= 0.5):\n"
                    "  count %6.0f ms   align %6.0f ms   speed = %.2f of the count's\n",
                    f.places, count / 1e6, align / 1e6, count / align);
    std::printf("peak resident memory of the headless program: --count %ld KiB, --align %ld KiB (target <= 65536;\n"
                "  each at least this process's own peak when it started them, %ld KiB)\n"
                "--align listed %zu lines for %zu places (one each, and the summary)\n",
                countPeak, alignPeak, self.ru_maxrss, lines, f.places);
    files = nullptr;
    return 0;
}
