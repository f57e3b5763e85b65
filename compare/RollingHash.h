#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <span>

namespace compare {

/// A polynomial hash of a window of n bytes that rolls along a stretch, one
/// byte at a time: equal windows hash alike wherever they stand.
class RollingHash {
public:
    /// The hash of s[0, n); needs n <= s.size().
    RollingHash(std::span<const std::uint8_t> s, std::size_t n) : s_(s), n_(n)
    {
        for (std::size_t i = 1; i < n; ++i)
            top_ *= kBase;
        for (std::size_t i = 0; i < n; ++i)
            h_ = h_ * kBase + s[i];
    }

    std::uint64_t value() const { return h_; }

    /// From the window at i to the one at i + 1; needs i + n < s.size().
    void roll(std::size_t i) { h_ = (h_ - s_[i] * top_) * kBase + s_[i + n_]; }

private:
    static constexpr std::uint64_t kBase = 0x100000001B3ull;
    std::span<const std::uint8_t> s_;
    std::size_t n_;
    std::uint64_t top_ = 1; ///< kBase^(n-1), to take the leaving byte out
    std::uint64_t h_ = 0;
};

} // namespace compare
