#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

/// The Unicode text of every Shift_JIS character, as UTF-8 pieces in one
/// table: each byte alone and each two-byte pair, filled once from glibc's
/// "CP932" converter one character at a time. A byte or pair the converter
/// does not take as exactly one character is U+FFFD.
class ShiftJisUnicode {
public:
    /// One character's UTF-8, copied as four bytes: the next copy covers
    /// whatever is past its length.
    struct Piece {
        char bytes[3] = {};
        std::uint8_t length = 0;
    };
    static_assert(sizeof(Piece) == 4, "one piece is one four-byte copy");

    /// The table, built on first use (a few milliseconds).
    static const ShiftJisUnicode& instance();

    /// The pieces are indexed by pieceIndex(first, second): the pair first,
    /// second where second is kLowestSecond or more (as a pair's second byte
    /// always is); the byte first alone at second kAloneSlot; an empty piece
    /// at kNothing. So a caller picks a byte, a pair or nothing by index
    /// arithmetic instead of a branch.
    static constexpr std::size_t pieceIndex(std::uint8_t first, std::uint8_t second)
    {
        return static_cast<std::size_t>(second) << 8 | first;
    }
    static constexpr std::uint8_t kLowestSecond = 0x40;
    static constexpr std::uint8_t kAloneSlot = 0;
    static constexpr std::size_t kNothing = std::size_t{1} << 8; ///< pieceIndex(0, 1)

    const Piece* pieces() const { return pieces_.get(); }
    const Piece& alone(std::uint8_t b) const { return pieces_[pieceIndex(b, kAloneSlot)]; }
    /// second must be kLowestSecond or more.
    const Piece& together(std::uint8_t first, std::uint8_t second) const
    {
        return pieces_[pieceIndex(first, second)];
    }

    /// Every byte below $80 is its own UTF-8, so text made of such bytes
    /// needs no decoding.
    bool asciiIsItself() const { return asciiIsItself_; }

    /// Piece indices of sixteen bytes (in readable up to in[16]) grouped by
    /// a mask of the bytes that start pairs: byte j takes the pair in[j],
    /// in[j + 1] where bit j of firsts is set, nothing where bit j - 1 is
    /// (it is that pair's second byte), else its own piece alone.
    static void pieceIndicesByLoop(const std::uint8_t* in, std::uint32_t firsts, std::uint16_t* index)
    {
        for (int j = 0; j < 16; ++j) {
            const bool first = (firsts >> j) & 1u;
            const bool second = j > 0 && ((firsts >> (j - 1)) & 1u);
            index[j] = static_cast<std::uint16_t>(second  ? kNothing
                                                  : first ? pieceIndex(in[j], in[j + 1])
                                                          : pieceIndex(in[j], kAloneSlot));
        }
    }
#if defined(__SSE2__)
    /// The same, sixteen at once: the low byte is in[j] (0 for nothing), the
    /// high byte in[j + 1] for a pair, 1 for nothing, else the alone slot.
    static void pieceIndicesByVector(const std::uint8_t* in, std::uint32_t firsts, std::uint16_t* index)
    {
        static_assert(kNothing == pieceIndex(0, 1) && kAloneSlot == 0);
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 1));
        const __m128i first = bitsToLanes(firsts);
        const __m128i second = _mm_slli_si128(first, 1);
        const __m128i low = _mm_andnot_si128(second, here);
        const __m128i high =
            _mm_or_si128(_mm_and_si128(first, next), _mm_and_si128(second, _mm_set1_epi8(1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(low, high));
    }

    /// The low sixteen bits of a row mask as sixteen lanes, 0xFF where the
    /// bit is set: the low byte spread over lanes 0-7, the high byte over
    /// lanes 8-15, then one bit tested per lane.
    static __m128i bitsToLanes(std::uint32_t bits)
    {
        __m128i x = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFFu));
        x = _mm_unpacklo_epi8(x, x);
        x = _mm_unpacklo_epi16(x, x);
        x = _mm_unpacklo_epi32(x, x);
        const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
        return _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
    }
#endif

    /// Copies a whole piece and moves on by its length.
    static char* put(char* out, const Piece& p)
    {
        std::memcpy(out, &p, sizeof p);
        return out + p.length;
    }

private:
    ShiftJisUnicode();

    std::unique_ptr<Piece[]> pieces_;
    bool asciiIsItself_ = false;
};

} // namespace text
