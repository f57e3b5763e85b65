#include "compare/DiffScan.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "compare/StripeAhead.h"
#include "platform/Errors.h"
#include "platform/ReadAt.h"
#include "platform/SideThread.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <limits>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace compare {

namespace {

// Byte-level helpers over two equal-length buffers. They work a 64-bit word
// at a time: a search ends at most once per block, but a count looks at
// every byte of a differing block, so that loop must be cheap.

constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr bool kLittle = std::endian::native == std::endian::little;

std::uint64_t load64(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/// The high bit of each byte of x that is not zero; exact (no carries
/// between bytes), so the lowest and the highest set bit can both be used.
std::uint64_t nonZeroBytes(std::uint64_t x)
{
    return (((x & kLow7) + kLow7) | x) & kHigh;
}

/// Index in a word of the lowest-addressed / highest-addressed byte whose
/// high bit is set in mask (mask not zero).
std::size_t lowByte(std::uint64_t mask)
{
    return static_cast<std::size_t>(kLittle ? std::countr_zero(mask) : std::countl_zero(mask)) / 8;
}
std::size_t highByte(std::uint64_t mask)
{
    return 7 - static_cast<std::size_t>(kLittle ? std::countl_zero(mask) : std::countr_zero(mask)) / 8;
}

#if defined(__x86_64__)
/// Bit k set where a[k] == b[k], for 64 bytes: one mask, so the first
/// differing (or equal) byte among them costs one count of trailing zeros.
std::uint64_t equalMask64(const unsigned char* a, const unsigned char* b)
{
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
        m |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)))} << (16 * k);
    }
    return m;
}
#endif

/// First index where the bytes differ (want = true) or are equal (false);
/// n when there is none. Where differences are dense, runs start and end a
/// few dozen bytes apart: 64 bytes a step keeps the steps (and the
/// mispredicted exits) few.
std::size_t firstIn(const unsigned char* a, const unsigned char* b, std::size_t n, bool want)
{
    std::size_t i = 0;
#if defined(__x86_64__)
    for (; i + 64 <= n; i += 64) {
        const std::uint64_t equal = equalMask64(a + i, b + i);
        if (const std::uint64_t m = want ? ~equal : equal)
            return i + static_cast<std::size_t>(std::countr_zero(m));
    }
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m = nonZeroBytes(load64(a + i) ^ load64(b + i));
        if (!want)
            m ^= kHigh;
        if (m)
            return i + lowByte(m);
    }
    for (; i < n; ++i)
        if ((a[i] != b[i]) == want)
            return i;
    return n;
}

/// Last index where the bytes differ (want = true) or are equal (false); -1
/// when there is none.
std::int64_t lastIn(const unsigned char* a, const unsigned char* b, std::size_t n, bool want)
{
    std::size_t i = n;
    for (; i % 8 != 0; --i)
        if ((a[i - 1] != b[i - 1]) == want)
            return static_cast<std::int64_t>(i - 1);
    for (; i >= 8; i -= 8) {
        std::uint64_t m = nonZeroBytes(load64(a + i - 8) ^ load64(b + i - 8));
        if (!want)
            m ^= kHigh;
        if (m)
            return static_cast<std::int64_t>(i - 8 + highByte(m));
    }
    return -1;
}

/// Sixteen bytes as one vector; g++ lowers the operations to SSE2 on x86-64
/// (NEON on ARM, plain words elsewhere).
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

/// Number of positions where the bytes differ. Each lane counts its own
/// differences in a byte, so the lanes are summed every 255 vectors.
std::int64_t countIn(const unsigned char* a, const unsigned char* b, std::size_t n)
{
    std::int64_t total = 0;
    std::size_t i = 0;
    const std::size_t whole = n - n % 16;
    while (i < whole) {
        Bytes16 lanes = {};
        const std::size_t stop = std::min(whole, i + 255 * 16);
        for (; i < stop; i += 16) {
            Bytes16 x, y;
            std::memcpy(&x, a + i, 16);
            std::memcpy(&y, b + i, 16);
            lanes -= reinterpret_cast<Bytes16>(x != y); // a difference is -1 in its lane
        }
        for (int k = 0; k < 16; ++k)
            total += lanes[k];
    }
    for (; i < n; ++i)
        total += a[i] != b[i];
    return total;
}

#if defined(__x86_64__)
/// The bytes that differ among 64, one bit each (bit k for byte k).
struct DifferSse2 {
    std::uint64_t operator()(const unsigned char* a, const unsigned char* b) const { return ~equalMask64(a, b); }
};
struct DifferAvx2 {
    [[gnu::target("avx2")]] std::uint64_t operator()(const unsigned char* a, const unsigned char* b) const
    {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32));
        const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a0, b0)));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a1, b1)));
        return ~(std::uint64_t{high} << 32 | low);
    }
};

