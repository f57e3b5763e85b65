#pragma once

// Shared by the benchmark programs: scratch files made at start and removed
// at the end, and a console reporter that keeps each benchmark's median time
// so a program can print ratios between benchmarks it ran side by side.

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"

// --- System ----------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <csignal>
#include <fstream>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench_support {

/// A fresh directory ($DUOSCOPE_BENCH_DIR or the temp folder), removed with
/// its files.
class ScratchDir {
public:
    ScratchDir()
    {
        const char* base = std::getenv("DUOSCOPE_BENCH_DIR");
        std::string tmpl = (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string())
                            / "duoscope-bench-XXXXXX")
                               .string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Writes size bytes to path, one chunk at a time from make(offset, chunk).
template <typename Make>
void writeFile(const std::string& path, std::int64_t size, Make make)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    constexpr std::int64_t chunk = 1 << 20;
    std::vector<char> buf(chunk);
    for (std::int64_t at = 0; at < size; at += chunk) {
        const std::int64_t n = std::min(chunk, size - at);
        make(at, buf.data(), n);
        if (::pwrite(fd, buf.data(), static_cast<std::size_t>(n), at) != n)
            throw std::runtime_error("cannot write " + path);
    }
    ::close(fd);
}

/// Random bytes that differ from chunk to chunk (the offset is mixed in),
/// so no file system can share or compress them.
inline std::vector<char> randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::vector<char> v(n);
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint64_t x = rng();
        std::memcpy(v.data() + i, &x, 8);
    }
    return v;
}

/// A file held open for reading while a benchmark program runs; reads as
/// its descriptor.
class ReadFd {
public:
    ReadFd() = default;
    explicit ReadFd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY))
    {
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + path);
    }
    ReadFd(ReadFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ReadFd& operator=(ReadFd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~ReadFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    operator int() const { return fd_; }
    operator platform::ByteSource() const { return fd_; }

private:
    int fd_ = -1;
};

/// Reads a file once so later reads come from the page cache.
/// A leading --size-mib=N taken out of args: N MiB, or fallback without
/// it; -1 (after saying why) when N is below least MiB.
inline std::int64_t takeSizeMiB(std::vector<char*>& args, std::int64_t fallback, std::int64_t least = 1)
{
    std::int64_t size = fallback;
    if (args.size() > 1 && std::strncmp(args[1], "--size-mib=", 11) == 0) {
        size = std::int64_t{std::atoll(args[1] + 11)} << 20;
        args.erase(args.begin() + 1);
    }
    if (size < (least << 20)) {
        std::fprintf(stderr, "--size-mib wants %lld or more\n", static_cast<long long>(least));
        return -1;
    }
    return size;
}

inline void warm(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> buf(1 << 20);
    std::int64_t at = 0;
    for (ssize_t n; (n = ::pread(fd, buf.data(), buf.size(), at)) > 0;)
        at += n;
    ::close(fd);
}

/// How a child program ended: its exit status (-1 when it did not exit),
/// peak resident memory and the wall time from spawning to its end.
struct ChildEnd {
    int status = -1;
    long peakKiB = 0;
    double seconds = 0;
};

/// Runs args[0] (found on PATH when it holds no slash) with standard output
/// to /dev/null and waits for it.
inline ChildEnd runChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildEnd end;
    timespec t0{}, t1{};
    ::clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            ::clock_gettime(CLOCK_MONOTONIC, &t1);
            end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            end.peakKiB = usage.ru_maxrss;
            end.seconds = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return end;
}

/// The peak resident memory of args[0] (found on PATH) run to its end with
/// standard output to /dev/null, in KiB; 0 when it cannot be learnt. Read
/// from the child's own VmHWM as it exits: the figure wait4 reports also
/// holds the memory of the process that spawned it, which the child shares
/// until it has loaded its program.
inline long peakResidentKiB(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return 0;
    long peak = 0;
    int status = 0;
    bool started = false;
    while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int signal = WSTOPSIG(status);
        if (!started && signal == SIGTRAP) {
            // Stopped at its exec: from now on it stops once more, as it exits.
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
            started = true;
            signal = 0;
        } else if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0)
                    peak = std::stol(line.substr(6));
            signal = 0;
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    return peak;
}

/// What a pipeline cost: wall-clock time from the first spawn to the last
/// end, and the processor time (user and system) of all its processes.
struct PipelineEnd {
    bool ok = false; ///< every stage started, and the first ended with an expected status
    int status = -1; ///< the first stage's exit status
    double wall = 0;
    double processor = 0;
};

