#include "compare/Resync.h"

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

/// Polynomial hashes of every window of n bytes in s (s.size() - n + 1 of them).
std::vector<std::uint64_t> windowHashes(std::span<const std::uint8_t> s, std::size_t n)
{
    std::vector<std::uint64_t> out;
    if (s.size() < n || n == 0)
        return out;
    constexpr std::uint64_t kBase = 0x100000001B3ull;
    std::uint64_t top = 1; // kBase^(n-1), to take the leaving byte out
    for (std::size_t i = 1; i < n; ++i)
        top *= kBase;
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < n; ++i)
        h = h * kBase + s[i];
    out.reserve(s.size() - n + 1);
    out.push_back(h);
    for (std::size_t i = n; i < s.size(); ++i) {
        h = (h - s[i - n] * top) * kBase + s[i];
        out.push_back(h);
    }
    return out;
}

} // namespace

std::optional<Resync> findResync(std::span<const std::uint8_t> a, std::int64_t p, std::span<const std::uint8_t> b,
                                 std::int64_t bStart, std::int64_t shift, const ResyncLimits& limits)
{
    const auto n = static_cast<std::size_t>(limits.agree);
    const std::vector<std::uint64_t> ha = windowHashes(a, n);
    const std::vector<std::uint64_t> hb = windowHashes(b, n);
    if (ha.empty() || hb.empty())
        return std::nullopt;
    // b's windows chained by hash: one pass to build, about one probe per
    // lookup on varied data.
    std::size_t buckets = 1;
    while (buckets < hb.size() * 2)
        buckets <<= 1;
    const std::size_t mask = buckets - 1;
    std::vector<std::int32_t> head(buckets, -1);
    std::vector<std::int32_t> next(hb.size());
    for (std::size_t j = 0; j < hb.size(); ++j) {
        const std::size_t k = static_cast<std::size_t>(hb[j] ^ (hb[j] >> 29)) & mask;
        next[j] = head[k];
        head[k] = static_cast<std::int32_t>(j);
    }

    std::optional<Resync> best;
    std::int64_t bestCost = 0;
    std::int64_t bestChange = 0;
    for (std::size_t i = 0; i < ha.size(); ++i) {
        const auto skip = static_cast<std::int64_t>(i);
        if (best && skip > bestCost)
            break; // every later place costs more
        const std::int64_t q = p + skip;
        const std::int64_t want = q + shift - bStart; // b's place for d = 0
        const std::size_t k = static_cast<std::size_t>(ha[i] ^ (ha[i] >> 29)) & mask;
        for (std::int32_t j = head[k]; j >= 0; j = next[static_cast<std::size_t>(j)]) {
            if (hb[static_cast<std::size_t>(j)] != ha[i])
                continue;
            const std::int64_t d = j - want;
            const std::int64_t change = d < 0 ? -d : d;
            if (change > limits.maxChange || (limits.forward && skip + d < 0))
                continue;
            // The bytes passed over in the file that moves on further: an
            // insertion of k and a deletion of k both cost k, a change of c
            // costs c, so the files are treated alike whichever is first.
            const std::int64_t cost = d > 0 ? skip + d : std::max(skip, change);
            if (best && (cost > bestCost || (cost == bestCost && change >= bestChange)))
                continue;
            if (std::memcmp(a.data() + i, b.data() + j, n) != 0)
                continue; // a hash collision
            best = Resync{shift + d, q};
            bestCost = cost;
            bestChange = change;
        }
    }
    return best;
}

std::optional<Resync> resyncFiles(int fd1, std::int64_t len1, int fd2, std::int64_t len2, std::int64_t p,
                                  std::int64_t shift, const ResyncLimits& limits, const std::string& name1,
                                  const std::string& name2)
{
    // The agreement may start up to maxChange + a little past p; file 2 is
    // read maxChange either side of where p faces it, plus as far again.
    const std::int64_t span = limits.maxChange + limits.agree;
    const auto read = [](int fd, std::int64_t len, std::int64_t from, std::int64_t to, const std::string& name) {
        from = std::clamp<std::int64_t>(from, 0, len);
        to = std::clamp<std::int64_t>(to, from, len);
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(to - from));
        const std::int64_t got = platform::readAt(fd, from, buf.data(), to - from);
        if (got < 0)
            throw platform::IoError(name + " read error: " + std::strerror(errno));
        buf.resize(static_cast<std::size_t>(got));
        return std::make_pair(from, std::move(buf));
    };
    const auto [aFrom, a] = read(fd1, len1, p, p + span + limits.maxChange, name1);
    const auto [bFrom, b] = read(fd2, len2, p + shift - limits.maxChange, p + shift + 2 * span + limits.maxChange, name2);
    (void)aFrom;
    return findResync(a, p, b, bFrom, shift, limits);
}

} // namespace compare
