/*
 * Finds the first place in a buffer, from a given offset on, where a byte pattern stands, with
 * chosen letters matching either case. first runs a vector or scalar scan that compares just the
 * pattern's first and last byte at a place and calls Needle::at where both fit. After too many
 * such places without a match the scan stops, and byLibrary goes on from the next place with
 * memmem. The folding fallback writes to a buffer kept in the object, so calls of first on one
 * object must not overlap.
 */
#include "compare/PatternScan.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace compare {

namespace {

using Needle = PatternScan::Needle;
using Outcome = PatternScan::Outcome;

std::uint8_t lowerAscii(std::uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b; }

/// Places the filter may pass that are no match before the rest of a search
/// goes to memmem: a few for free, then one for every 16 bytes searched. On
/// ordinary content the filter passes far fewer.
constexpr std::int64_t kFreeMisses = 256;
constexpr std::int64_t kBytesPerMiss = 16;

/// Counts the filter's misses in one search.
struct Tally {
    // Where the search began, so the allowance grows with the bytes covered: 1600 bytes in, it is
    // 256 + 1600 / 16 = 356 misses, and the 357th gives up. A vector loop hands its Tally on to
    // the scalar tail, so the count runs on.
    std::int64_t from;
    bool budget; ///< may give up
    std::int64_t misses = 0;

    /// The place q passed the filter but holds no match: whether to give up.
    bool tooMany(std::int64_t q) { return budget && ++misses > kFreeMisses + (q - from) / kBytesPerMiss; }
};

/// One place at a time, from p: the portable unit, and every unit's tail.
Outcome scalarScan(const Needle& nd, const std::uint8_t* d, std::int64_t n, std::int64_t p, Tally& t)
{
    const std::int64_t m = nd.m;
    const auto first = static_cast<std::uint8_t>(nd.bytes[0]);
    const auto last = static_cast<std::uint8_t>(nd.bytes[static_cast<std::size_t>(m - 1)]);
    const std::uint8_t firstOr = nd.or_[0];
    const std::uint8_t lastOr = nd.or_[static_cast<std::size_t>(m - 1)];
    // The last place a whole pattern fits is included: with n = 10 and m = 3, end is 7, and the
    // pattern's last byte is then d[9].
    for (const std::int64_t end = n - m; p <= end; ++p) {
        if ((d[p] | firstOr) != first || (d[p + m - 1] | lastOr) != last)
            continue;
        if (nd.at(d + p))
            return {p, false};
        // Every place up to p is ruled out by now, so the search can resume at p + 1 without
        // losing a match.
        if (t.tooMany(p))
            return {p + 1, true};
    }
    return {};
}

#if defined(__x86_64__)

/// Looks at the places of one step that passed the filter (bit k: place
/// p + k); done when it found a match or gave up.
[[gnu::always_inline]] inline bool sift(const Needle& nd, const std::uint8_t* d, std::int64_t p, std::uint64_t bits,
                                        Tally& t, Outcome& out)
{
    // Lowest bit first, so the earliest match wins: with p = 32 and bits 10100 in binary, place 34
    // is tried, then 36.
    for (; bits != 0; bits &= bits - 1) {
        const std::int64_t q = p + std::countr_zero(bits);
        if (nd.at(d + q)) {
            out = {q, false};
            return true;
        }
        if (t.tooMany(q)) {
            out = {q + 1, true};
            return true;
        }
    }
    return false;
}

// Filters 16 places at a time: one load holds the bytes where the pattern would begin, the other,
// m - 1 further on, those where it would end. Fold is a template argument, so a pattern without
// folded letters pays for no OR. Up to 15 places are left for scalarScan.
template <bool Fold>
Outcome sse2Scan(const Needle& nd, const std::uint8_t* d, std::int64_t n, std::int64_t p, Tally& t)
{
    const std::int64_t m = nd.m;
    const __m128i first = _mm_set1_epi8(nd.bytes[0]);
    const __m128i last = _mm_set1_epi8(nd.bytes[static_cast<std::size_t>(m - 1)]);
    const __m128i firstOr = _mm_set1_epi8(static_cast<char>(nd.or_[0]));
    const __m128i lastOr = _mm_set1_epi8(static_cast<char>(nd.or_[static_cast<std::size_t>(m - 1)]));
    Outcome out;
    // Every place of a step begins a whole pattern inside the data.
    for (const std::int64_t end = n - m; p + 15 <= end; p += 16) {
        // The second load reads furthest, up to d[p + m + 14]; p + 15 <= n - m keeps that within n
        // - 1.
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p + m - 1));
        if constexpr (Fold) {
            a = _mm_or_si128(a, firstOr);
            b = _mm_or_si128(b, lastOr);
        }
        const auto bits = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        if (bits != 0 && sift(nd, d, p, bits, t, out))
            return out;
    }
    return scalarScan(nd, d, n, p, t);
}

