#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <iconv.h>

namespace text {

/// glibc's iconv asked about exactly the bytes given: do they make one
/// character, the start of one, or none? The reference every codec's fast
/// path is built from or tested against.
class IconvCharacter {
public:
    enum class Status { Character, Incomplete, Invalid };
    struct Result {
        Status status = Status::Invalid;
        char32_t cp = 0;
    };

    /// Throws std::runtime_error when iconv does not know the encoding.
    explicit IconvCharacter(const char* encoding);
    ~IconvCharacter();
    IconvCharacter(const IconvCharacter&) = delete;
    IconvCharacter& operator=(const IconvCharacter&) = delete;

    /// Character: all n bytes convert to exactly one code point. Incomplete:
    /// they are a proper start of a character. Invalid: anything else.
    Result convert(const std::uint8_t* bytes, std::size_t n) const;

private:
    iconv_t cd_;
};

} // namespace text