/// Walks [p, end) of two buffers that hold the offsets from base on, 64
/// bytes at a time with one mask of the bytes that differ: each run's start
/// and end then cost a count of trailing zeros. emit(end) reports the run
/// from start to end and says whether to go on; skip(q) jumps over a longer
/// stretch of equal bytes to the next difference. start is the start of the
/// run under way (-1: none), kept across calls. Returns where it stopped:
/// fewer than 64 bytes before end, or where emit asked to stop.
template <class Differ, class Skip, class Emit>
[[gnu::always_inline]] inline std::int64_t walkWindows(const unsigned char* a, const unsigned char* b, std::int64_t base,
                                                       std::int64_t p, std::int64_t end, std::int64_t& start,
                                                       const Skip& skip, const Emit& emit)
{
    const Differ differOf;
    int equalWindows = 0;
    while (end - p >= 64) {
        const std::uint64_t differ = differOf(a + (p - base), b + (p - base));
        if (start < 0 && differ == 0) {
            // A longer stretch of equal bytes: over it at memcmp's speed.
            if (++equalWindows >= 4)
                p = skip(p);
            else
                p += 64;
            continue;
        }
        equalWindows = 0;
        // The bits where differing and equal bytes meet: starts and ends of
        // runs by turns, the first an end when a run is under way.
        for (std::uint64_t edges = differ ^ (differ << 1 | (start >= 0 ? 1 : 0)); edges != 0; edges &= edges - 1) {
            const int bit = std::countr_zero(edges);
            if (start < 0)
                start = p + bit;
            else if (!emit(p + bit))
                return p + bit;
        }
        p += 64;
    }
    return p;
}

/// walkWindows with AVX2's 32-byte compares, where the processor has them
/// (flatten puts the whole walk into this one function of that target).
template <class Skip, class Emit>
[[gnu::target("avx2"), gnu::flatten]] std::int64_t walkWindowsAvx2(const unsigned char* a, const unsigned char* b,
                                                                   std::int64_t base, std::int64_t p, std::int64_t end,
                                                                   std::int64_t& start, const Skip& skip, const Emit& emit)
{
    return walkWindows<DifferAvx2>(a, b, base, p, end, start, skip, emit);
}

template <class Skip, class Emit>
[[gnu::flatten]] std::int64_t walkWindowsSse2(const unsigned char* a, const unsigned char* b, std::int64_t base,
                                              std::int64_t p, std::int64_t end, std::int64_t& start, const Skip& skip,
                                              const Emit& emit)
{
    return walkWindows<DifferSse2>(a, b, base, p, end, start, skip, emit);
}
#endif

/// Bytes a forward search looks at byte by byte before it leaves the rest
/// of the block to memcmp.
constexpr std::size_t kNear = 256;

/// The largest stripe and the most threads an operation uses.
constexpr std::int64_t kMaxStripe = std::int64_t{1} << 62;
constexpr int kMaxThreads = 64;

/// Thrown inside an operation when the cancel flag is seen; never leaves it.
struct CancelledScan {};

} // namespace

struct DiffScan::Impl {
    platform::ByteSource fd[2];
    std::int64_t fileLen[2];
    std::int64_t origin[2] = {0, 0}; ///< the file offsets that the scan's offset 0 stands for
    std::int64_t len[2];             ///< bytes of each file from its origin on
    std::int64_t common; ///< bytes both files hold
    std::int64_t total;  ///< the longer length; [common, total) is all difference
    std::int64_t block;
    BlockReader reader;
    const std::atomic<bool>* cancel = nullptr;
    Progress progress;
    std::int64_t done = 0; ///< bytes of each file examined by the operation
    std::int64_t visited = 0; ///< forEachRun: runs starting before this (scan offset) were visited
    std::int64_t opTotal = 0;
    int threads = 1;
    std::int64_t stripe = kDefaultStripe; ///< whole blocks
    int used = 1;                         ///< threads the last operation read with
    /// While a run's first bytes are gathered: where they go and the stretch
    /// [from, to) of the common part still wanted.
    RunHead* head = nullptr;
    std::int64_t headFrom = 0;
    std::int64_t headTo = 0;

    Impl(platform::ByteSource fd1, std::int64_t len1, platform::ByteSource fd2, std::int64_t len2,
         std::size_t blockSize)
        : fd{std::move(fd1), std::move(fd2)}, fileLen{len1, len2}, len{len1, len2}, common(std::min(len1, len2)),
          total(std::max(len1, len2)), block(static_cast<std::int64_t>(std::max<std::size_t>(blockSize, 1))),
          reader(makeReader({}, {}))
    {
    }

