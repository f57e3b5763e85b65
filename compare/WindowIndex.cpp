#include "compare/WindowIndex.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <stdexcept>

namespace compare {

void WindowIndex::build(std::span<const std::uint64_t> hashes)
{
    const std::size_t n = hashes.size();
    if (n > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("WindowIndex: too many windows");
    hashes_ = hashes;
    // About two slots a window, so that most lookups of a hash that is not
    // there see an empty slot.
    int bits = 1;
    while ((std::size_t{1} << bits) < 2 * n)
        ++bits;
    drop_ = 64 - bits;
    head_.assign(std::size_t{1} << bits, -1);
    next_.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t s = slotOf(hashes[j]);
        next_[j] = head_[s];
        head_[s] = static_cast<std::int32_t>(j);
    }
    sorted_.clear();
    sortedHash_.clear();
    sortedPlace_.clear();
}

std::int32_t WindowIndex::sortChain(std::size_t s)
{
    // Every place is in one chain: room for all, reserved once, is enough.
    sortedPlace_.reserve(next_.size());
    sortedHash_.reserve(next_.size());
    Sorted k;
    k.start = sortedPlace_.size();
    for (std::int32_t r = head_[s]; r >= 0; r = next_[static_cast<std::size_t>(r)])
        sortedPlace_.push_back(r);
    k.end = sortedPlace_.size();
    // The chain runs down: reversed, its places rise; grouped by hash they
    // still rise within each (a chain of one hash is sorted already).
    const auto first = sortedPlace_.begin() + static_cast<std::ptrdiff_t>(k.start);
    std::reverse(first, sortedPlace_.end());
    const auto byHash = [this](std::int32_t x, std::int32_t y) {
        return hashes_[static_cast<std::size_t>(x)] < hashes_[static_cast<std::size_t>(y)];
    };
    if (!std::is_sorted(first, sortedPlace_.end(), byHash))
        std::stable_sort(first, sortedPlace_.end(), byHash);
    for (auto it = first; it != sortedPlace_.end(); ++it)
        sortedHash_.push_back(hashes_[static_cast<std::size_t>(*it)]);
    k.oneHash = sortedHash_[k.start] == sortedHash_[k.end - 1];
    sorted_.push_back(k);
    head_[s] = -2 - static_cast<std::int32_t>(sorted_.size() - 1);
    return head_[s];
}

std::span<const std::int32_t> WindowIndex::sortedPlaces(std::int32_t head, std::uint64_t h) const
{
    const Sorted& k = sorted_[static_cast<std::size_t>(-2 - head)];
    std::size_t lo = k.start, hi = k.end;
    if (!k.oneHash) {
        const auto first = sortedHash_.begin();
        const auto [from, to] = std::equal_range(first + static_cast<std::ptrdiff_t>(lo), first + static_cast<std::ptrdiff_t>(hi), h);
        lo = static_cast<std::size_t>(from - first);
        hi = static_cast<std::size_t>(to - first);
    } else if (sortedHash_[lo] != h) {
        return {};
    }
    return {sortedPlace_.data() + lo, hi - lo};
}

} // namespace compare
