#include "compare/Aligner.h"

// --- Project ---------------------------------------------------------------
#include "compare/Resync.h"
#include "compare/ResyncScratch.h"
#include "platform/Errors.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace compare {

namespace {

/// Widening searches: one that finds a place costing at most its own
/// maxChange has found the best place of any wider search (a cheaper place
/// skips less and moves less, so it lies inside), and the small ones cost
/// microseconds where the widest costs milliseconds.
constexpr std::int64_t kReaches[] = {256, 1024, 4096, 16 * 1024, 64 * 1024};
constexpr std::int64_t kWidest = kReaches[std::size(kReaches) - 1];
/// A search that found nothing has looked at places this far on.
constexpr std::int64_t kSearched = 2 * kWidest;
/// The longest period of repeating content a search looks for.
constexpr std::int64_t kLongestPeriod = 4096;
/// Bytes read that earn one more search after a lone run.
constexpr std::int64_t kSearchAllowance = 64 * 1024;

/// Thrown inside forEachHunk when the cancel flag is seen; never leaves it.
struct CancelledAlign {};

} // namespace

struct Aligner::Impl {
    platform::ByteSource fd[2];
    std::int64_t len[2];
    std::string path[2]; ///< for read errors; empty: File-1, File-2
    std::int64_t startShift = 0;
    const std::atomic<bool>* cancel = nullptr;
    DiffScan::Progress progress;
    DiffScan scan;
    ResyncScratch scratch; ///< the searches' memory, reused by each
    std::vector<std::uint8_t> probe[2]; ///< endShiftAgrees's bytes
    std::vector<std::uint8_t> periodBytes; ///< repeatsAfter's

    /// Runs not yet known to be followed by kAgree equal bytes: one, or a
    /// few joined over fewer equal bytes while they span at most kAgree.
    struct Pending {
        DiffRun run;
        RunHead head; ///< the first run's
        bool joined = false;
    };
    /// A changed stretch in which no search found an agreement: it ends
    /// where kAgree bytes agree under the current shift.
    struct Stretch {
        std::int64_t start = 0;
        std::int64_t end = 0;       ///< after its last differing byte so far
        std::int64_t retryFrom = 0; ///< searched up to here already
        int tries = 0;
    };

    // One operation's state.
    const HunkVisit* visit = nullptr;
    bool stopped = false;
    std::int64_t from = 0;  ///< file 1's offset the next scan starts at
    std::int64_t shift = 0; ///< file 2's offset minus file 1's there
    int failures = 0;
    /// Searches after a lone run that found it a plain change after all;
    /// they are allowed while fewer than kFailures plus one per
    /// kSearchAllowance bytes read, so densely changed files stay fast.
    std::int64_t fruitless = 0;
    std::optional<Pending> pending;
    std::optional<Stretch> stretch;
    std::optional<std::int64_t> searchAt; ///< where a scan stopped to search

    Impl(const platform::ByteSource& fd1, std::int64_t len1, const platform::ByteSource& fd2, std::int64_t len2,
         std::size_t blockSize)
        : fd{fd1, fd2}, len{len1, len2}, scan(fd1, len1, fd2, len2, blockSize)
    {
    }

    /// File 1's offset where, under the current shift, one file ends.
    std::int64_t commonEnd() const { return std::min(len[0], len[1] - shift); }

    ScanStatus run(const HunkVisit& v)
    {
        visit = &v;
        stopped = false;
        failures = 0;
        fruitless = 0;
        pending.reset();
        stretch.reset();
        from = 0;
        shift = 0;
        try {
            leadingStretch();
            while (!stopped) {
                if (cancelled())
                    return ScanStatus::Cancelled;
                scan.setShift(shift);
                searchAt.reset();
                if (scan.forEachRun(from, [this](const DiffRun& r, const RunHead& h) { return onRun(r, h); }) ==
                    ScanStatus::Cancelled)
                    return ScanStatus::Cancelled;
                if (stopped)
                    break;
                if (!searchAt && !atEnd())
                    break;
                search(*searchAt);
            }
            if (!stopped)
                tail();
        } catch (const CancelledAlign&) {
            return ScanStatus::Cancelled;
        }
        return stopped ? ScanStatus::Stopped : ScanStatus::Found;
    }

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    /// With a starting shift, the bytes before the later file's first.
    void leadingStretch()
    {
        if (startShift > 0) {
            const std::int64_t n = std::min(startShift, len[1]);
            if (n > 0)
                emitOne(HunkKind::Inserted, 0, 0, n);
            shift = n;
        } else if (startShift < 0) {
            const std::int64_t n = std::min(-startShift, len[0]);
            if (n > 0)
                emitOne(HunkKind::Deleted, 0, 0, n);
            from = n;
            shift = -n;
        }
    }

