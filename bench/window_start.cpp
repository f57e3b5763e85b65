// The window's start-up beside a bare Qt 6 window (a QMainWindow with one
// QLabel, bench/bare/BareWindow.cpp) in the same run, all on a private Xvfb
// server: the time from spawning the program to the first full paint of
// both dump panels (for the bare window, of its label), and the resident
// memory 2 s after the start. The programs say when they got where through
// start-up marks (DUOSCOPE_STARTUP_MARKS) written into a pipe, on the
// monotonic clock this program reads too, so the figures do not depend on
// when this program gets to run. The bare window is measured twice: at its
// own small size, and at the size of Duoscope's window, whose picture costs
// memory of its own. Beside the time, the CPU time the program has had when
// it has painted: on a machine that other work keeps busy, the time to the
// first paint grows with the wait for a processor, the CPU time does not.
// Targets: first paint <= 1.2x, memory <= 1.2x the bare window's. The
// machine's speed drifts over a run, so the first paint is also timed with
// the two programs started in turns, each pair's ratio taken at once. The
// memory is also given without the pages of font files mapped, which grow
// with the glyphs drawn rather than with the program.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A copy of fd numbered 10 or above, so that a dup2 to 9 in the child
/// always makes a new descriptor (without close-on-exec).
int aboveNine(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return copy;
}

long long nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

/// A private X server for the run, started with -displayfd so that its
/// number is known once it answers.
class Xvfb {
public:
    Xvfb() { start(); }
    ~Xvfb() { stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    /// ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

    /// Starts it again if it has gone (another X server on the machine may
    /// have taken its number): true when it runs.
    bool keepRunning()
    {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0)
            return true;
        pid_ = 0;
        start();
        return !display_.empty();
    }

private:
    void start()
    {
        display_.clear();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        fds[1] = aboveNine(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 9);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb", "-displayfd", "9", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char buf[32] = {};
        pollfd p{fds[0], POLLIN, 0};
        if (pid_ > 0 && ::poll(&p, 1, 20000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0)
            display_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
        ::close(fds[0]);
    }
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid_ = 0;
    std::string display_;
};

struct Setup {
    bench_support::ScratchDir dir;
    Xvfb* server = nullptr;
    std::string display;
    std::string randomA, randomB, sparseA, sparseB;
};
Setup* setup = nullptr;

/// A window program started with its marks coming through a pipe.
class Started {
public:
    explicit Started(const std::vector<std::string>& args)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        marks_ = fds[0];
        fds[1] = aboveNine(fds[1]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            const std::string name = var.substr(0, var.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME"
                && name != "DUOSCOPE_STARTUP_MARKS")
                env.push_back(var);
        }
        env.push_back("DISPLAY=" + setup->display);
        env.push_back("XDG_CONFIG_HOME=" + setup->dir.file("config")); // no settings of the user's
        env.push_back("DUOSCOPE_STARTUP_MARKS=/dev/fd/9");
        std::vector<char*> envp, argv;
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 9);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // Its messages go to a file, for when it does not paint.
        posix_spawn_file_actions_addopen(&actions, 2, setup->dir.file("messages").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        start_ = nowNs();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Started()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (marks_ >= 0)
            ::close(marks_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    /// Milliseconds from the spawn to each mark, up to and with "painted";
    /// empty when the program ended or took longer than a minute.
    std::map<std::string, double> untilPainted()
    {
        std::map<std::string, double> at;
        std::string pending;
        const long long deadline = start_ + 60'000'000'000LL;
        while (pid_ > 0 && !at.count("painted")) {
            pollfd p{marks_, POLLIN, 0};
            const long long left = (deadline - nowNs()) / 1'000'000;
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) != 1) {
                why_ = "no paint within a minute";
                return {};
            }
            char buf[512];
            const ssize_t n = ::read(marks_, buf, sizeof buf);
            if (n <= 0) {
                why_ = "ended before painting: " + messages();
                return {};
            }
            pending.append(buf, static_cast<std::size_t>(n));
            for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
                const std::string line = pending.substr(0, eol);
                const std::size_t space = line.find(' ');
                if (space != std::string::npos)
                    at[line.substr(0, space)] = static_cast<double>(std::stoll(line.substr(space + 1)) - start_) / 1e6;
            }
        }
        return at;
    }

    /// CPU time all its threads have had so far, in ms (the scheduler's
    /// count in /proc, in ns): unlike the time to the first paint, it does not
    /// grow when other programs keep the processors busy.
    double cpuMs() const
    {
        double ns = 0;
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream stat(task.path() / "schedstat");
            double onCpu = 0;
            if (stat >> onCpu)
                ns += onCpu;
        }
        return ns / 1e6;
    }

    /// Resident memory now, in KiB; 0 when unknown.
    long residentKiB() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return 0;
    }

    /// Of that, the pages of font files it has mapped, in KiB: what the
    /// glyphs drawn so far touched (FreeType maps each face's file, and the
    /// kernel maps 64 KiB around each page read).
    long fontFilesKiB() const
    {
        std::ifstream maps("/proc/" + std::to_string(pid_) + "/smaps");
        long kib = 0;
        bool font = false;
        for (std::string line; std::getline(maps, line);) {
            const std::size_t space = line.find(' ');
            if (space != std::string::npos && line.find('-') < space) { // a mapping's first line
                const std::size_t dot = line.rfind('.');
                const std::string ext = dot == std::string::npos ? "" : line.substr(dot);
                font = ext == ".ttf" || ext == ".otf" || ext == ".ttc";
            } else if (font && line.rfind("Rss:", 0) == 0) {
                kib += std::stol(line.substr(4));
            }
        }
        return kib;
    }

    long long start() const { return start_; }
    /// Why untilPainted gave nothing.
    const std::string& why() const { return why_; }

    /// The last line the program wrote on standard error.
    static std::string messages()
    {
        std::ifstream in(setup->dir.file("messages"));
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty())
                last = line;
        return last;
    }

