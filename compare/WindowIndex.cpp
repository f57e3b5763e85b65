#include "compare/WindowIndex.h"

// --- Project ---------------------------------------------------------------
#include "compare/RollingHash.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <stdexcept>

namespace compare {

void WindowIndex::build(std::span<const std::uint8_t> s, std::size_t n)
{
    const std::size_t count = n > 0 && s.size() >= n ? s.size() - n + 1 : 0;
    if (count > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("WindowIndex: too many windows");
    // One or two slots a window: most lookups of a window that is not there
    // see an empty slot, and the table stays small.
    int bits = 1;
    while ((std::size_t{1} << bits) < count)
        ++bits;
    drop_ = 64 - bits;
    head_.assign(std::size_t{1} << bits, -1);
    tags_.resize(count);
    next_.resize(count);
    sorted_.clear();
    sortedPlace_.clear();
    sortedTag_.clear();
    if (count == 0)
        return;
    RollingHash h(s, n);
    for (std::size_t j = 0;; h.roll(j++)) {
        const std::size_t slot = slotOf(h.value());
        tags_[j] = tagOf(h.value());
        next_[j] = head_[slot];
        head_[slot] = static_cast<std::int32_t>(j);
        if (j + 1 == count)
            break;
    }
}

std::int32_t WindowIndex::sortChain(std::size_t s)
{
    // Every place is in one chain: room for all, reserved once, is enough.
    sortedPlace_.reserve(next_.size());
    Sorted k;
    k.start = sortedPlace_.size();
    for (std::int32_t r = head_[s]; r >= 0; r = next_[static_cast<std::size_t>(r)])
        sortedPlace_.push_back(r);
    k.end = sortedPlace_.size();
    // The chain runs down: reversed, its places rise.
    const auto first = sortedPlace_.begin() + static_cast<std::ptrdiff_t>(k.start);
    const auto last = sortedPlace_.end();
    std::reverse(first, last);
    const auto tagAt = [this](std::int32_t r) { return tags_[static_cast<std::size_t>(r)]; };
    // A long chain is mostly one run's windows, with the few others that
    // share its slot: the commonest tag (the one that holds a majority, if
    // any does) is taken out first, in one pass, and the rest sorted.
    int votes = 0;
    for (auto it = first; it != last; ++it) {
        if (votes == 0)
            k.tag = tagAt(*it);
        votes += tagAt(*it) == k.tag ? 1 : -1;
    }
    others_.clear();
    auto rest = first;
    for (auto it = first; it != last; ++it) {
        if (tagAt(*it) == k.tag)
            *rest++ = *it;
        else
            others_.push_back(*it);
    }
    std::copy(others_.begin(), others_.end(), rest);
    std::stable_sort(rest, last, [&](std::int32_t x, std::int32_t y) { return tagAt(x) < tagAt(y); });
    k.rest = static_cast<std::size_t>(rest - sortedPlace_.begin());
    k.tagStart = sortedTag_.size();
    for (auto it = rest; it != last; ++it)
        sortedTag_.push_back(tagAt(*it));
    sorted_.push_back(k);
    head_[s] = -2 - static_cast<std::int32_t>(sorted_.size() - 1);
    return head_[s];
}

std::span<const std::int32_t> WindowIndex::sortedPlaces(std::int32_t head, std::uint32_t tag) const
{
    const Sorted& k = sorted_[static_cast<std::size_t>(-2 - head)];
    if (tag == k.tag)
        return {sortedPlace_.data() + k.start, k.rest - k.start};
    const auto first = sortedTag_.begin() + static_cast<std::ptrdiff_t>(k.tagStart);
    const auto [lo, hi] = std::equal_range(first, first + static_cast<std::ptrdiff_t>(k.end - k.rest), tag);
    return {sortedPlace_.data() + k.rest + (lo - first), static_cast<std::size_t>(hi - lo)};
}

} // namespace compare