    /// The scan's runs, as far as the shorter file goes; returns false to
    /// stop the scan (to search, or because the visitor stopped).
    bool onRun(const DiffRun& found, const RunHead& head)
    {
        const std::int64_t end = commonEnd();
        if (found.start >= end)
            return true; // the longer file's tail: tail() reports it
        const DiffRun run{found.start, std::min(found.end(), end) - found.start};
        if (stretch) {
            if (run.start - stretch->end < kAgree) {
                stretch->end = run.end();
                if (run.start < stretch->retryFrom || !mayTry(stretch->tries))
                    return true;
                searchAt = run.start;
                return false;
            }
            closeStretch();
        } else if (pending) {
            if (run.start - pending->run.end() < kAgree) {
                if (run.end() - pending->run.start <= kAgree) {
                    // Still short enough to be a plain change if the files
                    // agree after it; a search would find just that.
                    pending->run.length = run.end() - pending->run.start;
                    pending->joined = true;
                    return true;
                }
                if (!mayTry(0)) { // searching is over: the two runs start a changed stretch
                    stretch = Stretch{pending->run.start, run.end(), std::numeric_limits<std::int64_t>::max(), 0};
                    pending.reset();
                    return true;
                }
                searchAt = pending->run.start;
                return false;
            }
            if (mayExplainOtherwise()) {
                searchAt = pending->run.start;
                return false;
            }
            emitPending();
        }
        pending = Pending{run, head, false};
        return !stopped;
    }

    bool mayTry(int tries) const { return failures < kFailures && tries < kTriesPerStretch; }

    /// The pending run is followed by kAgree equal bytes, so it would be a
    /// change; but in repeating content (padding, a pattern, lines of text)
    /// bytes agree after an insertion under the old shift too. A search
    /// tells them apart where it may find less: after a run longer than
    /// kAgree (a shift of phase in a pattern makes every byte differ), or
    /// while the files still have to move towards the shift they end at.
    bool mayExplainOtherwise()
    {
        if (!mayTry(0) || fruitless >= kFailures + pending->run.start / kSearchAllowance)
            return false;
        if (pending->run.length > kAgree)
            return true;
        if (shift == endShift())
            return false;
        // A short run is an insertion only where what follows repeats with
        // a period the insertion's length is a multiple of; most content
        // does not, and a look at a few bytes saves the search.
        if (repeatsAfter(0, pending->run.end()))
            return true;
        ++fruitless;
        return false;
    }

    /// Whether file f's bytes from at on repeat with a period of at most
    /// longest bytes, as padding, patterns, lines and records do.
    bool repeatsAfter(int f, std::int64_t at, std::int64_t longest = 64)
    {
        const std::int64_t want = kAgree + 2 * longest;
        const std::int64_t n = std::min(want, len[f] - at);
        if (at < 0 || n < want)
            return true; // too little left to tell: let the search decide
        periodBytes.resize(static_cast<std::size_t>(n));
        readExactly(f, at, periodBytes.data(), n);
        const std::uint8_t* bytes = periodBytes.data();
        for (std::int64_t period = 1; period <= longest; ++period)
            if (bytes[0] == bytes[period] && std::memcmp(bytes, bytes + period, static_cast<std::size_t>(n - period)) == 0)
                return true;
        return false;
    }

    std::int64_t endShift() const { return len[1] - len[0]; }

    /// The scan reached the end: closes what is open. True when a pending
    /// run near the end still asks for a search.
    bool atEnd()
    {
        if (stretch) {
            closeStretch();
            return false;
        }
        if (!pending)
            return false;
        if ((commonEnd() - pending->run.end() >= kAgree && !mayExplainOtherwise()) || !mayTry(0)) {
            emitPending();
            return false;
        }
        searchAt = pending->run.start;
        return true;
    }

    /// Looks for where the files agree again after the difference at p and
    /// reports the hunks up to there; otherwise a changed stretch goes on.
    void search(std::int64_t p)
    {
        if (cancelled())
            throw CancelledAlign{};
        const std::int64_t start = stretch ? stretch->start : pending->run.start;
        if (const std::optional<Resync> found = agreement(p)) {
            if (found->shift == shift)
                ++fruitless;
            emitSpan(start, found->at, start + shift, found->at + found->shift);
            from = found->at;
            shift = found->shift;
            stretch.reset();
            pending.reset();
            return;
        }
        ++failures;
        if (!stretch) {
            stretch = Stretch{start, pending->run.end(), 0, 0};
            pending.reset();
        }
        ++stretch->tries;
        stretch->retryFrom = p + kSearched;
        from = stretch->end;
    }

