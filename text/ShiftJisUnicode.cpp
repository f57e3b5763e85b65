#include "text/ShiftJisUnicode.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace text {

namespace {

/// Converts exactly the given bytes as one character; an empty piece when
/// iconv refuses them, leaves some unconverted, or makes more than one
/// character.
class OneCharacter {
public:
    OneCharacter() : cd_(iconv_open("UTF-8", "CP932"))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
    }
    ~OneCharacter() { iconv_close(cd_); }
    OneCharacter(const OneCharacter&) = delete;
    OneCharacter& operator=(const OneCharacter&) = delete;

    ShiftJisUnicode::Piece convert(const char* in, std::size_t n) const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        std::size_t srcLeft = n;
        char buf[16];
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        ShiftJisUnicode::Piece p;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return p;
        const std::size_t len = static_cast<std::size_t>(dst - buf);
        // Every CP932 character lies in the Basic Multilingual Plane.
        if (len == 0 || len > sizeof p.bytes || !oneCodePoint(buf, len))
            return p;
        for (std::size_t k = 0; k < len; ++k)
            p.bytes[k] = buf[k];
        p.length = static_cast<std::uint8_t>(len);
        return p;
    }

    /// Whether the byte alone is the start of a character that needs more
    /// bytes: only then can a pair that begins with it be one character (a
    /// byte that is a character, or is refused, leaves the pair two
    /// characters or refused).
    bool startsPair(char b) const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = &b;
        std::size_t srcLeft = 1;
        char buf[16];
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        return iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) && errno == EINVAL;
    }

private:
    static bool oneCodePoint(const char* utf8, std::size_t len)
    {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        const std::size_t want = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        return want == len;
    }

    iconv_t cd_;
};

} // namespace

const ShiftJisUnicode& ShiftJisUnicode::instance()
{
    static const ShiftJisUnicode table;
    return table;
}

ShiftJisUnicode::ShiftJisUnicode() : pieces_(std::make_unique<Piece[]>(256 * 256))
{
    static_assert(kNothing == pieceIndex(0, 1) && kAloneSlot != 1 && kAloneSlot < kLowestSecond,
                  "the slot of the bytes alone and the empty piece lie where no pair could");
    const OneCharacter one;
    Piece replacement;
    replacement.bytes[0] = '\xEF';
    replacement.bytes[1] = '\xBF';
    replacement.bytes[2] = '\xBD';
    replacement.length = 3;
    auto orReplacement = [&](const Piece& p) { return p.length != 0 ? p : replacement; };
    asciiIsItself_ = true;
    for (int a = 0; a < 256; ++a) {
        const auto first = static_cast<std::uint8_t>(a);
        const char alone = static_cast<char>(a);
        const Piece single = one.convert(&alone, 1);
        if (a < 0x80)
            asciiIsItself_ = asciiIsItself_ && single.length == 1 && single.bytes[0] == alone;
        pieces_[pieceIndex(first, kAloneSlot)] = orReplacement(single);
        // Only the lead bytes' pairs are asked for: a quarter of the calls,
        // so the first page is drawn sooner.
        const bool lead = one.startsPair(alone);
        for (int b = kLowestSecond; b < 256; ++b) {
            const char pair[2] = {alone, static_cast<char>(b)};
            pieces_[pieceIndex(first, static_cast<std::uint8_t>(b))] =
                lead ? orReplacement(one.convert(pair, 2)) : replacement;
        }
    }
    pieces_[kNothing] = Piece{};
}

} // namespace text
