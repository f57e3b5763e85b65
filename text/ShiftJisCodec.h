#pragma once

// --- Project ---------------------------------------------------------------
#include "text/ShiftJisUnicode.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

/// An inclusive range of byte values.
struct ByteRange {
    std::uint8_t first;
    std::uint8_t last;
};

// Each Shift_JIS byte class is two ranges. The predicates, the class table
// and the vector code all read these, so the classes are written down once.
inline constexpr ByteRange kLeadRanges[2] = {{0x81, 0x9F}, {0xE0, 0xFC}};
inline constexpr ByteRange kTrailRanges[2] = {{0x40, 0x7E}, {0x80, 0xFC}};
inline constexpr ByteRange kPrintRanges[2] = {{0x20, 0x7E}, {0xA0, 0xDF}};

constexpr bool InRanges(int b, const ByteRange (&r)[2])
{
    return (b >= r[0].first && b <= r[0].last) || (b >= r[1].first && b <= r[1].last);
}

/// May start a double-byte Shift_JIS character: $81-$9F, $E0-$FC.
constexpr bool IsLeadByte(int b) { return InRanges(b, kLeadRanges); }

/// May end a double-byte character: $40-$7E, $80-$FC.
constexpr bool IsTrailByte(int b) { return InRanges(b, kTrailRanges); }

/// Shown as itself in the text column: $20-$7E and half-width katakana $A0-$DF.
constexpr bool IsPrintByte(int b) { return InRanges(b, kPrintRanges); }

/// Bit masks of sixteen bytes' classes: bit p describes byte p.
struct ClassMasks {
    std::uint32_t lead = 0;
    std::uint32_t trail = 0;
    std::uint32_t print = 0;
};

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

namespace sjis {

/// Every byte's classes as bits, built once at compile time.
struct ClassTable {
    enum Bit : std::uint8_t { kLead = 1, kTrail = 2, kPrint = 4 };
    std::uint8_t bits[256];
    constexpr ClassTable() : bits()
    {
        for (int b = 0; b < 256; ++b)
            bits[b] = static_cast<std::uint8_t>((IsLeadByte(b) ? kLead : 0) | (IsTrailByte(b) ? kTrail : 0)
                                                | (IsPrintByte(b) ? kPrint : 0));
    }
};
inline constexpr ClassTable kClasses{};

/// Class masks of sixteen bytes through the class table, one byte at a time.
inline ClassMasks classMasksByTable(const std::uint8_t* b)
{
    ClassMasks m;
    for (int p = 0; p < 16; ++p) {
        const std::uint32_t c = kClasses.bits[b[p]];
        m.lead |= (c & ClassTable::kLead ? 1u : 0u) << p;
        m.trail |= (c & ClassTable::kTrail ? 1u : 0u) << p;
        m.print |= (c & ClassTable::kPrint ? 1u : 0u) << p;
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
    const __m128i keep = ShiftJisUnicode::bitsToLanes(shown);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i shownBytes = _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, _mm_set1_epi8('.')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text), shownBytes);
}
#endif

} // namespace sjis

/// The vector path where the processor family always has one (SSE2 on x86-64).
#if defined(__SSE2__)
inline constexpr bool kVectorPath = true;
#else
inline constexpr bool kVectorPath = false;
#endif

/// Shift_JIS (code page 932) in the text column. The rules:
///  - a lead byte followed by a trail byte is one wide character, its trail
///    in the next cell; a lead byte in the 16th cell takes its trail from
///    the next row (that row still starts with it);
///  - a row's first byte shows as "." when it is a trail byte followed by a
///    lead byte (the character is then read from that lead byte);
///  - the data's last byte never starts a character;
///  - a row is read from its own bytes alone: the carry from the row
///    before is not used;
///  - any other byte is one narrow character when it is a print byte,
///    else ".".
/// Vector picks the vector path (sixteen bytes classified at once) or the
/// plain one (a table look-up per byte); both give the same layouts.
template <bool Vector>
class BasicShiftJisCodec final : public TextCodec {
public:
    void layoutRow(const std::uint8_t* data, std::int64_t i, std::int64_t count, int /*carry*/,
                   RowLayout& row) const override
    {
        const std::int64_t left = count - i;
        if (left >= 16) {
            layoutBytes(data + i, 16, left > 16 ? data[i + 16] : 0, row);
            return;
        }
        // Zero is no lead, trail or print byte: the padding pairs with nothing.
        static_assert(!IsLeadByte(0) && !IsTrailByte(0) && !IsPrintByte(0));
        alignas(16) std::uint8_t padded[16] = {};
        std::memcpy(padded, data + i, static_cast<std::size_t>(left));
        layoutBytes(padded, static_cast<int>(left), 0, row);
    }

    char* rowUtf8(const RowLayout& row, char* o) const override
    {
        const ShiftJisUnicode& table = ShiftJisUnicode::instance();
        if (plainAscii(row, table)) {
            std::memcpy(o, row.text, 16);
            return o + row.textLength;
        }
        const ShiftJisUnicode::Piece* pieces = table.pieces();
        // Indices made for all cells at once, so nothing below branches on
        // how the row pairs up (as unpredictable as its bytes).
        std::uint16_t index[16];
        pieceIndices(row.text, row.starts, index);
        if (row.full()) {
#pragma GCC unroll 16
            for (int k = 0; k < 16; ++k)
                o = ShiftJisUnicode::put(o, pieces[index[k]]);
            return o;
        }
        for (int k = 0; k < row.cells; ++k)
            o = ShiftJisUnicode::put(o, pieces[index[k]]);
        return o;
    }

