#include "compare/Pattern.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace compare {

namespace {

Pattern refuse(std::string why) { return Pattern{{}, std::move(why)}; }

/// The UTF-8 character that starts at text[i], for messages.
std::string characterAt(std::string_view text, std::size_t i)
{
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80 && n < 4)
        ++n;
    return std::string(text.substr(i, n));
}

} // namespace

Pattern hexPattern(std::string_view text)
{
    Pattern p;
    int high = -1; // the first digit of a pair, while its second is awaited
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (high >= 0)
                return refuse("hex bytes are pairs of digits: a lone digit stands before a space");
            continue;
        }
        const int v = platform::hexDigitValue(c);
        if (v < 0)
            return refuse(std::string("'") + c + "' is not a hex digit (hex bytes look like DE AD BE EF)");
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
            why += characterAt(utf8, at);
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
