#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

/// Code page 932 to UTF-8 through lookup tables, for printing whole files.
///
/// The tables are filled once from glibc's CP932 converter, one character at
/// a time, and decode() walks the bytes the way platform::cp932ToUtf8 does: a
/// byte the converter takes alone is one character; otherwise the byte and
/// the next one form a character when the converter accepts the pair; failing
/// both, the byte becomes U+FFFD and decoding goes on with the next byte. So
/// the output is byte for byte that of cp932ToUtf8, without a converter call
/// per line.
class Utf8Table {
public:
    /// Longest UTF-8 output per input byte (a character or U+FFFD is at most
    /// three UTF-8 bytes; a pair takes two input bytes).
    static constexpr std::size_t kMaxGrowth = 3;

    /// The table, built on first use (a few milliseconds).
    static const Utf8Table& instance();

    /// Writes the UTF-8 of n CP932 bytes at out, which must have room for
    /// kMaxGrowth * n bytes; returns the end of what was written.
    char* decode(const std::uint8_t* in, std::size_t n, char* out) const
    {
        const std::uint8_t* end = in + n;
        while (in < end) {
            const std::uint8_t b = *in;
            if (b < 0x80 && single_[b].length == 1) {
                *out++ = static_cast<char>(b);
                ++in;
                continue;
            }
            const Unit* u = &single_[b];
            std::size_t used = 1;
            if (u->length == 0) {
                u = &kReplacement;
                if (in + 1 < end && pairs_[b]) {
                    const Unit& pair = (*pairs_[b])[in[1]];
                    if (pair.length != 0) {
                        u = &pair;
                        used = 2;
                    }
                }
            }
            for (std::uint8_t k = 0; k < u->length; ++k)
                *out++ = u->bytes[k];
            in += used;
        }
        return out;
    }

    /// One character's UTF-8; length 0 when the converter refuses the input.
    struct Unit {
        std::uint8_t length = 0;
        char bytes[4] = {};
    };

    /// The character of one byte taken alone, or of a two-byte pair; a unit
    /// of length 0 when the converter refuses it (decode() then writes
    /// U+FFFD and goes on with the second byte, so a caller that meets such a
    /// unit must fall back to decode()).
    const Unit& single(std::uint8_t b) const { return single_[b]; }
    const Unit& pair(std::uint8_t lead, std::uint8_t trail) const
    {
        return single_[lead].length == 0 && pairs_[lead] ? (*pairs_[lead])[trail] : kNone;
    }

    /// U+FFFD, which a refused byte becomes.
    static const Unit& replacement() { return kReplacement; }
    /// Some pair starting with b is a character: a refused b may then group
    /// with the byte after it.
    bool startsPairs(std::uint8_t b) const { return pairs_[b] != nullptr; }

    /// The UTF-8 that decode() gives for a byte, or a two-byte pair, when
    /// decoding starts with it and goes on afresh with the byte after it: a
    /// character, U+FFFD for a refused byte, and for a refused pair U+FFFD
    /// followed by the second byte taken alone. Such pieces put end to end
    /// are the decoding of the whole text, unless one is contextual: a
    /// refused byte that may pair with whatever follows it.
    struct Piece {
        char bytes[7] = {};
        std::uint8_t length = 0; ///< bytes used, or kContextual
    };
    /// The length of a contextual piece, which has no bytes: more than a
    /// whole text column takes (17 bytes of at most three UTF-8 bytes each),
    /// so a column that met one shows by its total length.
    static constexpr std::uint8_t kContextual = 0x80;
    static_assert(sizeof(Piece) == 8, "one piece is one eight-byte copy");

    /// All pieces in one table, indexed by pieceIndex(first, second): the
    /// pair first, second where second is kLowestSecond or more (as a
    /// pair's second byte always is in a text column); and in the slots
    /// below that, the byte first alone (kAloneSlot), decode()'s step at
    /// the byte first (kStepSlot), and an empty piece at kNothing. So a
    /// caller picks a byte, a pair or nothing by index arithmetic instead of
    /// a branch.
    static constexpr std::size_t pieceIndex(std::uint8_t first, std::uint8_t second)
    {
        return static_cast<std::size_t>(second) << 8 | first;
    }
    static constexpr std::uint8_t kLowestSecond = 0x40;
    static constexpr std::uint8_t kAloneSlot = 0;
    static constexpr std::uint8_t kStepSlot = 2;
    static constexpr std::size_t kNothing = std::size_t{1} << 8; ///< pieceIndex(0, 1)
    /// decode()'s step at a byte it does not pair: its character, or U+FFFD.
    static constexpr std::size_t stepIndex(std::uint8_t b) { return std::size_t{kStepSlot} << 8 | b; }
    const Piece* pieces() const { return pieces_.get(); }

