#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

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
        char bytes[6] = {};
        std::uint8_t flags = 0;  ///< kContextual, or 0
        std::uint8_t length = 0; ///< bytes used; 0 for a contextual piece
    };
    static constexpr std::uint8_t kContextual = 1;
    static_assert(sizeof(Piece) == 8, "one piece is one eight-byte copy");

    /// All pieces in one table, indexed by pieceIndex(first, second): the
    /// pair first, second where second is kLowestSecond or more (as a
    /// pair's second byte always is in a text column); the byte first alone
    /// where second is 0; decode()'s step at the byte first where second is
    /// 2 (stepIndex); and an empty piece at kNothing. So a caller picks a
    /// byte, a pair or nothing by index arithmetic instead of a branch.
    static constexpr std::size_t pieceIndex(std::uint8_t first, std::uint8_t second)
    {
        return static_cast<std::size_t>(second) << 8 | first;
    }
    static constexpr std::uint8_t kLowestSecond = 0x40;
    static constexpr std::size_t kNothing = std::size_t{1} << 8; ///< pieceIndex(0, 1)
    /// decode()'s step at a byte it does not pair: its character, or U+FFFD.
    static constexpr std::size_t stepIndex(std::uint8_t b) { return std::size_t{2} << 8 | b; }
    const Piece* pieces() const { return pieces_.get(); }

    const Piece& alone(std::uint8_t b) const { return pieces_[pieceIndex(b, 0)]; }
    /// second must be kLowestSecond or more.
    const Piece& together(std::uint8_t first, std::uint8_t second) const
    {
        return pieces_[pieceIndex(first, second)];
    }

    /// decode() takes first and second as one character.
    bool takesPair(std::uint8_t first, std::uint8_t second) const
    {
        const std::size_t i = pieceIndex(first, second);
        return (takesPair_[i >> 6] >> (i & 63)) & 1u;
    }

    /// decode() of n <= 17 bytes without a branch on their values: the
    /// bytes decode() takes in pairs are found all at once (a pair wherever
    /// takesPair holds, taken from left to right), then each byte's piece
    /// (its pair, its step, or nothing for a pair's second byte) is copied
    /// eight bytes at a time. in must be readable up to in[n], and out have
    /// room for kMaxGrowth * n + 8 bytes.
    char* decodeShort(const std::uint8_t* in, int n, char* out) const
    {
        std::uint32_t candidates = 0;
        for (int j = 0; j + 1 < n; ++j)
            candidates |= static_cast<std::uint32_t>(takesPair(in[j], in[j + 1])) << j;
        const std::uint32_t firsts = dump::takePairs(candidates);
        const std::uint32_t seconds = firsts << 1;
        // a where bit j of mask is set, else b; by masks, as a branch on
        // how bytes pair would be mispredicted often.
        auto choose = [](std::uint32_t mask, int j, std::size_t a, std::size_t b) {
            return b ^ ((a ^ b) & (std::size_t{0} - ((mask >> j) & 1u)));
        };
        for (int j = 0; j < n; ++j) {
            const std::size_t index =
                choose(seconds, j, kNothing, choose(firsts, j, pieceIndex(in[j], in[j + 1]), stepIndex(in[j])));
            const Piece& p = pieces_[index];
            std::memcpy(out, &p, sizeof p);
            out += p.length;
        }
        return out;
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
    /// Bit pieceIndex(first, second): decode() takes the two as one character.
    std::array<std::uint64_t, 1024> takesPair_{};
    bool asciiIsItself_ = false;
};

} // namespace cli
