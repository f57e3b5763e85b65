#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace text {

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

/// The cells of the text grid a character takes: 2 when it is East Asian
/// wide or full-width, as the C library's C.UTF-8 locale gives the widths,
/// else 1; 0 when it shows as "." instead: a control character (C0, DEL,
/// C1), and any the C library gives no width (zero-width marks such as a
/// byte order mark or a combining accent, code points not assigned), which
/// would draw nothing on a cell of their own.
int cellsOf(char32_t cp);

} // namespace text
