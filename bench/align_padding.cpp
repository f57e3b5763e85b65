// `duoscope --diff --align` beside `duoscope --diff --count` on the same
// pair, where new data faces runs of equal bytes: padding of zeros or $FF,
// repeating patterns. The count is the yardstick: it reads both files once.
// Target: the alignment takes at most 3 times the count plus 0.1 s.
//
// Pairs: 1 MiB of zeros with 60,000 bytes at 500,000 replaced by random
// bytes; a 4 MiB firmware-like image (1 MiB of code, then $FF padding) with
// 40,000 new bytes written into the padding; 4 MiB of zeros with four such
// regions; and 4 MiB bases of the alignment's property test (zeros, code
// and $FF padding, three repeating patterns, random bytes) with 40 random
// changes, insertions and deletions each.
//
// Beside them, the window's F7 (one resynchronisation, at most ±64 KiB) on
// the 1 MiB zero pair: at the first overwritten byte and from the middle of
// them. Target: at most 50 ms each.

#include "BenchSupport.h"
#include "cli/Headless.h"
#include "compare/Resync.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;

using Bytes = std::vector<char>;

Bytes randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    Bytes v(n);
    for (char& c : v)
        c = static_cast<char>(rng());
    return v;
}

void overwrite(Bytes& s, std::size_t at, const Bytes& with) { std::copy(with.begin(), with.end(), s.begin() + static_cast<std::ptrdiff_t>(at)); }

Bytes repeated(const Bytes& unit, std::size_t n)
{
    Bytes s;
    s.reserve(n + unit.size());
    while (s.size() < n)
        s.insert(s.end(), unit.begin(), unit.end());
    s.resize(n);
    return s;
}

/// File 2 from file 1 with 40 edits at least 200 bytes apart, as in the
/// alignment's property test: changes of up to 64 bytes with every byte
/// flipped, and up to 5,000 random bytes inserted into either file.
std::pair<Bytes, Bytes> edited(const Bytes& base, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes a, b;
    std::size_t at = 0;
    const std::size_t gap = base.size() / 40 - 5200;
    for (int k = 0; k < 40; ++k) {
        const std::size_t next = at + 200 + rng() % gap;
        a.insert(a.end(), base.begin() + static_cast<std::ptrdiff_t>(at), base.begin() + static_cast<std::ptrdiff_t>(next));
        b.insert(b.end(), base.begin() + static_cast<std::ptrdiff_t>(at), base.begin() + static_cast<std::ptrdiff_t>(next));
        at = next;
        const int kind = static_cast<int>(rng() % 3);
        const std::size_t n = 1 + rng() % (kind == 0 ? 64 : 5000);
        if (kind == 0) {
            for (std::size_t i = at; i < at + n; ++i) {
                a.push_back(base[i]);
                b.push_back(static_cast<char>(~base[i]));
            }
            at += n;
        } else {
            const Bytes extra = randomBytes(n, seed * 100 + static_cast<unsigned>(k));
            (kind == 1 ? b : a).insert((kind == 1 ? b : a).end(), extra.begin(), extra.end());
        }
    }
    a.insert(a.end(), base.begin() + static_cast<std::ptrdiff_t>(at), base.end());
    b.insert(b.end(), base.begin() + static_cast<std::ptrdiff_t>(at), base.end());
    return {a, b};
}

struct Pair {
    std::string name;
    std::string a, b;
};

struct Files {
    bench_support::ScratchDir dir;
    std::vector<Pair> pairs;

    void add(const std::string& name, const Bytes& a, const Bytes& b)
    {
        const std::string stem = dir.file(std::to_string(pairs.size()));
        Pair p{name, stem + "a", stem + "b"};
        for (const auto& [path, bytes] : {std::pair{&p.a, &a}, std::pair{&p.b, &b}})
            bench_support::writeFile(*path, static_cast<std::int64_t>(bytes->size()), [&](std::int64_t at, char* out, std::int64_t n) {
                std::memcpy(out, bytes->data() + at, static_cast<std::size_t>(n));
            });
        bench_support::warm(p.a);
        bench_support::warm(p.b);
        pairs.push_back(p);
    }

