#pragma once

// --- Project ---------------------------------------------------------------
#include "text/UnicodeColumnCodec.h"

namespace text {

/// UTF-16 in the text column, little- or big-endian, read in two-byte units
/// from the page's first byte: a unit outside the surrogates is a
/// character, a high surrogate and a low one after it are one character,
/// and a lone surrogate or a last odd byte is none. The tests hold it to
/// iconv's "UTF-16LE" and "UTF-16BE".
class Utf16Codec final : public UnicodeColumnCodec {
public:
    explicit Utf16Codec(bool bigEndian) : bigEndian_(bigEndian) {}

    Decoded decode(const std::uint8_t* p, std::int64_t avail) const override
    {
        if (avail < 2)
            return {};
        const char32_t u = unitAt(p);
        if (u >= 0xDC00 && u <= 0xDFFF)
            return {};
        if (u < 0xD800 || u > 0xDBFF)
            return {2, u};
        if (avail < 4)
            return {};
        const char32_t low = unitAt(p + 2);
        if (low < 0xDC00 || low > 0xDFFF)
            return {};
        return {4, 0x10000 + ((u - 0xD800) << 10 | (low - 0xDC00))};
    }
    int unit() const override { return 2; }

private:
    char32_t unitAt(const std::uint8_t* p) const
    {
        return bigEndian_ ? static_cast<char32_t>(p[0] << 8 | p[1]) : static_cast<char32_t>(p[1] << 8 | p[0]);
    }

    bool bigEndian_;
};

} // namespace text