    /// The resynchronisation, widened step by step; near the end, where too
    /// little is left for kAgree bytes to agree, the files' ends.
    std::optional<Resync> agreement(std::int64_t p)
    {
        // What is left to insert or delete before the ends: no place costs
        // less in all than that, so one that costs just that is the best.
        // Only content that repeats agrees under more than one shift; in any
        // other, counting the shift the files end at changes nothing but the
        // time a search takes.
        const bool repeating = repeatsAfter(0, p, kLongestPeriod) || repeatsAfter(1, p + shift, kLongestPeriod);
        const std::optional<std::int64_t> towards = repeating ? std::optional(endShift()) : std::nullopt;
        const std::int64_t toEnd = repeating ? std::abs(endShift() - shift) : 0;
        std::int64_t atLeast = 0; // a reach that sees the place reaching the end's shift
        for (const std::int64_t reach : kReaches) {
            if (reach < atLeast && reach != kWidest)
                continue;
            if (cancelled())
                throw CancelledAlign{};
            const ResyncLimits limits{reach, kAgree, true, towards};
            const std::optional<Resync> r = resyncFiles(fd[0], len[0], fd[1], len[1], p, shift, limits, path[0], path[1], scratch);
            if (!r)
                continue;
            const std::int64_t skip = r->at - p;
            const std::int64_t d = r->shift - shift;
            if (reach != kWidest && skip + std::abs(d) > reach)
                continue; // a wider search may find a place that skips less
            if (!repeating)
                return r;
            const std::int64_t cost = resyncCost(skip, d) + std::abs(endShift() - r->shift);
            if (cost == toEnd && r->shift != endShift()) {
                // As cheap in all as going straight to the end's shift, which
                // would leave nothing for later: that place, if it agrees.
                // (A deletion of k skips up to k bytes of file 1 at that cost.)
                const std::int64_t upTo = endShift() < shift ? std::max(skip, shift - endShift()) : skip;
                if (const std::optional<Resync> straight = endShiftAgrees(p, upTo))
                    return straight;
                return r;
            }
            if (reach == kWidest || cost == toEnd || toEnd <= reach || toEnd > kWidest)
                return r;
            // Found here, but the place that reaches the end's shift lies
            // further than this search looked: one search that wide.
            atLeast = toEnd;
        }
        return endsAgree(p);
    }

    /// The first place from p to p + maxSkip where kAgree bytes agree under
    /// the shift the files end at, if one does.
    std::optional<Resync> endShiftAgrees(std::int64_t p, std::int64_t maxSkip)
    {
        const std::int64_t to = endShift();
        const std::int64_t first = std::max<std::int64_t>(0, -(p + to)); // file 2 starts at 0
        const std::int64_t from = p + first;
        const std::int64_t n = std::min({maxSkip - first + kAgree, len[0] - from, len[1] - (from + to)});
        if (n < kAgree)
            return std::nullopt;
        for (int f = 0; f < 2; ++f) {
            probe[f].resize(static_cast<std::size_t>(n));
            readExactly(f, f == 0 ? from : from + to, probe[f].data(), n);
        }
        for (std::int64_t s = 0; s + kAgree <= n; ++s)
            if (std::memcmp(probe[0].data() + s, probe[1].data() + s, kAgree) == 0)
                return Resync{to, from + s};
        return std::nullopt;
    }

    /// Where fewer than kAgree bytes are left on one side after p: the files
    /// agree again where their last bytes start to agree, if they do.
    std::optional<Resync> endsAgree(std::int64_t p)
    {
        const std::int64_t rest[2] = {len[0] - p, len[1] - (p + shift)};
        const std::int64_t n = std::min(rest[0], rest[1]);
        if (n >= kAgree || n <= 0 || std::abs(rest[0] - rest[1]) > kWidest)
            return std::nullopt;
        std::uint8_t tail[2][kAgree];
        for (int f = 0; f < 2; ++f)
            readExactly(f, len[f] - n, tail[f], n);
        std::int64_t same = 0;
        while (same < n && tail[0][n - 1 - same] == tail[1][n - 1 - same])
            ++same;
        if (same == 0)
            return std::nullopt;
        return Resync{len[1] - len[0], len[0] - same};
    }

