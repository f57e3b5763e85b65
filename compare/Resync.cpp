#include "compare/Resync.h"

// --- Project ---------------------------------------------------------------
#include "compare/ResyncScratch.h"
#include "compare/RollingHash.h"
#include "compare/WindowIndex.h"
#include "platform/Errors.h"
#include "platform/ByteSource.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace compare {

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
    if (n == 0 || a.size() < n || b.size() < n)
        return std::nullopt;
    WindowIndex& index = scratch.index;
    index.build(b, n);

    // With a shift to reach, the change of shift left after a place counts
    // too: what is not inserted or deleted here must be later.
    const bool pulled = limits.towards.has_value();
    const std::int64_t left = pulled ? *limits.towards - shift : 0;
    std::optional<Resync> best;
    std::int64_t bestCost = 0;
    std::int64_t bestAim = 0;
    std::int64_t bestChange = 0;
    // Takes file 2's window at j for file 1's window at skip when it skips
    // less than the best so far; true when no place further from d = 0 on
    // the same side can do better (the cost and the change grow with |d|).
    const auto consider = [&](std::int64_t skip, std::int64_t j, std::int64_t d) {
        const std::int64_t change = d < 0 ? -d : d;
        // The files are treated alike whichever is first (resyncCost).
        const std::int64_t aim = pulled ? std::abs(left - d) : change;
        const std::int64_t cost = resyncCost(skip, d) + (pulled ? aim : 0);
        // At one place, file 2's later match wins a tie: d = +k before -k.
        if (best) {
            const bool tie = cost == bestCost && aim == bestAim && change == bestChange && best->at == p + skip &&
                             d > best->shift - shift;
            const bool worse = cost > bestCost || (cost == bestCost && (aim > bestAim || (aim == bestAim && change >= bestChange)));
            if (worse && !tie)
                return true;
        }
        const auto i = static_cast<std::size_t>(skip);
        const auto k = static_cast<std::size_t>(j);
        if (std::memcmp(a.data() + i, b.data() + k, n) != 0)
            return false; // a hash collision, or the probe of towards found other bytes
        best = Resync{shift + d, p + skip};
        bestCost = cost;
        bestAim = aim;
        bestChange = change;
        return true;
    };
    // No place at this skip or later costs less than this.
    const auto leastFrom = [&](std::int64_t skip) {
        if (left > 0)
            return skip + left;
        return std::max(skip, -left);
    };
    // The first of places at or after want. Inside a run of one window
    // file 1's next window asks the same places for want + 1: the answer is
    // then found next to the last one instead of by binary search.
    std::span<const std::int32_t> lastPlaces;
    std::size_t lastSplit = 0;
    const auto nearest = [&](std::span<const std::int32_t> places, std::int64_t want) {
        const std::size_t size = places.size();
        const bool again = places.data() == lastPlaces.data() && size == lastPlaces.size();
        std::size_t k = again ? lastSplit : 0;
        for (int steps = 0; again && steps < 4 && k < size && places[k] < want; ++steps)
            ++k;
        if (!again || (k > 0 && places[k - 1] >= want) || (k < size && places[k] < want))
            k = static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), want) - places.begin());
        lastPlaces = places;
        lastSplit = k;
        return places.begin() + static_cast<std::ptrdiff_t>(k);
    };
    RollingHash ha(a, n); // file 1's window at i
    for (std::size_t i = 0; i + n <= a.size(); ++i) {
        const auto skip = static_cast<std::int64_t>(i);
        if (best && leastFrom(skip) > bestCost)
            break; // every later place costs more
        if (i > 0)
            ha.roll(i - 1);
        const std::int64_t want = p + skip + shift - bStart; // b's place for d = 0
        // Only the nearest places either side of want can be the best.
        index.forEach(ha.value(), [&](std::span<const std::int32_t> places) {
            const auto split = nearest(places, want);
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
        // The nearest places may stop short of the shift to reach; in zero
        // padding every place agrees, so the one that reaches it is tried.
        if (left != 0 && std::abs(left) <= limits.maxChange && !(limits.forward && skip + left < 0)) {
            const std::int64_t j = want + left;
            if (j >= 0 && j + static_cast<std::int64_t>(n) <= static_cast<std::int64_t>(b.size()))
                consider(skip, j, left);
        }
    }
    return best;
}

std::optional<Resync> resyncFiles(const platform::ByteSource& fd1, std::int64_t len1, const platform::ByteSource& fd2,
                                  std::int64_t len2, std::int64_t p, std::int64_t shift, const ResyncLimits& limits,
                                  const std::string& path1,
                                  const std::string& path2)
{
    ResyncScratch scratch;
    return resyncFiles(fd1, len1, fd2, len2, p, shift, limits, path1, path2, scratch);
}

std::optional<Resync> resyncFiles(const platform::ByteSource& fd1, std::int64_t len1, const platform::ByteSource& fd2,
                                  std::int64_t len2, std::int64_t p, std::int64_t shift, const ResyncLimits& limits,
                                  const std::string& path1,
                                  const std::string& path2, ResyncScratch& scratch)
{
    // The agreement may start up to maxChange + a little past p; file 2 is
    // read maxChange either side of where p faces it, plus as far again.
    const std::int64_t span = limits.maxChange + limits.agree;
    const auto read = [](const platform::ByteSource& fd, std::int64_t len, std::int64_t from, std::int64_t to, const std::string& path,
                         int fileNumber, std::vector<std::uint8_t>& buf) {
        from = std::clamp<std::int64_t>(from, 0, len);
        to = std::clamp<std::int64_t>(to, from, len);
        buf.resize(static_cast<std::size_t>(to - from));
        const std::int64_t got = platform::readAt(fd, from, buf.data(), to - from);
        if (got < 0)
            throw platform::IoError::cannotRead(path, fileNumber, errno);
        buf.resize(static_cast<std::size_t>(got));
        return from;
    };
    read(fd1, len1, p, p + span + limits.maxChange, path1, 1, scratch.a);
    const std::int64_t bFrom =
        read(fd2, len2, p + shift - limits.maxChange, p + shift + 2 * span + limits.maxChange, path2, 2, scratch.b);
    return findResync(scratch.a, p, scratch.b, bFrom, shift, limits, scratch);
}

} // namespace compare