    /// A block's size: no larger than the part both files hold.
    std::size_t capacity() const
    {
        return static_cast<std::size_t>(std::min<std::int64_t>(block, std::max<std::int64_t>(common, 1)));
    }

    BlockReader makeReader(std::string first, std::string second) const
    {
        return BlockReader({fd[0], len[0], std::move(first), origin[0]}, {fd[1], len[1], std::move(second), origin[1]},
                           capacity(), true);
    }

    void shiftBy(std::int64_t shift)
    {
        origin[0] = shift < 0 ? std::min(-shift, fileLen[0]) : 0;
        origin[1] = shift > 0 ? std::min(shift, fileLen[1]) : 0;
        for (int f = 0; f < 2; ++f)
            len[f] = fileLen[f] - origin[f];
        common = std::min(len[0], len[1]);
        total = std::max(len[0], len[1]);
        if (capacity() != reader.capacity()) {
            reader = makeReader(reader.path(0), reader.path(1));
            return;
        }
        // The same buffers: a shift changed often (alignment) costs no new memory.
        for (int f = 0; f < 2; ++f)
            reader.reframe(f, origin[f], len[f]);
    }

    /// File 1's offset p in the scan's offsets and back.
    std::int64_t in(std::int64_t p) const
    {
        return p < std::numeric_limits<std::int64_t>::min() + origin[0] ? std::numeric_limits<std::int64_t>::min()
                                                                         : p - origin[0];
    }
    std::int64_t out(std::int64_t q) const { return q + origin[0]; }

    /// An aligned block of the common part, ready to compare: the buffers
    /// hold [start, end) of both files, unless it is a hole in both (then
    /// all of it is equal and nothing was read).
    struct Block {
        std::int64_t start = -1;
        std::int64_t end = -1;
        bool hole = false;
    };
    Block held; ///< what the buffers hold; each operation starts afresh

    const unsigned char* a(const Block& k, std::int64_t p) const { return reader.held().data[0] + (p - k.start); }
    const unsigned char* b(const Block& k, std::int64_t p) const { return reader.held().data[1] + (p - k.start); }

    std::int64_t alignDown(std::int64_t p) const { return p / block * block; }

    /// Starts an operation that may touch the blocks of [from, to) (both
    /// clipped to the common part): progress counts towards their size.
    void begin(std::int64_t from, std::int64_t to)
    {
        done = 0;
        used = 1;
        head = nullptr; // left set by an operation that ended in an exception
        // The files may have changed since the last operation.
        reader.forget();
        held = Block{};
        from = std::clamp<std::int64_t>(from, 0, common);
        to = std::clamp<std::int64_t>(to, 0, common);
        opTotal = to > from ? chunkEnd(alignDown(to - 1), common) - alignDown(from) : 0;
    }

    /// The block holding p (0 <= p < common). Checks the cancel flag first;
    /// reads each block once per operation, as searches move through blocks
    /// in one direction, and reports progress after each read.
    const Block& blockAt(std::int64_t p)
    {
        if (cancel && cancel->load(std::memory_order_relaxed))
            throw CancelledScan{};
        if (p >= held.start && p < held.end)
            return held;
        held = Block{}; // a failed read leaves nothing held
        Block k;
        k.start = alignDown(p);
        k.end = chunkEnd(k.start, common);
        const BlockReader::Block& got = reader.load(k.start, k.end);
        k.hole = got.hole;
        for (int f = 0; f < 2; ++f)
            if (got.count[f] < k.end - k.start) // the file shrank under us; its old length no longer holds
                throw reader.readError(f, platform::kErrorUnexpectedEnd);
        held = k;
        takeHead(k);
        done = std::min(done + (k.end - k.start), opTotal);
        if (progress)
            progress(done, opTotal);
        return held;
    }

    /// Copies what block k holds of the run's first bytes still wanted.
    void takeHead(const Block& k)
    {
        if (!head || k.hole)
            return;
        const std::int64_t from = std::max(headFrom, k.start);
        const std::int64_t to = std::min(headTo, k.end);
        if (from >= to)
            return;
        const auto n = static_cast<std::size_t>(to - from);
        std::memcpy(head->bytes[0] + (from - headFrom), a(k, from), n);
        std::memcpy(head->bytes[1] + (from - headFrom), b(k, from), n);
    }