private:
    pid_t pid_ = 0;
    int marks_ = -1;
    long long start_ = 0;
    std::string why_;
};

/// The program built here, or another one to compare (an installed one, an
/// older build) named by DUOSCOPE_BENCH_PROGRAM.
std::string program()
{
    const char* other = std::getenv("DUOSCOPE_BENCH_PROGRAM");
    return other ? other : DUOSCOPE_BIN;
}

std::vector<std::string> duoscope(bool sparse)
{
    return {program(), sparse ? setup->sparseA : setup->randomA, sparse ? setup->sparseB : setup->randomB};
}
std::vector<std::string> bare(bool sameSize)
{
    if (sameSize)
        return {BARE_WINDOW_BIN, "--size", "877x874"};
    return {BARE_WINDOW_BIN};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The CPU time to the first paint of every start, per program.
std::map<std::string, std::vector<double>> cpuMs;

/// Whether the X server runs (started again if it went away).
bool serverRuns(benchmark::State& state)
{
    if (!setup->server->keepRunning()) {
        state.SkipWithError("Xvfb did not start (package xvfb)");
        return false;
    }
    setup->display = setup->server->display();
    return true;
}

/// Starts args until it paints, up to three times: on a shared machine
/// another program may end ours, or take the X server's number. Null (with
/// the benchmark marked failed) when it never painted.
std::unique_ptr<Started> startPainted(benchmark::State& state, const std::vector<std::string>& args,
                                      std::map<std::string, double>& at)
{
    std::unique_ptr<Started> program;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!serverRuns(state))
            return nullptr;
        program = std::make_unique<Started>(args);
        at = program->untilPainted();
        if (!at.empty())
            return program;
    }
    state.SkipWithError((args[0] + ": " + program->why()).c_str());
    return nullptr;
}

void firstPaint(benchmark::State& state, const std::string& name, const std::vector<std::string>& args)
{
    std::map<std::string, double> sums;
    for (auto _ : state) {
        std::map<std::string, double> at;
        const auto program = startPainted(state, args, at);
        if (!program)
            return;
        state.SetIterationTime(at.at("painted") / 1e3);
        for (const auto& [what, ms] : at)
            sums[what] += ms;
        const double cpu = program->cpuMs();
        sums["cpu"] += cpu;
        cpuMs[name].push_back(cpu);
    }
    // Where the time went: the mean time of each mark, in ms from the spawn.
    for (const auto& [what, ms] : sums)
        state.counters[what + "_ms"] = ms / static_cast<double>(state.iterations());
}

std::map<std::string, std::vector<double>> residentMiB;
/// The same without the pages of font files: the bare window draws a few
/// Latin letters of one face, Duoscope the kanji of two pages in three.
std::map<std::string, std::vector<double>> residentBesideFontsMiB;

void resident(benchmark::State& state, const std::string& name, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        std::map<std::string, double> at;
        const auto program = startPainted(state, args, at);
        if (!program)
            return;
        const long long wait = program->start() + 2'000'000'000LL - nowNs();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
        const double mib = static_cast<double>(program->residentKiB()) / 1024;
        const double fonts = static_cast<double>(program->fontFilesKiB()) / 1024;
        state.counters["rss_MiB"] = mib;
        state.counters["font_files_MiB"] = fonts;
        residentMiB[name].push_back(mib);
        residentBesideFontsMiB[name].push_back(mib - fonts);
    }
}

/// Ratios of Duoscope's first paint to the bare window's (at Duoscope's
/// size), the two started one after the other.
std::vector<double> pairedRatios;

