#pragma once

#include <cstdint>

namespace dump {

/// One character decoded from a codec's bytes: how many bytes it takes
/// (0 when the bytes start no valid character) and its code point.
struct Decoded {
    int length = 0;
    char32_t cp = 0;
};

/// The UTF-8 character at p (avail bytes readable, at least one): well
/// formed, shortest form, no surrogate, at most U+10FFFF; length 0 otherwise.
Decoded decodeUtf8(const std::uint8_t* p, std::int64_t avail);

/// Writes cp (a Unicode scalar value) as UTF-8; returns the end.
char* putUtf8(char32_t cp, char* out);

/// Takes two cells of the text grid (East Asian wide or full-width, as the
/// C library's C.UTF-8 locale gives the widths); every other character one.
bool isWide(char32_t cp);

/// A control character (C0, DEL, C1), shown as "." in the text column.
constexpr bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

} // namespace dump