    /// The run [start, end) with its first bytes: those in the common part
    /// are taken from the blocks as the run's end is sought, those beyond it
    /// are read from the longer file.
    std::pair<DiffRun, RunHead> runFrom(std::int64_t start)
    {
        RunHead h;
        const std::int64_t want = start + std::min<std::int64_t>(RunHead::kBytes, total - start);
        head = &h;
        headFrom = start;
        headTo = std::min(want, common);
        if (start < common)
            takeHead(held); // the block that showed the run's start
        const std::int64_t end = firstFrom(start, false);
        head = nullptr;
        const std::int64_t stop = std::min(want, end);
        for (int f = 0; f < 2; ++f)
            h.count[f] = static_cast<int>(std::clamp<std::int64_t>(std::min(stop, len[f]) - start, 0, RunHead::kBytes));
        if (stop > common) {
            const int f = len[0] > len[1] ? 0 : 1;
            const std::int64_t from = std::max(start, common);
            const std::int64_t got = platform::readAt(fd[f], origin[f] + from, h.bytes[f] + (from - start), stop - from);
            if (got != stop - from)
                throw reader.readError(f, got < 0 ? errno : platform::kErrorUnexpectedEnd);
        }
        return {DiffRun{start, end - start}, h};
    }

    /// The end of the aligned block holding p (forward chunk bound).
    std::int64_t chunkEnd(std::int64_t p, std::int64_t limit) const
    {
        const std::int64_t room = block - p % block; // never overflows: p < limit <= INT64_MAX
        return limit - p <= room ? limit : p + room;
    }

    /// The first position >= from (>= 0) that differs (want) or is equal
    /// (!want). None found: total for differing, and for equal too, since a
    /// run that reaches the common end goes on to the longer file's end.
    std::int64_t firstFrom(std::int64_t from, bool want)
    {
        for (std::int64_t p = from; p < common;) {
            const Block& k = blockAt(p);
            const std::int64_t end = k.end;
            if (k.hole) { // all equal
                if (!want)
                    return p;
                p = end;
                continue;
            }
            const auto n = static_cast<std::size_t>(end - p);
            // Dense differences end the search within a few bytes: look
            // there first. Past them, equal blocks are the usual case, and
            // memcmp rules them out fastest.
            const std::size_t near = std::min(n, kNear);
            if (const std::size_t i = firstIn(a(k, p), b(k, p), near, want); i < near)
                return p + static_cast<std::int64_t>(i);
            if (near < n && !(want && std::memcmp(a(k, p) + near, b(k, p) + near, n - near) == 0)) {
                const std::size_t i = near + firstIn(a(k, p) + near, b(k, p) + near, n - near, want);
                if (i < n)
                    return p + static_cast<std::int64_t>(i);
            }
            p = end;
        }
        if (want)
            return std::max(from, common) < total ? std::max(from, common) : total;
        return total;
    }

    /// The last position < before that differs (want) or is equal (!want);
    /// -1 when there is none. Reads aligned blocks backwards.
    std::int64_t lastBefore(std::int64_t before, bool want)
    {
        before = std::min(before, total);
        if (before > common) {
            if (want)
                return before - 1;
            before = common; // the tail holds no equal byte
        }
        for (std::int64_t p = before; p > 0;) {
            const Block& k = blockAt(p - 1);
            const std::int64_t start = k.start;
            if (k.hole) { // all equal
                if (!want)
                    return p - 1;
            } else {
                const auto n = static_cast<std::size_t>(p - start);
                if (!(want && std::memcmp(a(k, start), b(k, start), n) == 0)) {
                    const std::int64_t i = lastIn(a(k, start), b(k, start), n, want);
                    if (i >= 0)
                        return start + i;
                }
            }
            p = start;
        }
        return -1;
    }

    /// The first differing position in [p, end) of block k (not a hole),
    /// or end.
    std::int64_t firstDifferingIn(const Block& k, std::int64_t p) const
    {
        const auto n = static_cast<std::size_t>(k.end - p);
        const std::size_t near = std::min(n, kNear);
        std::size_t i = firstIn(a(k, p), b(k, p), near, true);
        if (i == near && near < n)
            i = std::memcmp(a(k, p) + near, b(k, p) + near, n - near) == 0
                    ? n
                    : near + firstIn(a(k, p) + near, b(k, p) + near, n - near, true);
        return p + static_cast<std::int64_t>(i);
    }

