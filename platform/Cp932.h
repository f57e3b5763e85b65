#pragma once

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

/// A native path as CP932 text for showing: a UTF-8 name is converted, any
/// other name (typically Shift_JIS bytes) is taken as CP932 already.
std::string pathToCp932(std::string_view path);

/// Upper-cases the single-byte letters a-z of CP932 text; the bytes of a
/// double-byte character are never touched, even where a trail byte is a
/// lower-case ASCII letter.
std::string upperCp932(std::string_view cp932);

/// A UTF-8 literal in code page 932, for the program's own fixed texts.
inline std::string sj(std::string_view utf8) { return utf8ToCp932(utf8); }

} // namespace platform
