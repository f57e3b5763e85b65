/*
 * Converts between UTF-8 bytes and code points, and answers how many grid cells a code point
 * takes. Both conversions work on the caller's memory alone and keep no state. The widths come
 * from a table with one byte per code point, filled when cellsOf is first called and only read
 * after that.
 */
#include "text/CodePoint.h"

// --- System ----------------------------------------------------------------
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace text {

Decoded decodeUtf8(const std::uint8_t* p, std::int64_t avail)
{
    const std::uint8_t b = p[0];
    if (b < 0x80)
        return {1, b};
    // The second byte's range depends on the first (no overlong form, no
    // surrogate, nothing past U+10FFFF); the others are any continuation.
    int length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would give a value under 0x800, which two bytes can
        // hold; after ED one above 9F would give D800 or more, a surrogate.
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else
        return {};
    // The length is tested first, so p[1] is read only when avail covers the whole character.
    if (avail < length || p[1] < low || p[1] > high)
        return {};
    // The shift keeps the first byte's payload bits: for E3 81 82 the mask is 0x0F, so cp goes
    // from 3 to 0xC1 to 0x3042.
    char32_t cp = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return {};
        cp = cp << 6 | (p[k] & 0x3F);
    }
    return {length, cp};
}

char* putUtf8(char32_t cp, char* o)
{
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | cp >> 6);
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | cp >> 12);
        *o++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | cp >> 18);
        *o++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

namespace {

constexpr char32_t kCodeSpace = 0x110000;

/// Every code point's cells once (see cellsOf), read from the C library in
/// its built-in UTF-8 locale (for this thread only, so the program's locale
/// is untouched).
std::vector<std::uint8_t> cellTable()
{
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr))
        throw std::runtime_error("the C library has no C.UTF-8 locale for character widths");
    const locale_t before = uselocale(utf8);
    std::vector<std::uint8_t> cells(kCodeSpace);
    for (char32_t cp = 0; cp < kCodeSpace; ++cp) {
        const int width = wcwidth(static_cast<wchar_t>(cp));
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        cells[cp] = static_cast<std::uint8_t>(control || width <= 0 ? 0 : width == 2 ? 2 : 1);
    }
    // The thread has to leave the locale before it is freed.
    uselocale(before);
    freelocale(utf8);
    return cells;
}

} // namespace

int cellsOf(char32_t cp)
{
    static const std::vector<std::uint8_t> cells = cellTable();
    return cp < kCodeSpace ? cells[cp] : 0;
}

} // namespace text