void BM_FirstPaintInTurns(benchmark::State& state)
{
    for (auto _ : state) {
        std::map<std::string, double> ours, theirs;
        // Each ends before the other starts.
        if (!startPainted(state, duoscope(false), ours))
            return;
        if (!startPainted(state, bare(true), theirs))
            return;
        state.SetIterationTime(ours.at("painted") / 1e3);
        pairedRatios.push_back(ours.at("painted") / theirs.at("painted"));
    }
}

void BM_FirstPaintDuoscope(benchmark::State& s) { firstPaint(s, "duoscope", duoscope(false)); }
void BM_FirstPaintDuoscopeSparse(benchmark::State& s) { firstPaint(s, "duoscope sparse", duoscope(true)); }
void BM_FirstPaintBare(benchmark::State& s) { firstPaint(s, "bare", bare(false)); }
void BM_FirstPaintBareSameSize(benchmark::State& s) { firstPaint(s, "bare same size", bare(true)); }
void BM_ResidentDuoscope(benchmark::State& s) { resident(s, "duoscope", duoscope(false)); }
void BM_ResidentBare(benchmark::State& s) { resident(s, "bare", bare(false)); }
void BM_ResidentBareSameSize(benchmark::State& s) { resident(s, "bare same size", bare(true)); }

constexpr int kStarts = 5;
BENCHMARK(BM_FirstPaintDuoscope)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK(BM_FirstPaintDuoscopeSparse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK(BM_FirstPaintBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK(BM_FirstPaintBareSameSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK(BM_FirstPaintInTurns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2 * kStarts + 1);
BENCHMARK(BM_ResidentDuoscope)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ResidentBare)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ResidentBareSameSize)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    Setup s;
    Xvfb x;
    s.server = &x;
    s.display = x.display();
    s.randomA = s.dir.file("random-a");
    s.randomB = s.dir.file("random-b");
    for (const auto& [path, seed] : {std::pair{s.randomA, 1u}, std::pair{s.randomB, 2u}}) {
        const std::vector<char> bytes = bench_support::randomBytes(1 << 20, seed);
        bench_support::writeFile(path, 1 << 20, [&](std::int64_t, char* out, std::int64_t n) { std::copy_n(bytes.data(), n, out); });
    }
    s.sparseA = s.dir.file("sparse-a");
    s.sparseB = s.dir.file("sparse-b");
    for (const std::string& path : {s.sparseA, s.sparseB}) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, std::int64_t{4} << 30) != 0)
            throw std::runtime_error("cannot make " + path);
        ::close(fd);
    }
    setup = &s;
    // Fonts, libraries and files in the caches before anything is timed.
    if (!s.display.empty())
        for (const auto& args : {duoscope(false), duoscope(true), bare(false)}) {
            Started warm(args);
            warm.untilPainted();
        }

    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);

    // One line per figure: Duoscope's, then each yardstick's with the ratio
    // (a figure whose benchmark was left out by a filter is left out too).
    const auto row = [](const char* what, const char* unit, double ours, double sparse, double bare, double same) {
        if (ours <= 0)
            return;
        std::printf("  %-13s duoscope %7.1f %s", what, ours, unit);
        if (sparse > 0)
            std::printf(" (4 GiB sparse pair %7.1f %s)", sparse, unit);
        if (bare > 0)
            std::printf("   bare %7.1f %s = %4.2fx", bare, unit, ours / bare);
        if (same > 0)
            std::printf("   bare at duoscope's size %7.1f %s = %4.2fx", same, unit, ours / same);
        std::printf("\n");
    };
    std::printf("\nwindow start-up beside a bare Qt window (medians; targets: first paint <= 1.2x, memory <= 1.2x):\n");
    row("first paint", "ms", reporter.time("BM_FirstPaintDuoscope") / 1e6, reporter.time("BM_FirstPaintDuoscopeSparse") / 1e6,
        reporter.time("BM_FirstPaintBare") / 1e6, reporter.time("BM_FirstPaintBareSameSize") / 1e6);
    row("CPU to paint", "ms", median(cpuMs["duoscope"]), median(cpuMs["duoscope sparse"]), median(cpuMs["bare"]),
        median(cpuMs["bare same size"]));
    row("memory at 2 s", "MiB", median(residentMiB["duoscope"]), 0, median(residentMiB["bare"]),
        median(residentMiB["bare same size"]));
    row("  less fonts", "MiB", median(residentBesideFontsMiB["duoscope"]), 0, median(residentBesideFontsMiB["bare"]),
        median(residentBesideFontsMiB["bare same size"]));
    if (!pairedRatios.empty())
        std::printf("  first paint, the two started in turns (%zu pairs): duoscope / bare at duoscope's size = %4.2fx\n",
                    pairedRatios.size(), median(pairedRatios));
    setup = nullptr;
    return 0;
}
