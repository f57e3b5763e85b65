// The window index against a plain search of the same bytes: for every
// window, the places of the windows equal to it, each group rising, on data
// whose windows are all different, all alike, or alike in a few kinds.
#include "compare/RollingHash.h"
#include "compare/WindowIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

using compare::RollingHash;
using compare::WindowIndex;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes noise(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& c : out)
        c = static_cast<std::uint8_t>(rng());
    return out;
}

Bytes repeated(const Bytes& unit, std::size_t n)
{
    Bytes out;
    while (out.size() < n)
        out.insert(out.end(), unit.begin(), unit.end());
    out.resize(n);
    return out;
}

TEST(WindowIndex, FindsEveryEqualWindowInRisingGroups)
{
    constexpr std::size_t n = 8;
    Bytes mixed = noise(1500, 2);
    std::fill(mixed.begin() + 300, mixed.begin() + 1000, 0); // a long run amid varied bytes
    std::fill(mixed.begin() + 1200, mixed.begin() + 1300, 0xFF);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"varied", noise(1500, 1)},
        {"zeros", Bytes(1500, 0)},
        {"a period of 4", repeated({0xDE, 0xAD, 0xBE, 0xEF}, 1500)},
        {"a period of 13", repeated(noise(13, 3), 1500)},
        {"runs amid varied bytes", mixed},
        {"shorter than a window", Bytes(5, 0)},
    };
    WindowIndex index; // built again for each: its memory is reused
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes& s = c.bytes;
        index.build(s, n);
        if (s.size() < n)
            continue;
        RollingHash h(s, n);
        for (std::size_t i = 0; i + n <= s.size(); ++i) {
            if (i > 0)
                h.roll(i - 1);
            std::set<std::int32_t> want;
            for (std::size_t j = 0; j + n <= s.size(); ++j)
                if (std::memcmp(s.data() + i, s.data() + j, n) == 0)
                    want.insert(static_cast<std::int32_t>(j));
            std::multiset<std::int32_t> got;
            index.forEach(h.value(), [&](std::span<const std::int32_t> places) {
                EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
                got.insert(places.begin(), places.end());
            });
            ASSERT_EQ(std::set<std::int32_t>(got.begin(), got.end()), want) << "window at " << i;
            ASSERT_EQ(got.size(), want.size()) << "each place once, window at " << i;
        }
    }
}

} // namespace