/// 32 bytes at at, letters' $20 bits set where orWith has them (Fold).
template <bool Fold>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2Load(const std::uint8_t* at, __m256i orWith)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return Fold ? _mm256_or_si256(v, orWith) : v;
}

// Built with AVX2 instructions whatever the rest of the program targets, so it may run only on a
// processor that has them: unit_ starts as widest(), and force refuses anything wider.
template <bool Fold>
[[gnu::target("avx2")]] Outcome avx2Scan(const Needle& nd, const std::uint8_t* d, std::int64_t n, std::int64_t p,
                                         Tally& t)
{
    const std::int64_t m = nd.m;
    const __m256i first = _mm256_set1_epi8(nd.bytes[0]);
    const __m256i last = _mm256_set1_epi8(nd.bytes[static_cast<std::size_t>(m - 1)]);
    const __m256i firstOr = _mm256_set1_epi8(static_cast<char>(nd.or_[0]));
    const __m256i lastOr = _mm256_set1_epi8(static_cast<char>(nd.or_[static_cast<std::size_t>(m - 1)]));
    Outcome out;
    const std::int64_t end = n - m;
    // Two registers a step, tested together: most steps pass nothing.
    for (; p + 63 <= end; p += 64) {
        const __m256i e0 = _mm256_and_si256(_mm256_cmpeq_epi8(avx2Load<Fold>(d + p, firstOr), first),
                                            _mm256_cmpeq_epi8(avx2Load<Fold>(d + p + m - 1, lastOr), last));
        const __m256i e1 = _mm256_and_si256(_mm256_cmpeq_epi8(avx2Load<Fold>(d + p + 32, firstOr), first),
                                            _mm256_cmpeq_epi8(avx2Load<Fold>(d + p + 32 + m - 1, lastOr), last));
        const __m256i any = _mm256_or_si256(e0, e1);
        if (_mm256_testz_si256(any, any))
            continue;
        // movemask returns an int, negative when place p + 31 passes. Without the cast to
        // unsigned, widening it would set bits 32 to 63 too and send sift places that never
        // passed.
        const std::uint64_t bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(e0)) |
                                   std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(e1))} << 32;
        if (sift(nd, d, p, bits, t, out))
            return out;
    }
    for (; p + 31 <= end; p += 32) {
        const __m256i e = _mm256_and_si256(_mm256_cmpeq_epi8(avx2Load<Fold>(d + p, firstOr), first),
                                           _mm256_cmpeq_epi8(avx2Load<Fold>(d + p + m - 1, lastOr), last));
        const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(e));
        if (bits != 0 && sift(nd, d, p, bits, t, out))
            return out;
    }
    return scalarScan(nd, d, n, p, t);
}

/// 64 bytes at at, letters' $20 bits set where orWith has them (Fold).
template <bool Fold>
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline __m512i avx512Load(const std::uint8_t* at,
                                                                                 __m512i orWith)
{
    const __m512i v = _mm512_loadu_si512(at);
    return Fold ? _mm512_or_si512(v, orWith) : v;
}

