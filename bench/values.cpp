// The values panel's work when the cursor moves: both files' readings of
// the ten bytes at the cursor and their comparison, beside a yardstick that
// formats as many 64-bit numbers with snprintf.

#include "text/TextEncoding.h"
#include "dump/ValueReadings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

/// 4096 windows of ten random bytes, so every branch of every reading is taken.
std::vector<std::uint8_t> windows()
{
    std::mt19937 rng(24);
    std::vector<std::uint8_t> bytes(4096 * dump::kReadingBytes);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

void BM_ReadingsOfBothFilesCompared(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = windows();
    const text::TextCodec& codec = text::defaultTextEncoding().codec;
    std::size_t k = 0;
    for (auto _ : state) {
        const std::span<const std::uint8_t> upper(bytes.data() + k * dump::kReadingBytes, dump::kReadingBytes);
        const std::span<const std::uint8_t> lower(bytes.data() + ((k + 1) % 4096) * dump::kReadingBytes,
                                                  dump::kReadingBytes);
        auto rows = dump::compareReadings(dump::readValues(upper, dump::ByteOrder::Little, codec),
                                          dump::readValues(lower, dump::ByteOrder::Little, codec));
        benchmark::DoNotOptimize(rows.data());
        k = (k + 1) % 4096;
    }
}
BENCHMARK(BM_ReadingsOfBothFilesCompared);

/// Yardstick: 2 × 19 numbers of 64 bits through snprintf into strings.
void BM_Yardstick_Snprintf38Numbers(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = windows();
    std::size_t k = 0;
    for (auto _ : state) {
        std::vector<std::string> texts;
        texts.reserve(38);
        for (int i = 0; i < 38; ++i) {
            std::uint64_t v;
            std::memcpy(&v, bytes.data() + ((k + static_cast<std::size_t>(i)) % 4095) * dump::kReadingBytes, 8);
            char buf[32];
            const int n = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
            texts.emplace_back(buf, static_cast<std::size_t>(n));
        }
        benchmark::DoNotOptimize(texts.data());
        k = (k + 1) % 4096;
    }
}
BENCHMARK(BM_Yardstick_Snprintf38Numbers);

} // namespace

BENCHMARK_MAIN();
