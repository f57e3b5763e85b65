// `duoscope --find` in a cached 512 MiB file beside `cat` of the same file
// (the cost of reading it) and `grep -c -a -F` (in the C locale, so grep too
// compares bytes) writing its count to a file: a 4-byte hex pattern and an
// 8-character Shift_JIS text in random bytes, the same text in Shift_JIS
// text (where its lead byte's neighbours are common), and an absent 8-byte
// ASCII pattern. Every program runs as a child process, as a shell runs it,
// timed by its wall-clock time; its processor time is kept beside it.
// --size-mib=N changes the size (first on the command line). Needs twice
// the size in free memory for the cache.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::int64_t sizeBytes = std::int64_t{512} << 20;

enum Content { kRandom, kShiftJisText, kContents };
const char* const kContentNames[kContents] = {"random", "shift-jis-text"};

/// A pattern as --find takes it and as grep takes it (its bytes).
struct Search {
    const char* name;
    std::vector<std::string> options; ///< --find's pattern and options
    std::string bytes;
};

const Search kSearches[] = {
    {"hex DE AD BE EF", {"DE AD BE EF", "--hex"}, "\xDE\xAD\xBE\xEF"},
    // "テキスト検索の例" in code page 932: 16 bytes, lead byte $83 first.
    {"sjis 8 characters", {"\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE6\xA4\x9C\xE7\xB4\xA2\xE3\x81\xAE\xE4\xBE\x8B"},
     "\x83\x65\x83\x4C\x83\x58\x83\x67\x8C\x9F\x8D\xF5\x82\xCC\x97\xE1"},
    {"absent 8 bytes", {"Qz7#kP9!"}, "Qz7#kP9!"},
};
constexpr int kSearchCount = static_cast<int>(std::size(kSearches));

/// Hiragana, katakana and kanji pairs with some ASCII and half-width
/// katakana, as Japanese text holds them.
void shiftJisText(std::uint64_t seed, char* out, std::int64_t n)
{
    std::mt19937_64 rng(seed);
    for (std::int64_t i = 0; i < n;) {
        const unsigned r = static_cast<unsigned>(rng());
        if (r % 5 == 0) {
            out[i++] = static_cast<char>(0x20 + (r >> 8) % 0x5F);
        } else if (r % 5 == 1) {
            out[i++] = static_cast<char>(0xA1 + (r >> 8) % 0x3F);
        } else {
            out[i++] = static_cast<char>(r % 5 == 2 ? 0x82 : r % 5 == 3 ? 0x83 : 0x88 + (r >> 16) % 0x10);
            if (i < n)
                out[i++] = static_cast<char>(0x40 + (r >> 8) % 0x3F);
        }
    }
}

struct Files {
    bench_support::ScratchDir dir;
    std::string path[kContents] = {dir.file("random"), dir.file("shift-jis-text")};
    std::string grepOut = dir.file("grep-count");

    Files()
    {
        const std::vector<char> random = bench_support::randomBytes(std::size_t{1} << 20, 11);
        bench_support::writeFile(path[kRandom], sizeBytes, [&random](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, random.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every block distinct
        });
        std::vector<char> text(std::size_t{1} << 20);
        shiftJisText(3, text.data(), static_cast<std::int64_t>(text.size()));
        bench_support::writeFile(path[kShiftJisText], sizeBytes, [&text](std::int64_t, char* out, std::int64_t n) {
            std::memcpy(out, text.data(), static_cast<std::size_t>(n));
        });
        for (const std::string& p : path)
            bench_support::warm(p);
    }
};

Files* files = nullptr;

void label(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * sizeBytes);
    state.SetLabel(kContentNames[state.range(0)]);
}

void BM_Cat(benchmark::State& state)
{
    bench_support::timePipeline(state, {{"cat", files->path[state.range(0)]}}, {0});
    label(state);
}

void BM_Find(benchmark::State& state)
{
    const Search& s = kSearches[state.range(1)];
    std::vector<std::string> args{DUOSCOPE_HEADLESS_BIN, "--find"};
    args.insert(args.end(), s.options.begin(), s.options.end());
    args.push_back(files->path[state.range(0)]);
    bench_support::timePipeline(state, {args}, {0, 1});
    label(state);
}

void BM_GrepCount(benchmark::State& state)
{
    const Search& s = kSearches[state.range(1)];
    bench_support::timePipeline(state, {{"grep", "-c", "-a", "-F", "-e", s.bytes, files->path[state.range(0)]}},
                                {0, 1}, files->grepOut);
    label(state);
}

void searches(benchmark::internal::Benchmark* b)
{
    b->Args({kRandom, 0})->Args({kRandom, 1})->Args({kShiftJisText, 1})->Args({kRandom, 2});
}

BENCHMARK(BM_Cat)->DenseRange(0, kContents - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Find)->Apply(searches)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GrepCount)->Apply(searches)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    sizeBytes = bench_support::takeSizeMiB(args, sizeBytes, 16);
    if (sizeBytes < 0)
        return 2;
    // grep compares bytes only in the C locale.
    ::setenv("LC_ALL", "C", 1);
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runSideBySide(static_cast<int>(args.size()), args.data(), reporter);
    std::printf("\n--find in a cached %lld MiB file, wall-clock medians (target: <= 1.3 x cat, below grep -c):\n",
                static_cast<long long>(sizeBytes >> 20));
    std::printf("  %-18s %-15s %9s %9s %7s %9s %7s\n", "pattern", "content", "cat", "find", "x cat", "grep -c",
                "x grep");
    const std::pair<int, int> rows[] = {{kRandom, 0}, {kRandom, 1}, {kShiftJisText, 1}, {kRandom, 2}};
    for (const auto& [content, search] : rows) {
        const std::string args2 = "/" + std::to_string(content) + "/" + std::to_string(search);
        const double cat = reporter.time("BM_Cat/" + std::to_string(content));
        const double find = reporter.time("BM_Find" + args2);
        const double grep = reporter.time("BM_GrepCount" + args2);
        if (cat > 0 && find > 0 && grep > 0)
            std::printf("  %-18s %-15s %6.0f ms %6.0f ms %7.2f %6.0f ms %7.2f\n", kSearches[search].name,
                        kContentNames[content], cat / 1e6, find / 1e6, find / cat, grep / 1e6, find / grep);
    }
    files = nullptr;
    return 0;
}