    /// Visits the runs that start at p or later and end inside block k (not
    /// a hole), their first bytes taken from the block itself: where
    /// differences are dense this is where the time goes, so the block is
    /// walked 64 bytes at a time with one mask of the bytes that differ, and
    /// each run's start and end cost a count of trailing zeros. Returns where
    /// it stopped: the block's end, or the start of a run that reaches it
    /// (the caller follows that one across blocks). stopped is set when the
    /// visitor asked to stop.
    std::int64_t runsInBlock(const Block& k, std::int64_t p, const RunVisit& visit, bool& stopped)
    {
        std::int64_t start = -1; // of the run being walked, if any
        const auto emit = [&](std::int64_t end) {
            RunHead h;
            const int shown = static_cast<int>(std::min<std::int64_t>(RunHead::kBytes, end - start));
            // Whole heads where the block has the room: one fixed-size copy.
            if (k.end - start >= RunHead::kBytes) {
                std::memcpy(h.bytes[0], a(k, start), RunHead::kBytes);
                std::memcpy(h.bytes[1], b(k, start), RunHead::kBytes);
            } else {
                std::memcpy(h.bytes[0], a(k, start), static_cast<std::size_t>(shown));
                std::memcpy(h.bytes[1], b(k, start), static_cast<std::size_t>(shown));
            }
            h.count[0] = h.count[1] = shown;
            stopped = !visit(DiffRun{out(start), end - start}, h);
            start = -1;
            return !stopped;
        };
#if defined(__x86_64__)
        const auto skip = [&](std::int64_t q) { return firstDifferingIn(k, q); };
        static const bool avx2 = __builtin_cpu_supports("avx2");
        p = avx2 ? walkWindowsAvx2(a(k, k.start), b(k, k.start), k.start, p, k.end, start, skip, emit)
                 : walkWindowsSse2(a(k, k.start), b(k, k.start), k.start, p, k.end, start, skip, emit);
        if (stopped)
            return p;
#endif
        // The last bytes of the block, a run at a time.
        while (p < k.end) {
            if (start < 0) {
                start = firstDifferingIn(k, p);
                if (start >= k.end)
                    return k.end;
                p = start;
            }
            const std::int64_t end = p + static_cast<std::int64_t>(firstIn(a(k, p), b(k, p), static_cast<std::size_t>(k.end - p), false));
            if (end >= k.end)
                return start;
            if (!emit(end))
                return end;
            p = end;
        }
        return start >= 0 ? start : k.end;
    }

    /// Stripes of `size` bytes that n bytes make, the last perhaps shorter.
    static std::int64_t stripesIn(std::int64_t n, std::int64_t size) { return n / size + (n % size != 0); }

    /// Bytes per stripe for a requested size: whole blocks, at least one.
    std::int64_t stripeOf(std::int64_t want) const
    {
        const std::int64_t most = std::max<std::int64_t>(kMaxStripe / block, 1);
        return std::clamp<std::int64_t>(want / block + (want % block != 0), 1, most) * block;
    }

