#pragma once

// Code page 932 decoded character by character with the system's converter,
// written here from the rules alone: the reference for every codec output
// that turns text columns into Unicode.
#include "platform/Cp932.h"

#include <string>
#include <string_view>

namespace testing_support {

inline bool refLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool refTrailByte(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

/// The converter's text for one character's bytes when it makes exactly one
/// character of them, else U+FFFD.
inline std::string oneCharacterUtf8(std::string_view bytes)
{
    const std::string s = platform::cp932ToUtf8(bytes);
    int codePoints = 0;
    for (const char c : s)
        codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return codePoints == 1 && s != "\xEF\xBF\xBD" ? s : "\xEF\xBF\xBD";
}

/// CP932 text as UTF-8, each character on its own: a lead byte and the
/// trail byte after it are one character, every other byte is one.
inline std::string characterwiseUtf8(std::string_view cp932)
{
    std::string out;
    for (std::size_t i = 0; i < cp932.size();) {
        const bool pair = i + 1 < cp932.size() && refLeadByte(static_cast<unsigned char>(cp932[i]))
            && refTrailByte(static_cast<unsigned char>(cp932[i + 1]));
        const std::size_t n = pair ? 2 : 1;
        out += oneCharacterUtf8(cp932.substr(i, n));
        i += n;
    }
    return out;
}

/// An exported page as the clipboard holds it in Unicode: the path line as
/// it is (UTF-8), the rest character by character.
inline std::string exportUtf8(std::string_view exported)
{
    const std::size_t end = exported.find("\r\n");
    if (end == std::string_view::npos)
        return std::string(exported);
    return std::string(exported.substr(0, end)) + characterwiseUtf8(exported.substr(end));
}

/// An exported page in code page 932 output: the path line's characters
/// that the code page lacks become "?", the rest is kept as it is.
inline std::string exportCp932(std::string_view exported)
{
    const std::size_t end = exported.find("\r\n");
    if (end == std::string_view::npos)
        return platform::utf8ToCp932(exported);
    return platform::utf8ToCp932(exported.substr(0, end)) + std::string(exported.substr(end));
}

} // namespace testing_support