    const Piece& alone(std::uint8_t b) const { return pieces_[pieceIndex(b, kAloneSlot)]; }
    /// second must be kLowestSecond or more.
    const Piece& together(std::uint8_t first, std::uint8_t second) const
    {
        return pieces_[pieceIndex(first, second)];
    }

    /// decode() takes first and second as one character.
    bool takesPair(std::uint8_t first, std::uint8_t second) const { return takes_[pieceIndex(first, second)] != 0; }

    /// Piece indices of sixteen bytes (in readable up to in[16]) grouped by
    /// a mask of the bytes that start pairs: byte j takes the pair in[j],
    /// in[j + 1] where bit j of firsts is set, nothing where bit j - 1 is (it
    /// is that pair's second byte), else its own piece in slot.
    static void pieceIndicesByLoop(const std::uint8_t* in, std::uint32_t firsts, std::uint8_t slot,
                                   std::uint16_t* index)
    {
        for (int j = 0; j < 16; ++j) {
            const bool first = (firsts >> j) & 1u;
            const bool second = j > 0 && ((firsts >> (j - 1)) & 1u);
            index[j] = static_cast<std::uint16_t>(second  ? kNothing
                                                  : first ? pieceIndex(in[j], in[j + 1])
                                                          : pieceIndex(in[j], slot));
        }
    }
    static void pieceIndices(const std::uint8_t* in, std::uint32_t firsts, std::uint8_t slot, std::uint16_t* index)
    {
#if defined(__SSE2__)
        // Sixteen at once: the low byte is in[j] (0 for nothing), the high
        // byte in[j + 1] for a pair, 1 for nothing, else the slot.
        static_assert(kNothing == pieceIndex(0, 1));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 1));
        const __m128i first = dump::bitsToLanes(firsts);
        const __m128i second = _mm_slli_si128(first, 1);
        const __m128i low = _mm_andnot_si128(second, here);
        const __m128i high = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(first, next), _mm_and_si128(second, _mm_set1_epi8(1))),
            _mm_andnot_si128(_mm_or_si128(first, second), _mm_set1_epi8(static_cast<char>(slot))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(low, high));
#else
        pieceIndicesByLoop(in, firsts, slot, index);
#endif
    }

    /// decode() of n <= 17 bytes without a branch on their values: the
    /// bytes decode() takes in pairs are found all at once (a pair wherever
    /// takesPair holds, taken from left to right), then each byte's piece
    /// (its pair, its step, or nothing for a pair's second byte) is copied
    /// eight bytes at a time. in must be readable up to in[16], and out have
    /// room for kMaxGrowth * n + 8 bytes.
    char* decodeShort(const std::uint8_t* in, int n, char* out) const
    {
        std::uint32_t candidates = 0;
        for (int j = 0; j + 1 < n; ++j)
            candidates |= static_cast<std::uint32_t>(takes_[pieceIndex(in[j], in[j + 1])]) << j;
        const std::uint32_t firsts = dump::takePairs(candidates);
        std::uint16_t index[16];
        pieceIndices(in, firsts, kStepSlot, index);
        for (int j = 0; j < n && j < 16; ++j)
            out = put(out, pieces_[index[j]]);
        if (n == 17 && !((firsts >> 15) & 1u))
            out = put(out, pieces_[stepIndex(in[16])]);
        return out;
    }

    /// Copies a whole piece (eight bytes) and keeps its length: the next
    /// copy covers the rest.
    static char* put(char* out, const Piece& p)
    {
        std::memcpy(out, &p, sizeof p);
        return out + p.length;
    }

    /// Every byte below $80 is a character alone and its own UTF-8, so text
    /// made of such bytes needs no decoding.
    bool asciiIsItself() const { return asciiIsItself_; }

private:
    static const Unit kReplacement;
    static const Unit kNone;

    Utf8Table();
    Piece aloneOf(std::uint8_t b) const;
    Piece togetherOf(std::uint8_t first, std::uint8_t second) const;

    std::array<Unit, 256> single_;
    /// For each byte that is not a character alone: the pair it starts with
    /// every possible second byte (null when no pair starts with it).
    std::array<std::unique_ptr<std::array<Unit, 256>>, 256> pairs_;
    /// Indexed by pieceIndex().
    std::unique_ptr<Piece[]> pieces_;
    /// At pieceIndex(first, second): 1 when decode() takes the two as one
    /// character.
    std::unique_ptr<std::uint8_t[]> takes_;
    bool asciiIsItself_ = false;
};

} // namespace cli
