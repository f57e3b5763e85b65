/*
 * Converts text between UTF-8 and code page 932 through iconv, and tells whether bytes pass as
 * UTF-8. Both directions run through convert, which puts a replacement where iconv stops and
 * carries on. Paths use the UTF-8 test to choose between keeping their bytes and decoding them.
 */
#include "platform/Cp932.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {

namespace {

/// One iconv conversion; on a byte it cannot convert it emits `replacement`
/// and skips `skip` input bytes.
std::string convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // iconv has moved src and dst past what it did convert, so this output must be kept before
        // any error is handled.
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (rc == static_cast<std::size_t>(-1)) {
            // The buffer is merely full: the next round goes on from src with an empty one.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an unconvertible or truncated sequence.
            out.append(replacement);
            std::size_t skip = 1;
            if (std::string_view(from) == "UTF-8") {
                unsigned char c = static_cast<unsigned char>(*src);
                // The lead byte gives the character's length, so a four-byte character CP932 lacks
                // becomes one "?" and not four.
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (skip > srcLeft)
                    skip = srcLeft;
            }
            src += skip;
            srcLeft -= skip;
            // Returns the descriptor to its initial state before it resumes after the skipped
            // bytes.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    // A null input makes iconv write out anything it still holds, which must happen before the
    // descriptor is closed.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    iconv_close(cd);
    return out;
}

} // namespace

std::string cp932ToUtf8(std::string_view cp932)
{
    return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
}

std::string utf8ToCp932(std::string_view utf8)
{
    return convert("CP932", "UTF-8", utf8, "?");
}

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so
        // neither is accepted as a lead byte.
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // Cannot wrap, since i < s.size() here; it also keeps s[i + k] below within the text.
        if (more > s.size() - i - 1)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

std::string pathDisplayText(std::string_view path)
{
    return isValidUtf8(path) ? std::string(path) : cp932ToUtf8(path);
}

std::string upperAscii(std::string_view utf8)
{
    // Bytes of multi-byte UTF-8 characters are all 0x80 or more and so never match a-z. CP932 text
    // would not do here, as its second bytes can be ASCII letters.
    std::string out(utf8);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace platform
