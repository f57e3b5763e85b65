#pragma once

#include "dump/ByteClass.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dump {

/// What one row of a page shows: its hex cells and its text column, decided
/// from the row's sixteen bytes and the byte after them. Rows never depend
/// on one another, so a page (or a whole file) can be laid out row by row.
struct RowLayout {
    /// Hex cells in the row, 1-16: fewer only in the data's last row.
    int cells = 0;
    /// Bit p: cell p starts a double-byte character, so the text column
    /// shows it with the next byte. Bit 15 set means that byte is the next
    /// row's first, which that row still shows as its own first cell.
    std::uint32_t pairs = 0;
    /// Bit p: cell p is the second byte of the character started in cell p-1.
    std::uint32_t trails = 0;
    /// Bytes in text: the cells, one more when cell 15 starts a character.
    int textLength = 0;
    /// The text column as CP932 bytes: text[k] is what cell k shows (its
    /// byte, or "." for one that is not shown), text[16] the borrowed trail.
    /// Bytes past textLength are room for fixed-size copies, not text.
    alignas(16) std::uint8_t text[32] = {};

    /// The row holds sixteen cells; the next row (if any data is left)
    /// starts sixteen bytes on.
    bool full() const { return cells == 16; }
};

/// Bit masks of sixteen bytes' classes: bit p describes byte p.
struct ClassMasks {
    std::uint32_t lead = 0;
    std::uint32_t trail = 0;
    std::uint32_t print = 0;
};

#if defined(__SSE2__)
/// The low sixteen bits of a row mask as sixteen lanes, 0xFF where the bit
/// is set: the low byte spread over lanes 0-7, the high byte over lanes
/// 8-15, then one bit tested per lane.
inline __m128i bitsToLanes(std::uint32_t bits)
{
    __m128i x = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFFu));
    x = _mm_unpacklo_epi8(x, x);
    x = _mm_unpacklo_epi16(x, x);
    x = _mm_unpacklo_epi32(x, x);
    const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    return _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
}
#endif

/// Pairing from left to right: bit p of candidates (p < 16) says byte p may
/// pair with byte p + 1; a pair is taken at every candidate whose byte the
/// pair before has not taken as its second. So in every run of consecutive
/// candidates the first, third, fifth ... are taken.
constexpr std::uint32_t takePairs(std::uint32_t candidates)
{
    const std::uint32_t runStarts = candidates & ~(candidates << 1);
    // Adding a run's first bit carries through the whole run and clears it:
    // this removes the runs that start on an even cell and keeps the others.
    const std::uint32_t oddRuns = (candidates + (runStarts & 0x5555u)) & candidates;
    const std::uint32_t evenRuns = candidates & ~oddRuns;
    return (evenRuns & 0x5555u) | (oddRuns & 0xAAAAu);
}

namespace detail {

/// Class masks of sixteen bytes through the class table, one byte at a time.
inline ClassMasks classMasksByTable(const std::uint8_t* b)
{
    ClassMasks m;
    for (int p = 0; p < 16; ++p) {
        const std::uint32_t c = kByteClasses.bits[b[p]];
        m.lead |= (c & ByteClassTable::kLead ? 1u : 0u) << p;
        m.trail |= (c & ByteClassTable::kTrail ? 1u : 0u) << p;
        m.print |= (c & ByteClassTable::kPrint ? 1u : 0u) << p;
    }
    return m;
}

/// "." where a bit of shown is clear, the byte itself where it is set.
inline void showBytesByTable(const std::uint8_t* b, std::uint32_t shown, std::uint8_t* text)
{
    for (int p = 0; p < 16; ++p)
        text[p] = (shown >> p) & 1u ? b[p] : static_cast<std::uint8_t>('.');
}

#if defined(__SSE2__)
/// 0xFF in every lane whose byte lies in one of the two ranges.
inline __m128i inRanges(__m128i v, const ByteRange (&r)[2])
{
    // v - first <= last - first, unsigned: one subtraction, min and compare per range.
    auto in = [v](ByteRange range) {
        const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(range.first)));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(range.last - range.first))), d);
    };
    return _mm_or_si128(in(r[0]), in(r[1]));
}

inline std::uint32_t lanesToBits(__m128i lanes) { return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)); }

inline ClassMasks classMasksByVector(const std::uint8_t* b)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return {lanesToBits(inRanges(v, kLeadRanges)), lanesToBits(inRanges(v, kTrailRanges)),
            lanesToBits(inRanges(v, kPrintRanges))};
}

inline void showBytesByVector(const std::uint8_t* b, std::uint32_t shown, std::uint8_t* text)
{
    const __m128i keep = bitsToLanes(shown);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i shownBytes = _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, _mm_set1_epi8('.')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text), shownBytes);
}
#endif

inline ClassMasks classMasks(const std::uint8_t* b)
{
#if defined(__SSE2__)
    return classMasksByVector(b);
#else
    return classMasksByTable(b);
#endif
}

inline void showBytes(const std::uint8_t* b, std::uint32_t shown, std::uint8_t* text)
{
#if defined(__SSE2__)
    showBytesByVector(b, shown, text);
#else
    showBytesByTable(b, shown, text);
#endif
}

/// The layout of a row whose first cells bytes are b[0..cells) (b readable
/// for sixteen, zero past the cells), next the byte after the row (0 when
/// the data ends with the row).
inline void layoutBytes(const std::uint8_t* b, int cells, std::uint8_t next, RowLayout& row)
{
    const ClassMasks m = classMasks(b);
    // Bit p: byte p + 1 is a trail byte (byte 16 is the next row's first).
    const std::uint32_t trailAfter =
        (m.trail >> 1) | ((kByteClasses.bits[next] & ByteClassTable::kTrail) != 0 ? 1u << 15 : 0u);
    const std::uint32_t firstDot = m.trail & (m.lead >> 1) & 1u;
    const std::uint32_t pairs = takePairs(m.lead & trailAfter & ~firstDot);

    row.cells = cells;
    row.pairs = pairs;
    row.trails = (pairs << 1) & ((1u << cells) - 1);
    row.textLength = cells + static_cast<int>(pairs >> 15);
    showBytes(b, pairs | (pairs << 1) | (m.print & ~firstDot), row.text);
    row.text[16] = next;
}

} // namespace detail

/// Lays out the row that starts at data[i] (i < count) of count bytes: its
/// cells (the rest of the data, at most 16), which cells pair up into
/// double-byte characters, and its text column. The rules:
///  - a lead byte followed by a trail byte shows as one character, its
///    trail in the next cell; a lead byte in the 16th cell takes its trail
///    from the next row (that row still starts with it);
///  - a row's first byte shows as "." when it is a trail byte followed by a
///    lead byte (the character is then read from that lead byte);
///  - the data's last byte never starts a character;
///  - any other byte shows as itself when printable, else as ".".
inline void layoutRow(const std::uint8_t* data, std::int64_t i, std::int64_t count, RowLayout& row)
{
    const std::int64_t left = count - i;
    if (left >= 16) {
        detail::layoutBytes(data + i, 16, left > 16 ? data[i + 16] : 0, row);
        return;
    }
    // Zero is no lead, trail or print byte: the padding pairs with nothing.
    static_assert(!IsLeadByte(0) && !IsTrailByte(0) && !IsPrintByte(0));
    alignas(16) std::uint8_t padded[16] = {};
    std::memcpy(padded, data + i, static_cast<std::size_t>(left));
    detail::layoutBytes(padded, static_cast<int>(left), 0, row);
}

} // namespace dump
