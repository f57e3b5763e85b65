#pragma once

// --- System ----------------------------------------------------------------
#include <string>
#include <string_view>

namespace platform {

/// Decodes code page 932 bytes to UTF-8. A byte sequence that is not valid
/// CP932 becomes U+FFFD and decoding goes on with the next byte.
std::string cp932ToUtf8(std::string_view cp932);

/// Encodes UTF-8 to code page 932; characters CP932 cannot hold become "?".
std::string utf8ToCp932(std::string_view utf8);

/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// A native path as UTF-8 text for showing, every character of it kept: a
/// UTF-8 name as it is, any other name decoded as CP932 (typically Shift_JIS
/// bytes), with U+FFFD for each byte that does not decode.
std::string pathDisplayText(std::string_view path);

/// Upper-cases the ASCII letters a-z of UTF-8 text and nothing else.
std::string upperAscii(std::string_view utf8);

/// A UTF-8 literal in code page 932, for the program's own fixed texts.
inline std::string sj(std::string_view utf8) { return utf8ToCp932(utf8); }

} // namespace platform