/// Runs stages as a shell runs `a | b | c > out`: each stage's standard
/// output into the next one's input, the last one's into out (a path,
/// "/dev/null" by default). Stages are found on PATH when they hold no slash.
inline PipelineEnd runPipeline(const std::vector<std::vector<std::string>>& stages,
                               const std::string& out = "/dev/null")
{
    PipelineEnd end;
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    timespec t0{}, t1{};
    ::clock_gettime(CLOCK_MONOTONIC, &t0);
    std::vector<pid_t> pids;
    int input = -1;
    bool started = true;
    for (std::size_t s = 0; s < stages.size(); ++s) {
        int fds[2] = {-1, -1};
        const bool last = s + 1 == stages.size();
        if (!last && ::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input >= 0)
            posix_spawn_file_actions_adddup2(&actions, input, 0);
        if (last)
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::vector<char*> argv;
        for (const std::string& a : stages[s])
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            pids.push_back(pid);
        else
            started = false;
        posix_spawn_file_actions_destroy(&actions);
        if (input >= 0)
            ::close(input);
        if (!last) {
            ::close(fds[1]);
            input = fds[0];
        }
    }
    for (std::size_t k = 0; k < pids.size(); ++k) {
        int status = 0;
        ::waitpid(pids[k], &status, 0);
        if (k == 0)
            end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::clock_gettime(CLOCK_MONOTONIC, &t1);
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    end.ok = started;
    end.wall = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
    end.processor = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
    return end;
}

/// Times a pipeline per iteration by its wall-clock time (the figure a
/// user waits for), keeping its processor time as the counter "cpu_ms".
/// expected: the first stage's exit statuses that count as success.
inline void timePipeline(benchmark::State& state, const std::vector<std::vector<std::string>>& stages,
                         std::vector<int> expected, const std::string& out = "/dev/null")
{
    double processor = 0;
    for (auto _ : state) {
        const PipelineEnd end = runPipeline(stages, out);
        state.SetIterationTime(end.wall);
        processor += end.processor;
        if (!end.ok || std::find(expected.begin(), expected.end(), end.status) == expected.end()) {
            state.SkipWithError("a stage failed to start or gave a wrong status");
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1e3, benchmark::Counter::kAvgIterations);
}

/// Console output as usual, and the median real time of every benchmark
/// (its only run when there are no repetitions), in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, as the library's own reporter does.
    MedianReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const double ns = r.GetAdjustedRealTime() * multiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median_[r.run_name.function_name + args(r)] = ns;
                for (const auto& [key, c] : r.counters)
                    counters_[r.run_name.function_name + args(r) + "." + key] = c.value;
            }
            else if (r.run_type == Run::RT_Iteration && !median_.count(r.run_name.function_name + args(r)))
                single_[r.run_name.function_name + args(r)] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Median time of the named benchmark ("BM_X" or "BM_X/arg"); 0 if unknown.
    double time(const std::string& name) const
    {
        if (auto it = median_.find(name); it != median_.end())
            return it->second;
        if (auto it = single_.find(name); it != single_.end())
            return it->second;
        return 0;
    }

    /// Median of a user counter of the named benchmark; 0 if unknown.
    double counter(const std::string& name, const std::string& key) const
    {
        const auto it = counters_.find(name + "." + key);
        return it == counters_.end() ? 0 : it->second;
    }

private:
    static std::string args(const Run& r) { return r.run_name.args.empty() ? "" : "/" + r.run_name.args; }
    static double multiplier(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
    std::map<std::string, double> median_;
    std::map<std::string, double> single_;
    std::map<std::string, double> counters_;
};

/// Runs the registered benchmarks with our defaults in front of the
/// command line's own flags (which win), reporting through reporter.
inline void runAll(int argc, char** argv, benchmark::BenchmarkReporter& reporter, std::vector<std::string> defaults)
{
    std::vector<char*> args{argv[0]};
    for (auto& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

/// Runs the registered benchmarks as repetitions in random order, so that a
/// busy neighbour slows every benchmark alike and medians can be compared.
inline void runSideBySide(int argc, char** argv, MedianReporter& reporter)
{
    runAll(argc, argv, reporter,
           {"--benchmark_repetitions=7", "--benchmark_enable_random_interleaving=true",
            "--benchmark_report_aggregates_only=true"});
}

} // namespace bench_support
