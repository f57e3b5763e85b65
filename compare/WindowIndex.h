#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace compare {

/// The windows of n bytes of a stretch, found by their hash: a chained hash
/// table whose long chains are sorted once they are met.
///
/// Varied data gives short chains, walked as they are. A run of one
/// repeated byte (zero or $FF padding) or of a short repeating pattern gives
/// thousands of windows one hash, and so one long chain; the first lookup
/// that meets it sorts it by hash and place, and every lookup after that
/// finds the places nearest an offset by binary search. A lookup so costs
/// the logarithm of the places that share a hash, never their number.
///
/// Memory: about 16 bytes a window, reused when built again.
class WindowIndex {
public:
    /// Chains longer than this are sorted when first met.
    static constexpr int kShortChain = 16;

    /// Indexes every window of n bytes of s (fewer than 2^31 of them) by its
    /// RollingHash; forgets what was indexed before but keeps the memory.
    void build(std::span<const std::uint8_t> s, std::size_t n);

    /// Calls visit(places) with the places of the windows whose RollingHash
    /// may be h (those that have it, and very seldom one that does not: the
    /// caller compares the bytes), each call's places rising.
    template <class Visit>
    void forEach(std::uint64_t h, Visit visit)
    {
        const std::size_t s = slotOf(h);
        const std::uint32_t tag = tagOf(h);
        std::int32_t found[kShortChain];
        int count = 0;
        int steps = 0;
        std::int32_t r = head_[s];
        for (; r >= 0; r = next_[static_cast<std::size_t>(r)]) {
            if (++steps > kShortChain) {
                r = sortChain(s);
                break;
            }
            if (tags_[static_cast<std::size_t>(r)] == tag)
                found[count++] = r;
        }
        if (r < -1) {
            visit(sortedPlaces(r, tag));
            return;
        }
        while (count > 0) // the chain runs from the latest place back
            visit(std::span<const std::int32_t>(&found[--count], 1));
    }

private:
    /// A sorted chain's windows in sortedPlace_: those of its commonest tag
    /// in [start, rest), the others in [rest, end) by tag, with their tags
    /// from sortedTag_[tagStart] on.
    struct Sorted {
        std::uint32_t tag = 0;
        std::size_t start = 0;
        std::size_t rest = 0;
        std::size_t end = 0;
        std::size_t tagStart = 0;
    };

    /// The slot: the top bits of a product that depends on every bit of h.
    std::size_t slotOf(std::uint64_t h) const { return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> drop_); }
    /// What a place keeps of its window's hash: its upper half.
    static std::uint32_t tagOf(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }
    /// Moves slot s's chain into the sorted windows; returns the slot's new
    /// head, which marks it sorted.
    std::int32_t sortChain(std::size_t s);
    /// The places with this tag in the sorted chain that head marks.
    std::span<const std::int32_t> sortedPlaces(std::int32_t head, std::uint32_t tag) const;

    int drop_ = 63; ///< 64 less the bits of a slot number
    /// Per slot: the latest place of its chain, -1 for none, or -2 - k when
    /// its chain is sorted_[k].
    std::vector<std::int32_t> head_ = std::vector<std::int32_t>(2, -1);
    std::vector<std::uint32_t> tags_; ///< per place
    std::vector<std::int32_t> next_;  ///< per place: the place before it in its chain, or -1
    std::vector<Sorted> sorted_;
    /// The sorted chains one after another, each by tag and then place.
    std::vector<std::int32_t> sortedPlace_;
    std::vector<std::uint32_t> sortedTag_;
    std::vector<std::int32_t> others_; ///< sortChain's scratch
};

} // namespace compare
