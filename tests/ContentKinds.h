#pragma once

#include <random>
#include <string>

namespace testing_support {

/// The kinds of content a scan must treat alike: random bytes, all zero,
/// all $FF, and a short repeating text with both cases of a letter.
enum class Content { Random, Zero, Ff, Repeating };
inline const char* const kContentNames[] = {"Random", "Zero", "Ff", "Repeating"};

/// n bytes of the kind.
inline std::string contentOf(Content kind, std::size_t n, std::mt19937& rng)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        switch (kind) {
        case Content::Random: s[i] = static_cast<char>(rng() & 0xff); break;
        case Content::Zero: break;
        case Content::Ff: s[i] = '\xff'; break;
        case Content::Repeating: s[i] = "AbAb7"[i % 5]; break;
        }
    return s;
}

} // namespace testing_support
