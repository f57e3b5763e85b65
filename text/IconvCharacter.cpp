/*
 * Has iconv turn a run of bytes into UTF-32LE and sorts the outcome into three statuses. The
 * constructor opens one descriptor, which convert reuses and the destructor closes. Each convert
 * changes the descriptor's state, so although it is const, two threads must not call it on one
 * object at once.
 */
#include "text/IconvCharacter.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <stdexcept>
#include <string>

namespace text {

IconvCharacter::IconvCharacter(const char* encoding) : cd_(iconv_open("UTF-32LE", encoding))
{
    if (cd_ == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + encoding + " to Unicode");
}

IconvCharacter::~IconvCharacter() { iconv_close(cd_); }

IconvCharacter::Result IconvCharacter::convert(const std::uint8_t* bytes, std::size_t n) const
{
    // Resets the descriptor, so a conversion that stopped partway cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t srcLeft = n;
    unsigned char buf[16];
    char* dst = reinterpret_cast<char*>(buf);
    std::size_t dstLeft = sizeof buf;
    const std::size_t done = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    const std::size_t made = sizeof buf - dstLeft;
    if (done == static_cast<std::size_t>(-1)) {
        // Incomplete only when nothing came out: the bytes are one
        // character's start, not a character followed by a start.
        const bool start = errno == EINVAL && made == 0;
        return {start ? Status::Incomplete : Status::Invalid, 0};
    }
    // One code point is four bytes here; two would make eight.
    if (srcLeft != 0 || made != 4)
        return {};
    const char32_t cp = static_cast<char32_t>(buf[0]) | static_cast<char32_t>(buf[1]) << 8
        | static_cast<char32_t>(buf[2]) << 16 | static_cast<char32_t>(buf[3]) << 24;
    return {Status::Character, cp};
}

} // namespace text
