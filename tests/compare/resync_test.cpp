#include "TempDir.h"
#include "compare/Resync.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using compare::Resync;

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

Bytes insert(Bytes s, std::size_t at, const Bytes& what)
{
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), what.begin(), what.end());
    return s;
}

Bytes cat(const Bytes& x, const Bytes& y)
{
    Bytes out = x;
    out.insert(out.end(), y.begin(), y.end());
    return out;
}

/// File 1's first offset where the files differ under shift, or -1.
std::int64_t firstDifference(const Bytes& a, const Bytes& b, std::int64_t shift)
{
    for (std::int64_t i = std::max<std::int64_t>(0, -shift); i < static_cast<std::int64_t>(a.size()); ++i) {
        const std::int64_t j = i + shift;
        if (j >= static_cast<std::int64_t>(b.size()) || a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(j)])
            return i;
    }
    return -1;
}

std::optional<Resync> resyncInMemory(const Bytes& a, const Bytes& b, std::int64_t shift)
{
    const std::int64_t p = firstDifference(a, b, shift);
    if (p < 0)
        return std::nullopt;
    return compare::findResync(std::span(a).subspan(static_cast<std::size_t>(p)), p, b, 0, shift);
}

struct Case {
    const char* name;
    Bytes a, b;
    std::int64_t shift;
    std::optional<Resync> want;
};

std::vector<Case> cases()
{
    const Bytes r = noise(4000, 1);
    const Bytes zeros(300, 0);
    const Bytes withZeros = cat(cat(noise(1000, 2), zeros), noise(1000, 3));
    Bytes changedInZeros = withZeros;
    changedInZeros[1100] = 1;
    return {
        {"3 bytes inserted into file 2", r, insert(r, 1000, {1, 2, 3}), 0, Resync{3, 1000}},
        {"5 bytes inserted into file 1", insert(r, 1000, {9, 9, 9, 9, 9}), r, 0, Resync{-5, 1005}},
        {"inserted at offset 0", r, insert(r, 0, noise(7, 4)), 0, Resync{7, 0}},
        {"inserted into file 1 at 0", insert(r, 0, noise(7, 4)), r, 0, Resync{-7, 7}},
        {"inserted 40 bytes before the end", r, insert(r, 3960, {5, 6, 7, 8}), 0, Resync{4, 3960}},
        {"inserted 20 bytes before the end: too little agrees", r, insert(r, 3980, {5, 6, 7, 8}), 0, std::nullopt},
        {"from a shift already made", r, insert(insert(r, 0, {1, 1}), 2000, {2, 2, 2}), 2, Resync{5, 1998}},
        {"a changed byte in zeros: the shift stays", withZeros, changedInZeros, 0, Resync{0, 1101}},
        {"two zeros more in a run of zeros", withZeros, insert(withZeros, 1100, {0, 0}), 0, Resync{2, 1300}},
        {"two insertions 10 bytes apart", r, insert(insert(r, 1000, {1, 2, 3}), 1013, {4, 5}), 0, Resync{5, 1010}},
        {"unrelated files", r, noise(4000, 9), 0, std::nullopt},
        {"more than 64 KiB inserted", noise(70000, 5), insert(noise(70000, 5), 10, noise(66000, 6)), 0,
         std::nullopt},
    };
}

TEST(Resync, InsertionsDeletionsZerosAndNone)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resyncInMemory(c.a, c.b, c.shift), c.want);
    }
}

/// Swapped, the files give the mirrored answer: what file 2 gained, file 1
/// now lost. They agree again at file 2's place of the agreement, or
/// earlier where the bytes before it are equal too (inside a run of zeros).
TEST(Resync, SwappingTheFilesMirrorsTheAnswer)
{
    for (const Case& c : cases()) {
        if (c.shift != 0)
            continue;
        SCOPED_TRACE(c.name);
        const std::optional<Resync> got = resyncInMemory(c.b, c.a, 0);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->shift, -c.want->shift);
        EXPECT_LE(got->at, c.want->at + c.want->shift);
    }
}