template <bool Fold>
[[gnu::target("avx512f,avx512bw")]] Outcome avx512Scan(const Needle& nd, const std::uint8_t* d, std::int64_t n,
                                                      std::int64_t p, Tally& t)
{
    const std::int64_t m = nd.m;
    const __m512i first = _mm512_set1_epi8(nd.bytes[0]);
    const __m512i last = _mm512_set1_epi8(nd.bytes[static_cast<std::size_t>(m - 1)]);
    const __m512i firstOr = _mm512_set1_epi8(static_cast<char>(nd.or_[0]));
    const __m512i lastOr = _mm512_set1_epi8(static_cast<char>(nd.or_[static_cast<std::size_t>(m - 1)]));
    Outcome out;
    const std::int64_t end = n - m;
    for (; p + 127 <= end; p += 128) {
        const __mmask64 k0 = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(avx512Load<Fold>(d + p, firstOr), first),
                                                         avx512Load<Fold>(d + p + m - 1, lastOr), last);
        const __mmask64 k1 = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(avx512Load<Fold>(d + p + 64, firstOr), first),
                                                         avx512Load<Fold>(d + p + 64 + m - 1, lastOr), last);
        if ((k0 | k1) == 0)
            continue;
        // k0 holds the earlier 64 places, so it must be sifted first for the result to be the
        // first match.
        if ((k0 != 0 && sift(nd, d, p, k0, t, out)) || (k1 != 0 && sift(nd, d, p + 64, k1, t, out)))
            return out;
    }
    for (; p + 63 <= end; p += 64) {
        const __mmask64 k = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(avx512Load<Fold>(d + p, firstOr), first),
                                                        avx512Load<Fold>(d + p + m - 1, lastOr), last);
        if (k != 0 && sift(nd, d, p, k, t, out))
            return out;
    }
    return scalarScan(nd, d, n, p, t);
}

#endif

// Does not check that the processor has the unit; widest and force see to that beforehand.
Outcome scanWith(PatternScan::Unit unit, const Needle& nd, const std::uint8_t* d, std::int64_t n, std::int64_t p,
                 Tally& t)
{
    switch (unit) {
    case PatternScan::Unit::Scalar: break;
#if defined(__x86_64__)
    case PatternScan::Unit::Sse2: return nd.folds ? sse2Scan<true>(nd, d, n, p, t) : sse2Scan<false>(nd, d, n, p, t);
    case PatternScan::Unit::Avx2: return nd.folds ? avx2Scan<true>(nd, d, n, p, t) : avx2Scan<false>(nd, d, n, p, t);
    case PatternScan::Unit::Avx512:
        return nd.folds ? avx512Scan<true>(nd, d, n, p, t) : avx512Scan<false>(nd, d, n, p, t);
#else
    default: break;
#endif
    }
    return scalarScan(nd, d, n, p, t);
}

} // namespace

// data must have m readable bytes. ORing in $20 brings both cases of a letter to the lower one,
// which bytes already holds: $42 and $62 both give $62. Where or_ is 0 the byte must be equal.
bool PatternScan::Needle::at(const std::uint8_t* data) const
{
    if (!folds)
        return std::memcmp(data, bytes.data(), static_cast<std::size_t>(m)) == 0;
    std::int64_t j = 0;
    for (; j + 8 <= m; j += 8) {
        // memcpy because data + j may be unaligned. OR and equality treat each byte alone, so byte
        // order does not matter. With m = 11, one round covers bytes 0 to 7 and the loop below the
        // other three.
        std::uint64_t x, o, v;
        std::memcpy(&x, data + j, 8);
        std::memcpy(&o, or_.data() + j, 8);
        std::memcpy(&v, bytes.data() + j, 8);
        if ((x | o) != v)
            return false;
    }
    for (; j < m; ++j)
        if ((data[j] | or_[static_cast<std::size_t>(j)]) != static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(j)]))
            return false;
    return true;
}

// foldAt may be shorter than the pattern; the bytes past its end match exactly. It must mark ASCII
// letters only: a marked '[' ($5B) would stay $5B in the needle while the data gets $20 ORed in,
// so it could never match.
PatternScan::PatternScan(std::string pattern, const std::vector<bool>& foldAt)
    : pattern_(std::move(pattern)), unit_(widest())
{
    // The scans read bytes 0 and m - 1 of the needle unchecked, so m must be at least 1.
    if (pattern_.empty())
        throw std::invalid_argument("the pattern is empty");
    needle_.m = static_cast<std::int64_t>(pattern_.size());
    needle_.bytes = pattern_;
    needle_.or_.assign(pattern_.size(), 0);
    for (std::size_t j = 0; j < pattern_.size() && j < foldAt.size(); ++j) {
        if (!foldAt[j])
            continue;
        needle_.bytes[j] = static_cast<char>(lowerAscii(static_cast<std::uint8_t>(pattern_[j])));
        needle_.or_[j] = 0x20;
        needle_.folds = true;
    }
}

