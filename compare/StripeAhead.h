#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/SideThread.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace compare {

/// A helper thread that reads ahead of a scan which must visit what it
/// finds in order (runs, matches): it takes every other stripe of the
/// stretch and tells where the first and last places of interest in it lie,
/// or that there are none, so that the scan's own thread, reading the
/// stripes between, jumps over what the helper vouched for. Neither thread
/// waits for the other while the stripes hold nothing: the scan's thread
/// waits only for a stripe the helper is on. A stripe the helper has not
/// taken, or could not tell about (a failed read, a cancel), the scan reads
/// itself, and so meets any failure as it would alone.
class StripeAhead {
public:
    /// What the helper found in [start, end): the first and last places of
    /// interest, or kNothing in first. Called on the helper thread; returns
    /// nothing when it cannot tell, or as soon as `stop` is set.
    struct Found {
        std::int64_t first = kNothing;
        std::int64_t last = -1;
    };
    static constexpr std::int64_t kNothing = std::numeric_limits<std::int64_t>::max();
    using Examine = std::function<std::optional<Found>(std::int64_t start, std::int64_t end,
                                                       const std::atomic<bool>& stop)>;

    /// The stretch [from, to), in stripes of span bytes counted from base
    /// (base <= from; the first stripe starts at from). Throws what
    /// allocation throws; runs without a helper when no thread can be had.
    StripeAhead(std::int64_t base, std::int64_t from, std::int64_t to, std::int64_t span, Examine examine);
    /// Stops the helper and waits for it.
    ~StripeAhead();
    StripeAhead(const StripeAhead&) = delete;
    StripeAhead& operator=(const StripeAhead&) = delete;

    /// Whether a helper runs.
    bool helped() const { return helper_ != nullptr; }

    /// The first place at or after p (from <= p < to) that may be of
    /// interest, for all the helper knows: p itself when it knows nothing
    /// there, the stripe's end when the stripe holds nothing from p on.
    std::int64_t clearTo(std::int64_t p);

private:
    static constexpr std::int64_t kFree = -1;   ///< nobody has taken the stripe
    static constexpr std::int64_t kHelper = -2; ///< the helper is reading it
    static constexpr std::int64_t kCaller = -3; ///< the scan's own thread reads it

    /// One stripe: kFree, kHelper, kCaller, kNothing, or its first place of
    /// interest, and then (written before it) its last.
    struct Known {
        std::atomic<std::int64_t> first{kFree};
        std::int64_t last = -1;
    };

    std::int64_t start(std::size_t i) const;
    std::int64_t end(std::size_t i) const;
    void readAhead();

    const std::int64_t base_;
    const std::int64_t from_;
    const std::int64_t to_;
    const std::int64_t span_;
    Examine examine_;
    std::vector<Known> stripes_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<platform::SideThread> helper_; ///< last: it goes first
};

} // namespace compare
