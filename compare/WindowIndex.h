#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <span>
#include <vector>

namespace compare {

/// The windows of a stretch of bytes found by their hash: a chained hash
/// table whose long chains are sorted once they are met.
///
/// Varied data gives short chains, walked as they are. A run of one
/// repeated byte (zero or $FF padding) or of a short repeating pattern gives
/// thousands of windows one hash, and so one long chain; the first lookup
/// that meets it sorts it by hash and place, and every lookup after that
/// finds the places nearest an offset by binary search. A lookup so costs
/// the logarithm of the places that share a hash, never their number.
class WindowIndex {
public:
    /// Chains longer than this are sorted when first met.
    static constexpr int kShortChain = 16;

    /// Indexes the windows whose hashes are given, hashes[j] for the window
    /// at place j (fewer than 2^31 of them; borrowed until the next build).
    /// May be called again, and then reuses its memory.
    void build(std::span<const std::uint64_t> hashes);

    /// Calls visit(places) with the places of the windows whose hash is h,
    /// each call's places rising (a call may hold just one).
    template <class Visit>
    void forEach(std::uint64_t h, Visit visit)
    {
        const std::size_t s = slotOf(h);
        std::int32_t found[kShortChain];
        int count = 0;
        int steps = 0;
        std::int32_t r = head_[s];
        for (; r >= 0; r = next_[static_cast<std::size_t>(r)]) {
            if (++steps > kShortChain) {
                r = sortChain(s);
                break;
            }
            if (hashes_[static_cast<std::size_t>(r)] == h)
                found[count++] = r;
        }
        if (r < -1) {
            visit(sortedPlaces(r, h));
            return;
        }
        while (count > 0) // the chain runs from the latest place back
            visit(std::span<const std::int32_t>(&found[--count], 1));
    }

private:
    /// A sorted chain's windows in sortedHash_ and sortedPlace_.
    struct Sorted {
        std::size_t start = 0;
        std::size_t end = 0;
        bool oneHash = false; ///< they all share one hash
    };

    std::size_t slotOf(std::uint64_t h) const
    {
        // Fibonacci hashing: the top bits of the product depend on every bit of h.
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> drop_);
    }
    /// Moves slot s's chain into the sorted windows; returns the slot's new
    /// head, which marks it sorted.
    std::int32_t sortChain(std::size_t s);
    /// The places with hash h in the sorted chain that head marks.
    std::span<const std::int32_t> sortedPlaces(std::int32_t head, std::uint64_t h) const;

    std::span<const std::uint64_t> hashes_;
    int drop_ = 63; ///< 64 less the bits of a slot number
    /// Per slot: the latest place of its chain, -1 for none, or -2 - k when
    /// its chain is sorted_[k].
    std::vector<std::int32_t> head_ = std::vector<std::int32_t>(2, -1);
    std::vector<std::int32_t> next_; ///< per place: the place before it in its chain, or -1
    std::vector<Sorted> sorted_;
    /// The sorted chains one after another, each by hash and then place.
    std::vector<std::uint64_t> sortedHash_;
    std::vector<std::int32_t> sortedPlace_;
};

} // namespace compare