    /// Whether an operation over [from, common) is worth more threads: more
    /// than one stripe of it, in files whose bytes stay put while they are
    /// read (a regular file; a pipe or a device could not be read twice).
    bool threaded(std::int64_t from) const
    {
        if (threads < 2 || (common - std::max<std::int64_t>(from, 0)) / 2 < stripe)
            return false;
        for (const platform::ByteSource& f : fd) {
            struct stat st {};
            if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode))
                return false;
        }
        return true;
    }

    /// What the threads of one striped operation share.
    struct Stripes {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::int64_t base = 0;              ///< where stripe 0 starts: a block's start
        std::int64_t count = 0;             ///< stripes in all
        std::atomic<std::int64_t> next{0};  ///< the next stripe to hand out
        std::atomic<std::int64_t> limit{0}; ///< nothing at or past it is wanted any more
        std::atomic<std::int64_t> done{0};  ///< bytes of each file examined
        std::atomic<bool> stop{false};      ///< a thread failed or saw the cancel flag
        std::mutex lock;                    ///< guards what follows
        bool cancelled = false;
        std::int64_t errorAt = std::numeric_limits<std::int64_t>::max();
        std::exception_ptr error; ///< the failure at the lowest offset
        std::int64_t reported = 0; ///< progress given so far (the calling thread's own)
    };

    /// Lowers limit to at most q.
    static void lower(std::atomic<std::int64_t>& limit, std::int64_t q)
    {
        std::int64_t now = limit.load(std::memory_order_relaxed);
        while (q < now && !limit.compare_exchange_weak(now, q, std::memory_order_relaxed)) {
        }
    }

    /// Reads the blocks of [from, to) (within the common part) on the
    /// threads, a stripe at a time in order of offset, and hands each to
    /// visit(worker, block, p, end), the buffers holding [p, end) of both
    /// files; visit returns false to leave the rest of its stripe. worker is
    /// 0 on the calling thread, which alone reports progress; each worker
    /// has its own reader, so no thread waits on another but at the end.
    /// visit may lower the limit it is given: nothing at or past it is read
    /// any more. Returns the final limit. Throws on the calling thread what
    /// stopped a thread: the read error at the lowest offset, else
    /// CancelledScan.
    template <class Visit>
    std::int64_t striped(std::int64_t from, std::int64_t to, const Visit& visit)
    {
        Stripes st;
        st.from = from;
        st.to = to;
        st.base = alignDown(from);
        st.count = stripesIn(to - st.base, stripe);
        st.limit = to;
        std::vector<BlockReader> readers;
        for (int w = 1; w < threads; ++w)
            readers.push_back(makeReader(reader.path(0), reader.path(1)));
        std::vector<std::unique_ptr<platform::SideThread>> helpers;
        for (int w = 1; w < threads; ++w) {
            try {
                helpers.push_back(std::make_unique<platform::SideThread>(
                    [this, &st, &readers, &visit, w] { work(st, readers[w - 1], w, visit); }));
            } catch (...) {
                break; // no thread to be had: the calling thread does the rest
            }
        }
        used = 1 + static_cast<int>(helpers.size());
        work(st, reader, 0, visit);
        for (const std::unique_ptr<platform::SideThread>& t : helpers)
            t->join();
        if (st.error)
            std::rethrow_exception(st.error);
        if (st.cancelled)
            throw CancelledScan{};
        const std::int64_t done = std::min(st.done.load(), opTotal);
        if (progress && done > st.reported)
            progress(done, opTotal);
        return st.limit.load();
    }

    /// One thread's part of striped(): stripes from the counter until none
    /// is left or one is wanted no more.
    template <class Visit>
    void work(Stripes& st, BlockReader& r, int worker, const Visit& visit)
    {
        std::int64_t p = st.from;
        try {
            for (;;) {
                const std::int64_t i = st.next.fetch_add(1, std::memory_order_relaxed);
                if (i >= st.count)
                    return;
                const std::int64_t start = std::max(st.from, st.base + i * stripe);
                const std::int64_t end = i + 1 == st.count ? st.to : st.base + (i + 1) * stripe;
                if (start >= st.limit.load(std::memory_order_relaxed))
                    return;
                for (p = start; p < end && p < st.limit.load(std::memory_order_relaxed);) {
                    if (st.stop.load(std::memory_order_relaxed))
                        return;
                    if (cancel && cancel->load(std::memory_order_relaxed))
                        throw CancelledScan{};
                    const std::int64_t stop = chunkEnd(p, end);
                    const BlockReader::Block& got = r.load(p, stop);
                    for (int f = 0; f < 2; ++f)
                        if (got.count[f] < stop - p) // the file shrank under us
                            throw r.readError(f, platform::kErrorUnexpectedEnd);
                    const bool more = visit(worker, got, p, stop, st.limit);
                    const std::int64_t done = st.done.fetch_add(stop - alignDown(p), std::memory_order_relaxed) +
                                              (stop - alignDown(p));
                    if (worker == 0 && progress) {
                        st.reported = std::min(done, opTotal);
                        progress(st.reported, opTotal);
                    }
                    if (!more)
                        break;
                    p = stop;
                }
            }
        } catch (const CancelledScan&) {
            const std::lock_guard<std::mutex> hold(st.lock);
            st.cancelled = true;
            st.stop = true;
        } catch (...) {
            const std::lock_guard<std::mutex> hold(st.lock);
            if (p < st.errorAt) {
                st.errorAt = p;
                st.error = std::current_exception();
            }
            st.stop = true;
        }
    }

    /// The first position >= from (>= 0) that differs, as firstFrom(from,
    /// true) finds it, read by the threads: the lowest difference found
    /// wins, and stripes past it are left unread.
    std::int64_t firstDifferingFrom(std::int64_t from)
    {
        const std::int64_t q = striped(from, common, [](int, const BlockReader::Block& k, std::int64_t p,
                                                        std::int64_t end, std::atomic<std::int64_t>& limit) {
            const auto n = static_cast<std::size_t>(end - p);
            if (k.hole || std::memcmp(k.data[0], k.data[1], n) == 0)
                return true;
            lower(limit, p + static_cast<std::int64_t>(firstIn(k.data[0], k.data[1], n, true)));
            return false;
        });
        if (q < common)
            return q;
        return std::max(from, common) < total ? std::max(from, common) : total;
    }

    /// The count of the common part read by the threads: each adds up its
    /// own stripes, and the lowest first difference wins.
    DiffCount countStriped()
    {
        struct alignas(64) Part { // a cache line each: the threads never write one line
            std::int64_t differing = 0;
            std::int64_t first = std::numeric_limits<std::int64_t>::max();
        };
        std::vector<Part> parts(static_cast<std::size_t>(threads));
        striped(0, common, [&parts](int worker, const BlockReader::Block& k, std::int64_t p, std::int64_t end,
                                    std::atomic<std::int64_t>&) {
            const auto n = static_cast<std::size_t>(end - p);
            if (k.hole || std::memcmp(k.data[0], k.data[1], n) == 0)
                return true;
            Part& part = parts[static_cast<std::size_t>(worker)];
            if (part.first > p) // a thread's stripes come in order: its first is its lowest
                part.first = p + static_cast<std::int64_t>(firstIn(k.data[0], k.data[1], n, true));
            part.differing += countIn(k.data[0], k.data[1], n);
            return true;
        });
        DiffCount c;
        for (const Part& part : parts) {
            c.differing += part.differing;
            if (part.first < common && (!c.first || part.first < *c.first))
                c.first = part.first;
        }
        return c;
    }

    /// The helper of a visit of the runs (StripeAhead): for every other
    /// stripe, where its first and last differences lie, read with buffers
    /// of its own.
    class Lookahead {
    public:
        Lookahead(Impl& scan, std::int64_t from)
            : s_(scan), reader_(scan.makeReader(scan.reader.path(0), scan.reader.path(1))),
              ahead_(scan.alignDown(from), from, scan.common, spanFor(scan, from),
                     [this](std::int64_t start, std::int64_t end, const std::atomic<bool>& stop) {
                         return examine(start, end, stop);
                     })
        {
            if (ahead_.helped())
                s_.used = 2;
        }

        /// See StripeAhead::clearTo.
        std::int64_t equalTo(std::int64_t p) { return ahead_.clearTo(p); }

    private:
        /// The stripe's bytes: longer where a (sparse) file would make too
        /// many stripes to note one by one.
        static std::int64_t spanFor(const Impl& scan, std::int64_t from)
        {
            constexpr std::int64_t kMostStripes = std::int64_t{1} << 16;
            const std::int64_t n = scan.common - scan.alignDown(from);
            return std::max(scan.stripe, scan.stripeOf(stripesIn(n, kMostStripes)));
        }

        std::optional<StripeAhead::Found> examine(std::int64_t start, std::int64_t end, const std::atomic<bool>& stop)
        {
            StripeAhead::Found found;
            for (std::int64_t p = start; p < end && found.first == StripeAhead::kNothing;) {
                const std::int64_t to = s_.chunkEnd(p, end);
                if (!load(p, to, stop))
                    return std::nullopt;
                if (differs(to - p))
                    found.first = p + static_cast<std::int64_t>(firstIn(data(0), data(1), size(to - p), true));
                p = to;
            }
            if (found.first == StripeAhead::kNothing)
                return found;
            // Read from the stripe's end back: where differences are many,
            // the last block has one.
            for (std::int64_t to = end; to > found.first;) {
                const std::int64_t p = std::max(found.first, s_.alignDown(to - 1));
                if (!load(p, to, stop))
                    return std::nullopt;
                if (differs(to - p)) {
                    found.last = p + lastIn(data(0), data(1), size(to - p), true);
                    return found;
                }
                to = p;
            }
            found.last = found.first;
            return found;
        }

        /// Reads [p, to) of both files; false when a file ends early, or
        /// when the visit stopped or was cancelled.
        bool load(std::int64_t p, std::int64_t to, const std::atomic<bool>& stop)
        {
            if (stop.load(std::memory_order_relaxed) || (s_.cancel && s_.cancel->load(std::memory_order_relaxed)))
                return false;
            const BlockReader::Block& got = reader_.load(p, to);
            return got.count[0] == to - p && got.count[1] == to - p;
        }
        static std::size_t size(std::int64_t n) { return static_cast<std::size_t>(n); }
        const std::uint8_t* data(int f) const { return reader_.held().data[f]; }
        bool differs(std::int64_t n) const { return !reader_.held().hole && std::memcmp(data(0), data(1), size(n)) != 0; }

        Impl& s_;
        BlockReader reader_;
        StripeAhead ahead_; ///< after the reader its helper reads with: it stops first
    };

    /// Counts [p, q) as examined without reading it (the helper vouched for it).
    void skipped(std::int64_t p, std::int64_t q)
    {
        done = std::min(done + (q - p), opTotal);
        if (progress)
            progress(done, opTotal);
    }

    /// Runs an operation's body; a cancel seen inside yields onCancel.
    template <typename R, typename F>
    static R guarded(F&& body, R onCancel)
    {
        try {
            return body();
        } catch (const CancelledScan&) {
            return onCancel;
        }
    }
};