    Files()
    {
        const Bytes zeros1(static_cast<std::size_t>(MiB), 0);
        Bytes z1 = zeros1;
        overwrite(z1, 500000, randomBytes(60000, 1));
        add("1 MiB zeros, 60,000 random bytes at 500,000", zeros1, z1);

        const Bytes code = randomBytes(static_cast<std::size_t>(MiB), 2);
        Bytes firmware = code;
        firmware.resize(static_cast<std::size_t>(4 * MiB), static_cast<char>(0xFF));
        Bytes newer = firmware;
        overwrite(newer, 2000000, randomBytes(40000, 3));
        add("4 MiB firmware, 40,000 new bytes in its $FF padding", firmware, newer);

        const Bytes zeros4(static_cast<std::size_t>(4 * MiB), 0);
        Bytes z4 = zeros4;
        for (unsigned k = 0; k < 4; ++k)
            overwrite(z4, 500000 + k * 1000000, randomBytes(60000, 4 + k));
        add("4 MiB zeros, four such regions", zeros4, z4);

        const auto n = static_cast<std::size_t>(4 * MiB);
        Bytes codePadded = randomBytes(n / 4, 8);
        codePadded.resize(n, static_cast<char>(0xFF));
        const std::vector<Bytes> bases = {
            zeros4,
            codePadded,
            repeated({'\xDE', '\xAD', '\xBE', '\xEF'}, n),
            repeated({'\0', '\xFF'}, n),
            repeated(randomBytes(13, 9), n),
            randomBytes(n, 10),
        };
        const char* names[] = {"zeros", "code and $FF padding", "DE AD BE EF repeated", "00 FF repeated",
                               "a 13-byte record repeated", "random bytes"};
        for (std::size_t k = 0; k < std::size(bases); ++k) {
            const auto [a, b] = edited(bases[k], 11 + static_cast<unsigned>(k));
            add(std::string("4 MiB ") + names[k] + ", 40 random edits", a, b);
        }
    }
};

Files* files = nullptr;

int devNull()
{
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

void runDiff(benchmark::State& state, const char* report)
{
    const Pair& p = files->pairs[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        if (cli::run({"--diff", report, p.a, p.b}, devNull(), 2) != 1) {
            state.SkipWithError("wrong status");
            break;
        }
    }
}

void BM_Count(benchmark::State& state) { runDiff(state, "--count"); }
void BM_Align(benchmark::State& state) { runDiff(state, "--align"); }

constexpr int kPairs = 9;
BENCHMARK(BM_Count)->DenseRange(0, kPairs - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Align)->DenseRange(0, kPairs - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// F7 on the 1 MiB zero pair from file 1's offset given as the argument.
void BM_Resync(benchmark::State& state)
{
    const Pair& p = files->pairs[0];
    const bench_support::ReadFd a(p.a), b(p.b);
    for (auto _ : state)
        benchmark::DoNotOptimize(compare::resyncFiles(a, MiB, b, MiB, state.range(0), 0));
}
BENCHMARK(BM_Resync)->Arg(500000)->Arg(530000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Files f;
    files = &f;
    if (f.pairs.size() != kPairs)
        return 2;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(argc, argv, reporter);
    std::printf("\n--diff --align beside --diff --count (median ms; target: align <= 3 x count + 100 ms)\n");
    for (int k = 0; k < kPairs; ++k) {
        const std::string arg = "/" + std::to_string(k);
        const double count = reporter.time("BM_Count" + arg) / 1e6, align = reporter.time("BM_Align" + arg) / 1e6;
        if (count <= 0 || align <= 0)
            continue;
        std::printf("  %-55s count %7.1f  align %7.1f  %5.1f x  %s\n", f.pairs[static_cast<std::size_t>(k)].name.c_str(),
                    count, align, align / count, align <= 3 * count + 100 ? "ok" : "OVER");
    }
    std::printf("F7 on the 1 MiB zero pair (median ms; target <= 50 ms)\n");
    for (const char* at : {"500000", "530000"}) {
        const double t = reporter.time(std::string("BM_Resync/") + at) / 1e6;
        if (t > 0)
            std::printf("  from offset %s: %7.2f  %s\n", at, t, t <= 50 ? "ok" : "OVER");
    }
    files = nullptr;
    return 0;
}