    void characters(std::string_view text, std::vector<TextChar>& out) const override
    {
        out.clear();
        const int n = static_cast<int>(text.size());
        for (int i = 0; i < n;) {
            const auto b = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
            const bool pair = i + 1 < n && IsLeadByte(b)
                && IsTrailByte(static_cast<std::uint8_t>(text[static_cast<std::size_t>(i + 1)]));
            const int length = pair ? 2 : 1;
            out.push_back({i, length, i, length});
            i += length;
        }
    }

    std::string unicode(std::string_view character) const override
    {
        const ShiftJisUnicode& table = ShiftJisUnicode::instance();
        const auto first = static_cast<std::uint8_t>(character.empty() ? 0 : character[0]);
        if (character.size() == 1)
            return pieceText(table.alone(first));
        const auto second = static_cast<std::uint8_t>(character.size() == 2 ? character[1] : 0);
        if (character.size() == 2 && second >= ShiftJisUnicode::kLowestSecond)
            return pieceText(table.together(first, second));
        return std::string(kReplacement);
    }

    /// A lead byte with a trail byte after it is one character, as in the
    /// text column; any other byte is a character alone. Bytes the table
    /// maps to nothing (U+FFFD) are none.
    Decoded decode(const std::uint8_t* p, std::int64_t avail) const override
    {
        const ShiftJisUnicode& table = ShiftJisUnicode::instance();
        const bool pair = avail >= 2 && IsLeadByte(p[0]) && IsTrailByte(p[1]);
        const ShiftJisUnicode::Piece& piece = pair ? table.together(p[0], p[1]) : table.alone(p[0]);
        if (piece.length == 0)
            return {};
        const Decoded d = decodeUtf8(reinterpret_cast<const std::uint8_t*>(piece.bytes), piece.length);
        if (d.length == 0 || d.cp == 0xFFFD)
            return {};
        return {pair ? 2 : 1, d.cp};
    }

    /// The layout of a row whose first cells bytes are b[0..cells) (b
    /// readable for sixteen, zero past the cells), next the byte after the
    /// row (0 when the data ends with the row).
    static void layoutBytes(const std::uint8_t* b, int cells, std::uint8_t next, RowLayout& row)
    {
        const ClassMasks m = classMasks(b);
        // Bit p: byte p + 1 is a trail byte (byte 16 is the next row's first).
        const std::uint32_t trailAfter =
            (m.trail >> 1) | ((sjis::kClasses.bits[next] & sjis::ClassTable::kTrail) != 0 ? 1u << 15 : 0u);
        const std::uint32_t firstDot = m.trail & (m.lead >> 1) & 1u;
        const std::uint32_t pairs = takePairs(m.lead & trailAfter & ~firstDot);

        row.cells = cells;
        row.starts = pairs;
        row.follows = (pairs << 1) & ((1u << cells) - 1);
        row.spill = static_cast<int>(pairs >> 15);
        row.textLength = cells + row.spill;
        row.textCells = row.textLength;
        showBytes(b, pairs | (pairs << 1) | (m.print & ~firstDot), row.text);
        row.text[16] = next;
    }

    static ClassMasks classMasks(const std::uint8_t* b)
    {
#if defined(__SSE2__)
        if constexpr (Vector)
            return sjis::classMasksByVector(b);
#endif
        return sjis::classMasksByTable(b);
    }

private:
    static void showBytes(const std::uint8_t* b, std::uint32_t shown, std::uint8_t* text)
    {
#if defined(__SSE2__)
        if constexpr (Vector) {
            sjis::showBytesByVector(b, shown, text);
            return;
        }
#endif
        sjis::showBytesByTable(b, shown, text);
    }

    static void pieceIndices(const std::uint8_t* in, std::uint32_t firsts, std::uint16_t* index)
    {
#if defined(__SSE2__)
        if constexpr (Vector) {
            ShiftJisUnicode::pieceIndicesByVector(in, firsts, index);
            return;
        }
#endif
        ShiftJisUnicode::pieceIndicesByLoop(in, firsts, index);
    }

    /// The text column is its own UTF-8: no pairs, every byte below $80.
    static bool plainAscii(const RowLayout& row, const ShiftJisUnicode& table)
    {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::memcpy(&lo, row.text, 8);
        std::memcpy(&hi, row.text + 8, 8);
        return row.starts == 0 && ((lo | hi) & 0x8080808080808080u) == 0 && table.asciiIsItself();
    }

    static std::string pieceText(const ShiftJisUnicode::Piece& p) { return std::string(p.bytes, p.length); }
};

/// The codec the program uses for Shift_JIS.
using ShiftJisCodec = BasicShiftJisCodec<kVectorPath>;

/// The one Shift_JIS codec.
const ShiftJisCodec& shiftJis();

} // namespace text
