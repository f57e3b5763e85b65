/*
 * Fills the lookup tables behind decode() once, by putting single bytes and then byte pairs of
 * code page 932 through iconv, so that later lookups need no converter. The constructor fills
 * single_ first, then pairs_ for the bytes refused alone, and derives pieces_ and takes_ from
 * these two, so that order must stay. aloneOf() and togetherOf() choose what a piece holds;
 * pieceOf() and joined() put its bytes together. The finished table is const and shared through
 * instance().
 */
#include "cli/Utf8Table.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace cli {

const Utf8Table::Unit Utf8Table::kReplacement{3, {'\xEF', '\xBF', '\xBD', 0}};
const Utf8Table::Unit Utf8Table::kNone{};

namespace {

/// Converts exactly the given bytes as one character; length 0 when iconv
/// refuses them, leaves some unconverted, or makes more than one character.
struct OneCharacter {
    explicit OneCharacter(iconv_t cd) : cd_(cd) {}

    std::size_t convert(const char* in, std::size_t n, char (&out)[4]) const
    {
        // The call with null buffers puts the converter back in its initial state, so a refused
        // input cannot affect the next conversion.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        std::size_t srcLeft = n;
        char buf[16];
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        // A lead byte without its second byte is incomplete input, for which iconv returns -1, so
        // it counts as refused here and the constructor then tries it with each second byte.
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return 0;
        const std::size_t len = static_cast<std::size_t>(dst - buf);
        if (len == 0 || len > 4)
            return 0;
        for (std::size_t k = 0; k < len; ++k)
            out[k] = buf[k];
        return len;
    }

    iconv_t cd_;
};

} // namespace

namespace {

Utf8Table::Piece pieceOf(const Utf8Table::Unit& u)
{
    Utf8Table::Piece p;
    for (std::uint8_t k = 0; k < u.length; ++k)
        p.bytes[k] = u.bytes[k];
    p.length = u.length;
    return p;
}

// A contextual second part makes the whole piece contextual and drops u's bytes, since the result
// depends on the byte that follows. Otherwise U+FFFD and a three-byte character give 3 + 3 = 6
// bytes, which fit the seven of a piece.
Utf8Table::Piece joined(const Utf8Table::Unit& u, const Utf8Table::Piece& then)
{
    Utf8Table::Piece p = pieceOf(u);
    if (then.length == Utf8Table::kContextual) {
        p = Utf8Table::Piece{};
        p.length = Utf8Table::kContextual;
        return p;
    }
    for (std::uint8_t k = 0; k < then.length; ++k)
        p.bytes[p.length + k] = then.bytes[k];
    p.length = static_cast<std::uint8_t>(p.length + then.length);
    return p;
}

} // namespace

const Utf8Table& Utf8Table::instance()
{
    static const Utf8Table table;
    return table;
}

Utf8Table::Utf8Table()
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
    const OneCharacter one(cd);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        single_[b].length = static_cast<std::uint8_t>(one.convert(&c, 1, single_[b].bytes));
    }
    for (int b = 0; b < 256; ++b) {
        if (single_[b].length != 0)
            continue;
        auto row = std::make_unique<std::array<Unit, 256>>();
        bool any = false;
        for (int t = 0; t < 256; ++t) {
            const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
            Unit& u = (*row)[t];
            u.length = static_cast<std::uint8_t>(one.convert(pair, 2, u.bytes));
            any = any || u.length != 0;
        }
        if (any)
            pairs_[b] = std::move(row);
    }
    iconv_close(cd);

    asciiIsItself_ = true;
    for (int b = 0; b < 0x80; ++b)
        asciiIsItself_ = asciiIsItself_ && single_[b].length == 1 && single_[b].bytes[0] == static_cast<char>(b);
    // Both arrays start out zeroed, so slots not filled below are empty pieces and pairs not
    // marked are not taken.
    pieces_ = std::make_unique<Piece[]>(256 * 256);
    takes_ = std::make_unique<std::uint8_t[]>(256 * 256);
    static_assert(kNothing == pieceIndex(0, 1) && kAloneSlot != 1 && kStepSlot != 1 && kAloneSlot != kStepSlot
                      && kStepSlot < kLowestSecond && kAloneSlot < kLowestSecond,
                  "the slots of the bytes and the empty piece lie where no pair could");
    for (int a = 0; a < 256; ++a) {
        const auto first = static_cast<std::uint8_t>(a);
        pieces_[pieceIndex(first, kAloneSlot)] = aloneOf(first);
        // Unlike in the alone slot, a refused byte that could start a pair gives U+FFFD here,
        // because this slot is for a byte already known not to pair.
        pieces_[stepIndex(first)] = pieceOf(single_[a].length != 0 ? single_[a] : kReplacement);
        for (int b = kLowestSecond; b < 256; ++b)
            pieces_[pieceIndex(first, static_cast<std::uint8_t>(b))] = togetherOf(first, static_cast<std::uint8_t>(b));
        if (single_[a].length != 0 || !pairs_[a])
            continue;
        for (int b = 0; b < 256; ++b) {
            if ((*pairs_[a])[b].length == 0)
                continue;
            // Second bytes below kLowestSecond have no pair slot in pieces_, where slots 0 and 2
            // hold other pieces, so such a pair could not be represented.
            if (b < kLowestSecond)
                throw std::logic_error("CP932 pair with a second byte below $40");
            takes_[pieceIndex(first, static_cast<std::uint8_t>(b))] = 1;
        }
    }
    pieces_[kNothing] = Piece{};
}

// Both follow decode() step by step.
Utf8Table::Piece Utf8Table::aloneOf(std::uint8_t b) const
{
    if (single_[b].length != 0)
        return pieceOf(single_[b]);
    if (pairs_[b]) {
        Piece p;
        p.length = kContextual;
        return p;
    }
    return pieceOf(kReplacement);
}

Utf8Table::Piece Utf8Table::togetherOf(std::uint8_t first, std::uint8_t second) const
{
    if (single_[first].length != 0)
        return joined(single_[first], aloneOf(second));
    if (pairs_[first] && (*pairs_[first])[second].length != 0)
        return pieceOf((*pairs_[first])[second]);
    return joined(kReplacement, aloneOf(second));
}

} // namespace cli
