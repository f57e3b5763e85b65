#include "compare/Resync.h"

#include "compare/ResyncScratch.h"
#include "compare/WindowIndex.h"
#include "platform/Errors.h"
#include "platform/ReadAt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace compare {

namespace {

/// A polynomial hash of a window of n bytes that rolls along a stretch.
class RollingHash {
public:
    /// The hash of s[0, n); n <= s.size().
    RollingHash(std::span<const std::uint8_t> s, std::size_t n) : s_(s), n_(n)
    {
        for (std::size_t i = 1; i < n; ++i)
            top_ *= kBase;
        for (std::size_t i = 0; i < n; ++i)
            h_ = h_ * kBase + s[i];
    }
    std::uint64_t value() const { return h_; }
    /// From the window at i to the one at i + 1 (i + n < s.size()).
    void roll(std::size_t i) { h_ = (h_ - s_[i] * top_) * kBase + s_[i + n_]; }

private:
    static constexpr std::uint64_t kBase = 0x100000001B3ull;
    std::span<const std::uint8_t> s_;
    std::size_t n_;
    std::uint64_t top_ = 1; ///< kBase^(n-1), to take the leaving byte out
    std::uint64_t h_ = 0;
};

/// The hashes of every window of n bytes in s (s.size() - n + 1 of them)
/// into out.
void windowHashes(std::span<const std::uint8_t> s, std::size_t n, std::vector<std::uint64_t>& out)
{
    out.clear();
    if (s.size() < n || n == 0)
        return;
    out.reserve(s.size() - n + 1);
    RollingHash h(s, n);
    out.push_back(h.value());
    for (std::size_t i = 0; i + n < s.size(); ++i) {
        h.roll(i);
        out.push_back(h.value());
    }
}

} // namespace

std::optional<Resync> findResync(std::span<const std::uint8_t> a, std::int64_t p, std::span<const std::uint8_t> b,
                                 std::int64_t bStart, std::int64_t shift, const ResyncLimits& limits)
{
    ResyncScratch scratch;
    return findResync(a, p, b, bStart, shift, limits, scratch);
}

std::optional<Resync> findResync(std::span<const std::uint8_t> a, std::int64_t p, std::span<const std::uint8_t> b,
                                 std::int64_t bStart, std::int64_t shift, const ResyncLimits& limits,
                                 ResyncScratch& scratch)
{
    const auto n = static_cast<std::size_t>(limits.agree);
    windowHashes(b, n, scratch.hashes);
    if (a.size() < n || scratch.hashes.empty())
        return std::nullopt;
    WindowIndex& index = scratch.index;
    index.build(scratch.hashes);

    std::optional<Resync> best;
    std::int64_t bestCost = 0;
    std::int64_t bestChange = 0;
    // Takes file 2's window at j for file 1's window at skip when it skips
    // less than the best so far; true when no place further from d = 0 on
    // the same side can do better (the cost and the change grow with |d|).
    const auto consider = [&](std::int64_t skip, std::int32_t j, std::int64_t d) {
        const std::int64_t change = d < 0 ? -d : d;
        // The bytes passed over in the file that moves on further: an
        // insertion of k and a deletion of k both cost k, a change of c
        // costs c, so the files are treated alike whichever is first.
        const std::int64_t cost = d > 0 ? skip + d : std::max(skip, change);
        // At one place, file 2's later match wins a tie: d = +k before -k.
        if (best) {
            const bool tie = cost == bestCost && change == bestChange && best->at == p + skip && d > best->shift - shift;
            if ((cost > bestCost || (cost == bestCost && change >= bestChange)) && !tie)
                return true;
        }
        const auto i = static_cast<std::size_t>(skip);
        const auto k = static_cast<std::size_t>(j);
        if (std::memcmp(a.data() + i, b.data() + k, n) != 0)
            return false; // a hash collision
        best = Resync{shift + d, p + skip};
        bestCost = cost;
        bestChange = change;
        return true;
    };
    RollingHash ha(a, n); // file 1's window at i
    for (std::size_t i = 0; i + n <= a.size(); ++i) {
        const auto skip = static_cast<std::int64_t>(i);
        if (best && skip > bestCost)
            break; // every later place costs more
        if (i > 0)
            ha.roll(i - 1);
        const std::int64_t want = p + skip + shift - bStart; // b's place for d = 0
        // Only the nearest places either side of want can be the best.
        index.forEach(ha.value(), [&](std::span<const std::int32_t> places) {
            const auto split = std::lower_bound(places.begin(), places.end(), want);
            for (auto it = split; it != places.end(); ++it) {
                const std::int64_t d = *it - want;
                if (d > limits.maxChange || consider(skip, *it, d))
                    break;
            }
            for (auto it = split; it != places.begin();) {
                const std::int64_t d = *--it - want;
                if (-d > limits.maxChange || (limits.forward && skip + d < 0) || consider(skip, *it, d))
                    break;
            }
        });
    }
    return best;
}

std::optional<Resync> resyncFiles(int fd1, std::int64_t len1, int fd2, std::int64_t len2, std::int64_t p,
                                  std::int64_t shift, const ResyncLimits& limits, const std::string& name1,
                                  const std::string& name2)
{
    ResyncScratch scratch;
    return resyncFiles(fd1, len1, fd2, len2, p, shift, limits, name1, name2, scratch);
}

std::optional<Resync> resyncFiles(int fd1, std::int64_t len1, int fd2, std::int64_t len2, std::int64_t p,
                                  std::int64_t shift, const ResyncLimits& limits, const std::string& name1,
                                  const std::string& name2, ResyncScratch& scratch)
{
    // The agreement may start up to maxChange + a little past p; file 2 is
    // read maxChange either side of where p faces it, plus as far again.
    const std::int64_t span = limits.maxChange + limits.agree;
    const auto read = [](int fd, std::int64_t len, std::int64_t from, std::int64_t to, const std::string& name,
                         std::vector<std::uint8_t>& buf) {
        from = std::clamp<std::int64_t>(from, 0, len);
        to = std::clamp<std::int64_t>(to, from, len);
        buf.resize(static_cast<std::size_t>(to - from));
        const std::int64_t got = platform::readAt(fd, from, buf.data(), to - from);
        if (got < 0)
            throw platform::IoError(name + " read error: " + std::strerror(errno));
        buf.resize(static_cast<std::size_t>(got));
        return from;
    };
    read(fd1, len1, p, p + span + limits.maxChange, name1, scratch.a);
    const std::int64_t bFrom =
        read(fd2, len2, p + shift - limits.maxChange, p + shift + 2 * span + limits.maxChange, name2, scratch.b);
    return findResync(scratch.a, p, scratch.b, bFrom, shift, limits, scratch);
}

} // namespace compare