/// Runs of one byte value or of a short pattern match under thousands of
/// shifts; the answer is still the one that skips least. File 2 has 3000
/// bytes at 5000 overwritten (none zero) in 20000 zeros: at the first of
/// them, moving file 2 back 32 bytes makes 32 zeros agree at once; going
/// on only forwards in file 2, the zeros after the overwritten bytes; from
/// the middle of them, the end of the stretch under the same shift is the
/// nearest. A period-4 pattern with 3 bytes inserted agrees again under a
/// shift of 3, not at one of the shifts that differ by 4.
TEST(Resync, RunsOfOneByteAndShortPatterns)
{
    const Bytes zeros(20000, 0);
    Bytes overwritten = zeros;
    for (std::size_t k = 5000; k < 8000; ++k)
        overwritten[k] = static_cast<std::uint8_t>(1 + k % 255);
    const Bytes code = noise(1000, 12);
    const Bytes padded = cat(code, Bytes(5000, 0xFF));
    Bytes written = padded;
    for (std::size_t k = 3000; k < 3040; ++k)
        written[k] = static_cast<std::uint8_t>(k % 200);
    Bytes pattern;
    for (int k = 0; k < 4000; ++k)
        pattern.push_back(std::array<std::uint8_t, 4>{0xDE, 0xAD, 0xBE, 0xEF}[k % 4]);
    struct Run {
        const char* name;
        const Bytes& a;
        Bytes b;
        std::int64_t p;
        bool forward;
        Resync want;
    };
    const Run runs[] = {
        {"zeros, at the first overwritten byte", zeros, overwritten, 5000, false, Resync{-32, 5000}},
        {"zeros, at the first overwritten byte, forwards", zeros, overwritten, 5000, true, Resync{0, 8000}},
        {"zeros, amid the overwritten bytes", zeros, overwritten, 6500, false, Resync{0, 8000}},
        {"zeros, amid the overwritten bytes, forwards", zeros, overwritten, 6500, true, Resync{0, 8000}},
        {"$FF padding, at the bytes written into it", padded, written, 3000, false, Resync{-32, 3000}},
        {"$FF padding, forwards", padded, written, 3000, true, Resync{0, 3040}},
        {"DE AD BE EF with 3 bytes inserted", pattern, insert(pattern, 1001, {0x11, 0x22, 0x33}), 1001, false,
         Resync{3, 1001}},
        {"DE AD BE EF with 3 bytes inserted, forwards", pattern, insert(pattern, 1001, {0x11, 0x22, 0x33}), 1001, true,
         Resync{3, 1001}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        compare::ResyncLimits limits;
        limits.forward = r.forward;
        const auto at = static_cast<std::size_t>(r.p);
        EXPECT_EQ(compare::findResync(std::span(r.a).subspan(at), r.p, r.b, 0, 0, limits), std::optional<Resync>(r.want));
    }
}

/// The same through the files, at the block edges of the reads that scans make.
TEST(Resync, AcrossBlockEdgesInFiles)
{
    const Bytes base = noise((1 << 20) + 100000, 11);
    struct Edge {
        std::size_t at;
        Bytes what;
        bool intoFirst;
    };
    const Edge edges[] = {
        {(1 << 16) - 1, {1, 2, 3}, false},
        {(1 << 16) + 1, {1, 2, 3, 4}, true},
        {(1 << 20) - 2, {7}, false},
        {(1 << 20), {7, 7, 7, 7, 7, 7}, true},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.at);
        testing_support::TempDir dir;
        const Bytes grown = insert(base, e.at, e.what);
        const Bytes& a = e.intoFirst ? grown : base;
        const Bytes& b = e.intoFirst ? base : grown;
        const std::string pa = dir.write("a", std::string(a.begin(), a.end()));
        const std::string pb = dir.write("b", std::string(b.begin(), b.end()));
        const int fa = ::open(pa.c_str(), O_RDONLY);
        const int fb = ::open(pb.c_str(), O_RDONLY);
        const std::int64_t p = firstDifference(a, b, 0);
        const auto got = compare::resyncFiles(fa, static_cast<std::int64_t>(a.size()), fb,
                                              static_cast<std::int64_t>(b.size()), p, 0);
        const auto k = static_cast<std::int64_t>(e.what.size());
        const Resync want = e.intoFirst ? Resync{-k, static_cast<std::int64_t>(e.at) + k}
                                        : Resync{k, static_cast<std::int64_t>(e.at)};
        EXPECT_EQ(got, std::optional<Resync>(want));
        ::close(fa);
        ::close(fb);
    }
}

} // namespace
