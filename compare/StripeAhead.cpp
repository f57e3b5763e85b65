#include "compare/StripeAhead.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <system_error>
#include <utility>

namespace compare {

namespace {

/// Stripes of `size` bytes that n bytes make, the last perhaps shorter.
std::int64_t stripesIn(std::int64_t n, std::int64_t size)
{
    return n / size + (n % size != 0);
}

} // namespace

StripeAhead::StripeAhead(std::int64_t base, std::int64_t from, std::int64_t to, std::int64_t span, Examine examine)
    : base_(base), from_(from), to_(to), span_(std::max<std::int64_t>(span, 1)), examine_(std::move(examine)),
      stripes_(static_cast<std::size_t>(std::max<std::int64_t>(stripesIn(to - base, span_), 0)))
{
    try {
        helper_ = std::make_unique<platform::SideThread>([this] { readAhead(); });
    } catch (const std::system_error&) {
        // No thread to be had: every stripe stays the scan's own.
    }
}

StripeAhead::~StripeAhead()
{
    stop_.store(true);
    helper_.reset(); // joins
}

std::int64_t StripeAhead::start(std::size_t i) const
{
    return std::max(from_, base_ + static_cast<std::int64_t>(i) * span_);
}

std::int64_t StripeAhead::end(std::size_t i) const
{
    return i + 1 == stripes_.size() ? to_ : base_ + static_cast<std::int64_t>(i + 1) * span_;
}

std::int64_t StripeAhead::clearTo(std::int64_t p)
{
    const auto i = static_cast<std::size_t>((p - base_) / span_);
    Known& k = stripes_[i];
    std::int64_t first = k.first.load(std::memory_order_acquire);
    if (first == kFree && k.first.compare_exchange_strong(first, kCaller))
        return p;
    while (first == kHelper) {
        k.first.wait(kHelper, std::memory_order_acquire);
        first = k.first.load(std::memory_order_acquire);
    }
    if (first == kFree || first == kCaller)
        return p;
    if (first == kNothing || p > k.last)
        return end(i);
    return std::max(p, first);
}

void StripeAhead::readAhead()
{
    // The odd stripes: the scan's thread starts on the first at once.
    for (std::size_t i = 1; i < stripes_.size() && !stop_.load(std::memory_order_relaxed); i += 2) {
        Known& k = stripes_[i];
        std::int64_t free = kFree;
        if (!k.first.compare_exchange_strong(free, kHelper))
            continue; // the scan's thread is there already
        std::optional<Found> found;
        try {
            found = examine_(start(i), end(i), stop_);
        } catch (...) {
            // A read that fails is the scan's to meet.
        }
        if (found)
            k.last = found->last;
        k.first.store(found ? found->first : kCaller, std::memory_order_release);
        k.first.notify_all();
        if (!found)
            return;
    }
}

} // namespace compare
