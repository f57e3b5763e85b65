#include "compare/Pattern.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <string>
#include <utility>

namespace compare {

namespace {

Pattern refuse(std::string why) { return Pattern{{}, std::move(why)}; }

/// The bytes of the well-formed UTF-8 character at text[i], or 0.
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char low = 0x80;  // the second byte's range: no overlong forms,
    unsigned char high = 0xBF; // no surrogates, nothing past U+10FFFF
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        low = c == 0xE0 ? 0xA0 : low;
        high = c == 0xED ? 0x9F : high;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : low;
        high = c == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (i + n > text.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return n;
}

/// The place of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text, i);
        if (n == 0)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

/// The character at text[i] as a message may quote it: itself when it is
/// well-formed UTF-8 and draws, else its bytes as \xHH (a lead byte with
/// the continuation bytes after it), so nothing raw reaches a terminal.
std::string shownAt(std::string_view text, std::size_t i)
{
    const std::size_t n = utf8Length(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    const bool control = (n == 1 && (c < 0x20 || c == 0x7F))
                         || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (n > 0 && !control)
        return std::string(text.substr(i, n));
    std::string out;
    std::size_t k = i;
    do {
        out += "\\x";
        out += platform::byteHex(static_cast<unsigned char>(text[k++]));
    } while (n == 0 && k < text.size() && k - i < 4 && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80);
    return out;
}

} // namespace

Pattern hexPattern(std::string_view text)
{
    Pattern p;
    int high = -1; // the first digit of a pair, while its second is awaited
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            if (high >= 0)
                return refuse("hex bytes are pairs of digits: a lone digit stands before a space");
            continue;
        }
        const int v = platform::hexDigitValue(c);
        if (v < 0)
            return refuse("'" + shownAt(text, i) + "' is not a hex digit (hex bytes look like DE AD BE EF)");
        if (high < 0) {
            high = v;
        } else {
            p.bytes.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0)
        return refuse("hex bytes are pairs of digits: the number of digits is odd");
    if (p.bytes.empty())
        return refuse("the pattern is empty");
    return p;
}

Pattern textPattern(std::string_view utf8, const std::string& encoding)
{
    if (utf8.empty())
        return refuse("the pattern is empty");
    // iconv would take a malformed byte for a character the encoding lacks.
    if (const std::size_t bad = firstInvalidUtf8(utf8); bad != std::string_view::npos)
        return refuse("the text is not valid UTF-8: byte " + std::to_string(bad + 1) + " is " + shownAt(utf8, bad)
                      + " (bytes that are no text can be searched for as hex)");
    const iconv_t cd = ::iconv_open(encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return refuse("the text encoding " + encoding + " is not available");
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data()); // iconv's old signature; it only reads
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &o, &outLeft);
    const int err = errno;
    ::iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
        const std::size_t at = utf8.size() - inLeft;
        if (err == EILSEQ) {
            // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + a temporary.
            std::string why = "'";
            why += shownAt(utf8, at);
            why += "' cannot be written in ";
            why += encoding;
            return refuse(std::move(why));
        }
        return refuse("the text is not valid UTF-8");
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return Pattern{out, {}};
}

} // namespace compare
