#pragma once

// --- Project ---------------------------------------------------------------
#include "text/UnicodeColumnCodec.h"

namespace text {

/// UTF-8 in the text column: the encoding's own rules (no overlong form, no
/// surrogate, nothing past U+10FFFF) decide each character; the tests hold
/// them to iconv's "UTF-8".
class Utf8Codec final : public UnicodeColumnCodec {
public:
    Decoded decode(const std::uint8_t* p, std::int64_t avail) const override { return decodeUtf8(p, avail); }
};

} // namespace text