// Asks the processor once, on the first call, and keeps the answer. SSE2 needs no test, as it is
// part of x86-64.
PatternScan::Unit PatternScan::widest()
{
    static const Unit unit = [] {
#if defined(__x86_64__)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw"))
            return Unit::Avx512;
        if (__builtin_cpu_supports("avx2"))
            return Unit::Avx2;
        return Unit::Sse2;
#else
        return Unit::Scalar;
#endif
    }();
    return unit;
}

// Relies on the enumerators standing in order from narrowest to widest.
bool PatternScan::runs(Unit unit) { return static_cast<int>(unit) <= static_cast<int>(widest()); }

// A refused unit changes nothing. An accepted one also turns off the memchr shortcut and the miss
// budget in first, so that unit does all the searching.
bool PatternScan::force(Unit unit)
{
    if (!runs(unit))
        return false;
    unit_ = unit;
    forced_ = true;
    return true;
}

std::int64_t PatternScan::first(const std::uint8_t* data, std::int64_t n, std::int64_t from)
{
    from = std::max<std::int64_t>(from, 0);
    // Also catches a from beyond the end, where the difference is negative.
    if (n - from < needle_.m)
        return -1;
    // For a single exact byte the filter would already be the whole comparison, so memchr takes it
    // directly.
    if (!forced_ && needle_.m == 1 && !needle_.folds)
        return byLibrary(data, n, from).at;
    Tally t{from, !forced_};
    const Outcome o = scanWith(unit_, needle_, data, n, from, t);
    return o.gaveUp ? byLibrary(data, n, o.at).at : o.at;
}

PatternScan::Outcome PatternScan::byLibrary(const std::uint8_t* data, std::int64_t n, std::int64_t from)
{
    const std::int64_t m = needle_.m;
    // Happens when the scan gave up at the last place: from is then n - m + 1, which leaves m - 1
    // bytes.
    if (n - from < m)
        return {};
    if (!needle_.folds) {
        const void* hit = m == 1 ? std::memchr(data + from, pattern_[0], static_cast<std::size_t>(n - from))
                                 : ::memmem(data + from, static_cast<std::size_t>(n - from), pattern_.data(),
                                            pattern_.size());
        return {hit ? static_cast<const std::uint8_t*>(hit) - data : -1, false};
    }
    // memmem over the letters folded, a stretch at a time: the stretches
    // grow, so a match near `from` costs little and a long search few calls.
    std::string lowered = pattern_;
    // Lowers even letters that must match exactly. memmem may then report places that differ in
    // case, but cannot miss a match; needle_.at decides on the original bytes.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return static_cast<char>(lowerAscii(static_cast<std::uint8_t>(c))); });
    for (std::int64_t at = from, chunk = 256; n - at >= m; chunk = std::min<std::int64_t>(chunk * 2, 1 << 16)) {
        // The extra m - 1 bytes let a match begin at any of the chunk places: with at = 0, m = 3
        // and chunk = 256, bytes 0 to 257 are folded for places 0 to 255, and the next stretch
        // starts at 256.
        const std::int64_t end = std::min(n, at + chunk + m - 1);
        folded_.resize(static_cast<std::size_t>(end - at));
        std::transform(data + at, data + end, folded_.begin(), lowerAscii);
        const std::uint8_t* const base = folded_.data();
        for (const std::uint8_t* s = base;;) {
            const void* hit = ::memmem(s, static_cast<std::size_t>(base + (end - at) - s), lowered.data(), lowered.size());
            if (!hit)
                break;
            const std::int64_t q = at + (static_cast<const std::uint8_t*>(hit) - base);
            if (needle_.at(data + q))
                return {q, false};
            // One byte on, not a whole pattern, because a match may overlap the rejected place.
            s = static_cast<const std::uint8_t*>(hit) + 1;
        }
        at = end - m + 1;
    }
    return {};
}

} // namespace compare