    void closeStretch()
    {
        emitOne(HunkKind::Changed, stretch->start, stretch->start + shift, stretch->end - stretch->start);
        stretch.reset();
    }

    void emitPending()
    {
        const Pending p = *pending;
        pending.reset();
        if (p.joined) {
            emitOne(HunkKind::Changed, p.run.start, p.run.start + shift, p.run.length);
            return;
        }
        Hunk h{HunkKind::Changed, {p.run.start, p.run.start + shift}, p.run.length, p.head};
        for (int& c : h.head.count)
            c = static_cast<int>(std::min<std::int64_t>(c, h.length));
        emit(h);
    }

    /// File 1's [a0, a1) stands where file 2 has [b0, b1): the common length
    /// changed, then the rest inserted or deleted.
    void emitSpan(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
    {
        const std::int64_t common = std::min(a1 - a0, b1 - b0);
        if (common > 0)
            emitOne(HunkKind::Changed, a0, b0, common);
        if (stopped)
            return;
        if (b1 - b0 > common)
            emitOne(HunkKind::Inserted, a0 + common, b0 + common, b1 - b0 - common);
        else if (a1 - a0 > common)
            emitOne(HunkKind::Deleted, a0 + common, b0 + common, a1 - a0 - common);
    }

    /// Where one file is longer under the current shift: its tail.
    void tail()
    {
        const std::int64_t end = commonEnd();
        if (len[0] > end)
            emitOne(HunkKind::Deleted, end, end + shift, len[0] - end);
        else if (len[1] > end + shift)
            emitOne(HunkKind::Inserted, end, end + shift, len[1] - end - shift);
    }

    /// A hunk whose first bytes are read here.
    void emitOne(HunkKind kind, std::int64_t at1, std::int64_t at2, std::int64_t length)
    {
        Hunk h{kind, {at1, at2}, length, {}};
        const int n = static_cast<int>(std::min<std::int64_t>(RunHead::kBytes, length));
        for (int f = 0; f < 2; ++f) {
            if ((f == 0 && kind == HunkKind::Inserted) || (f == 1 && kind == HunkKind::Deleted))
                continue;
            readExactly(f, h.at[f], h.head.bytes[f], n);
            h.head.count[f] = n;
        }
        emit(h);
    }

    void readExactly(int f, std::int64_t at, std::uint8_t* out, std::int64_t n) const
    {
        const std::int64_t got = platform::readAt(fd[f], at, out, n);
        if (got != n)
            throw platform::IoError::cannotRead(path[f], f + 1, got < 0 ? errno : platform::kErrorUnexpectedEnd);
    }

    void emit(const Hunk& h)
    {
        if (!stopped && !(*visit)(h))
            stopped = true;
    }
};

Aligner::Aligner(platform::ByteSource file1, std::int64_t len1, platform::ByteSource file2, std::int64_t len2,
                 std::size_t blockSize)
    : impl_(std::make_unique<Impl>(file1, len1, file2, len2, blockSize))
{
}

Aligner::~Aligner() = default;
Aligner::Aligner(Aligner&&) noexcept = default;
Aligner& Aligner::operator=(Aligner&&) noexcept = default;

void Aligner::nameFiles(std::string first, std::string second)
{
    impl_->scan.nameFiles(first, second);
    impl_->path[0] = std::move(first);
    impl_->path[1] = std::move(second);
}

void Aligner::setShift(std::int64_t shift)
{
    impl_->startShift = shift;
}

void Aligner::setCancelFlag(const std::atomic<bool>* cancel)
{
    impl_->cancel = cancel;
    impl_->scan.setCancelFlag(cancel);
}

void Aligner::setProgress(DiffScan::Progress progress)
{
    Impl* impl = impl_.get();
    impl->progress = std::move(progress);
    if (!impl->progress) {
        impl->scan.setProgress(nullptr);
        return;
    }
    // Runs not yet visited, and a run or stretch not yet told, may still
    // start a hunk; the one at the end starts where the shorter file ends.
    impl->scan.setProgress([impl](std::int64_t, std::int64_t) {
        std::int64_t known = std::min(impl->scan.visitedTo(), std::max<std::int64_t>(impl->commonEnd(), 0));
        if (impl->pending)
            known = std::min(known, impl->pending->run.start);
        if (impl->stretch)
            known = std::min(known, impl->stretch->start);
        impl->progress(std::clamp<std::int64_t>(known, 0, impl->len[0]), impl->len[0]);
    });
}

ScanStatus Aligner::forEachHunk(const HunkVisit& visit)
{
    return impl_->run(visit);
}

} // namespace compare