DiffScan::DiffScan(platform::ByteSource file1, std::int64_t len1, platform::ByteSource file2, std::int64_t len2,
                   std::size_t blockSize)
    : impl_(std::make_unique<Impl>(std::move(file1), len1, std::move(file2), len2, blockSize))
{
}

DiffScan::~DiffScan() = default;
DiffScan::DiffScan(DiffScan&&) noexcept = default;
DiffScan& DiffScan::operator=(DiffScan&&) noexcept = default;

void DiffScan::nameFiles(std::string first, std::string second)
{
    impl_->reader.setPath(0, std::move(first));
    impl_->reader.setPath(1, std::move(second));
}

void DiffScan::setShift(std::int64_t shift)
{
    impl_->shiftBy(shift);
}

void DiffScan::setCancelFlag(const std::atomic<bool>* cancel)
{
    impl_->cancel = cancel;
}

void DiffScan::setProgress(Progress progress)
{
    impl_->progress = std::move(progress);
}

void DiffScan::setThreads(int threads, std::int64_t stripe)
{
    impl_->threads = std::clamp(threads, 1, kMaxThreads);
    impl_->stripe = impl_->stripeOf(stripe);
}

int DiffScan::threadsUsed() const
{
    return impl_->used;
}

RunSearch DiffScan::nextRunStart(std::int64_t after)
{
    Impl& s = *impl_;
    after = std::max(s.in(after), std::int64_t{-1});
    if (after >= s.total - 1)
        return {};
    const std::int64_t p = std::max<std::int64_t>(after + 1, 0); // after < total - 1: no overflow
    s.begin(p - 1, s.common);
    return s.guarded(
        [&]() -> RunSearch {
            std::int64_t from = p;
            if (p > 0) {
                // A run holding p - 1 started at or before `after`: skip to its end.
                from = std::max(s.firstFrom(p - 1, false), p);
            }
            const std::int64_t q = s.threaded(from) ? s.firstDifferingFrom(from) : s.firstFrom(from, true);
            if (q >= s.total)
                return {};
            return {ScanStatus::Found, s.out(q)};
        },
        RunSearch{ScanStatus::Cancelled, -1});
}

