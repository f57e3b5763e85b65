#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
        char bytes[7] = {};
        std::uint8_t length = 0; ///< bytes used, or with kContextual set
    };
    static constexpr std::uint8_t kContextual = 0x80;

    /// All pieces in one table, so a caller can choose between a byte alone
    /// and a pair by index arithmetic instead of a branch.
    static constexpr std::size_t togetherIndex(std::uint8_t first, std::uint8_t second)
    {
        return static_cast<std::size_t>(second) << 8 | first;
    }
    static constexpr std::size_t aloneIndex(std::uint8_t b) { return std::size_t{1} << 16 | b; }
    const Piece* pieces() const { return pieces_.get(); }

    const Piece& alone(std::uint8_t b) const { return pieces_[aloneIndex(b)]; }
    const Piece& together(std::uint8_t first, std::uint8_t second) const
    {
        return pieces_[togetherIndex(first, second)];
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
    /// Indexed by togetherIndex() and aloneIndex().
    std::unique_ptr<Piece[]> pieces_;
    bool asciiIsItself_ = false;
};

} // namespace cli