RunSearch DiffScan::prevRunStart(std::int64_t before)
{
    Impl& s = *impl_;
    before = s.in(before);
    if (before <= 0 || s.total == 0)
        return {};
    s.begin(0, before);
    return s.guarded(
        [&]() -> RunSearch {
            const std::int64_t last = s.lastBefore(before, true);
            if (last < 0)
                return {};
            // The run holding the last differing byte starts after the equal byte before it.
            return {ScanStatus::Found, s.out(s.lastBefore(last, false) + 1)};
        },
        RunSearch{ScanStatus::Cancelled, -1});
}

ScanStatus DiffScan::forEachRun(std::int64_t from, const RunVisit& visit)
{
    Impl& s = *impl_;
    std::int64_t p = std::max<std::int64_t>(s.in(from), 0);
    s.begin(p, s.common);
    s.visited = p;
    std::optional<Impl::Lookahead> ahead;
    if (s.threaded(p))
        ahead.emplace(s, p);
    return s.guarded(
        [&]() -> ScanStatus {
            while (p < s.total) {
                s.visited = p;
                if (p < s.common && ahead) {
                    if (s.cancel && s.cancel->load(std::memory_order_relaxed))
                        throw CancelledScan{};
                    if (const std::int64_t q = ahead->equalTo(p); q > p) {
                        s.skipped(p, q);
                        p = q;
                        continue;
                    }
                }
                if (p < s.common) {
                    const Impl::Block& k = s.blockAt(p);
                    if (k.hole) {
                        p = k.end;
                        continue;
                    }
                    bool stopped = false;
                    const std::int64_t at = s.runsInBlock(k, p, visit, stopped);
                    if (stopped)
                        return ScanStatus::Stopped;
                    if (at >= k.end) {
                        p = k.end;
                        continue;
                    }
                    p = at; // a run that goes on past the block
                }
                const std::int64_t start = s.firstFrom(p, true);
                if (start >= s.total)
                    break;
                const auto [run, head] = s.runFrom(start);
                if (!visit(DiffRun{s.out(run.start), run.length}, head))
                    return ScanStatus::Stopped;
                p = run.end();
            }
            return ScanStatus::Found;
        },
        ScanStatus::Cancelled);
}

std::int64_t DiffScan::visitedTo() const
{
    return impl_->out(impl_->visited);
}

DiffCount DiffScan::count()
{
    Impl& s = *impl_;
    s.begin(0, s.common);
    DiffCount result;
    try {
        if (s.threaded(0))
            result = s.countStriped();
        else
            for (std::int64_t p = 0; p < s.common;) {
                const Impl::Block& k = s.blockAt(p);
                const auto n = static_cast<std::size_t>(k.end - p);
                if (!k.hole && std::memcmp(s.a(k, p), s.b(k, p), n) != 0) {
                    if (!result.first)
                        result.first = p + static_cast<std::int64_t>(firstIn(s.a(k, p), s.b(k, p), n, true));
                    result.differing += countIn(s.a(k, p), s.b(k, p), n);
                }
                p = k.end;
            }
    } catch (const CancelledScan&) {
        return DiffCount{ScanStatus::Cancelled, 0, std::nullopt};
    }
    result.differing += s.total - s.common;
    if (!result.first && s.total > s.common)
        result.first = s.common;
    if (result.first)
        result.first = s.out(*result.first);
    return result;
}

} // namespace compare
