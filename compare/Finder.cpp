#include "compare/Finder.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "compare/PatternScan.h"
#include "compare/StripeAhead.h"
#include "platform/Errors.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace compare {

namespace {

std::uint8_t lowerAscii(std::uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b; }

bool isLetter(std::uint8_t b) { return lowerAscii(b) >= 'a' && lowerAscii(b) <= 'z'; }

// Code page 932's byte classes, as the text column reads them.
bool isLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

std::uint8_t byteAt(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

/// Which bytes of a pattern are ASCII letters that stand as characters of
/// their own, read from the pattern's first byte.
std::vector<bool> ownLetters(const std::string& p, CharacterLayout layout)
{
    std::vector<bool> own(p.size(), false);
    for (std::size_t i = 0; i < p.size();) {
        switch (layout) {
        case CharacterLayout::Bytes:
            own[i] = isLetter(byteAt(p, i));
            ++i;
            break;
        case CharacterLayout::ShiftJis:
            if (i + 1 < p.size() && isLead(byteAt(p, i)) && isTrail(byteAt(p, i + 1))) {
                i += 2;
            } else {
                own[i] = isLetter(byteAt(p, i));
                ++i;
            }
            break;
        case CharacterLayout::Utf16LE:
        case CharacterLayout::Utf16BE: {
            if (i + 1 >= p.size())
                return own; // half a unit: nothing to fold
            const std::size_t low = layout == CharacterLayout::Utf16LE ? i : i + 1;
            const std::size_t high = layout == CharacterLayout::Utf16LE ? i + 1 : i;
            own[low] = byteAt(p, high) == 0 && isLetter(byteAt(p, low));
            i += 2;
            break;
        }
        }
    }
    return own;
}

/// A stretch of the file that is all hole or all data.
struct Stretch {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool hole = false;
};

} // namespace

CharacterLayout characterLayoutOf(std::string_view encoding)
{
    if (encoding == "CP932")
        return CharacterLayout::ShiftJis;
    if (encoding == "UTF-16LE")
        return CharacterLayout::Utf16LE;
    if (encoding == "UTF-16BE")
        return CharacterLayout::Utf16BE;
    return CharacterLayout::Bytes;
}

struct Finder::Impl {
    platform::ByteSource fd;
    std::int64_t length;
    std::string pattern;    ///< as given
    CharacterLayout layout;
    bool zeros;             ///< the pattern is all zero bytes, so it matches everywhere in a hole
    PatternScan scan;       ///< where the bytes match; Starts then says whether a character begins there
    std::size_t block;      ///< new bytes per block; blocks overlap by m - 1
    BlockReader reader;
    std::vector<std::uint8_t> scratch; ///< bytes read before a block, to find where characters start
    Stretch known;          ///< the stretch last probed for holes
    Stretch leads;          ///< [start, end) all Shift_JIS lead bytes, start a character's first byte
    const std::atomic<bool>* cancel = nullptr;
    Progress progress;
    int threads = 1;
    std::int64_t stripe = Finder::kDefaultStripe; ///< whole blocks
    int used = 1;                                 ///< threads the last search read with

    Impl(const platform::ByteSource& f, std::int64_t len, std::string p, FindRules rules, std::size_t blockSize)
        : fd(f), length(len), pattern(std::move(p)), layout(rules.layout),
          zeros(pattern.find_first_not_of('\0') == std::string::npos),
          // Only letters that stand as characters of their own fold.
          scan(pattern, rules.ignoreCase ? ownLetters(pattern, layout) : std::vector<bool>{}),
          block(std::max<std::size_t>(blockSize, 1)),
          reader(BlockReader::File{f, len, {}}, block + pattern.size() - 1)
    {
    }

    std::int64_t m() const { return static_cast<std::int64_t>(pattern.size()); }

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    struct Loaded {
        const std::uint8_t* raw; ///< the file's bytes
        std::int64_t n;
    };

    /// Reads [start, end). A file that ends before its length did shrink: a
    /// search of what is left would miss matches without saying so.
    Loaded load(std::int64_t start, std::int64_t end)
    {
        const BlockReader::Block& k = reader.load(start, end);
        const std::int64_t n = k.count[0];
        if (n < end - start)
            throw reader.readError(0, platform::kErrorUnexpectedEnd);
        return {k.data[0], n};
    }

    /// The stretch from p on that is all hole or all data, as the file
    /// system tells; data where it cannot tell, which is always safe to read.
    Stretch stretchFrom(std::int64_t p)
    {
        if (p >= known.start && p < known.end)
            return Stretch{p, known.end, known.hole};
        if (!fd.plain()) // an edited content's offsets are not the file's
            return known = Stretch{p, length, false};
        const off_t data = ::lseek(fd.fd, p, SEEK_DATA);
        if (data < 0) {
            // No data from p on: a hole to the end, unless the file now ends
            // before its length, which a read must find and report.
            const bool noData = errno == ENXIO;
            known = Stretch{p, length, noData && ::lseek(fd.fd, 0, SEEK_END) >= length};
        } else if (data > p) {
            known = Stretch{p, std::min<std::int64_t>(data, length), true};
        } else {
            const off_t hole = ::lseek(fd.fd, p, SEEK_HOLE);
            known = Stretch{p, hole > p ? std::min<std::int64_t>(hole, length) : length, false};
        }
        return known;
    }

    /// Whether [p, x] holds no data.
    bool noDataIn(std::int64_t p, std::int64_t x) const
    {
        const off_t data = ::lseek(fd.fd, p, SEEK_DATA);
        return data < 0 ? errno == ENXIO : data > x;
    }

    /// The hole that holds byte x, from its first byte; not a hole when x
    /// lies in data. The file system only looks forwards, so the hole's
    /// start is found by halving.
    Stretch holeAround(std::int64_t x)
    {
        const Stretch s = stretchFrom(x);
        if (!s.hole)
            return Stretch{x, x + 1, false};
        std::int64_t lo = 0;
        std::int64_t hi = x; // noDataIn(hi, x) holds
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (noDataIn(mid, x))
                hi = mid;
            else
                lo = mid + 1;
        }
        return Stretch{lo, s.end, true};
    }

    /// The first byte of the run of Shift_JIS lead bytes that ends just
    /// before p (p itself when byte p - 1 is none): that byte begins a
    /// character, since the byte before it can end one but begin none. The
    /// last run found is kept, so a long run is read once, not per block.
    std::int64_t leadRunStart(std::int64_t p)
    {
        std::int64_t x = p;
        for (std::int64_t chunk = 256; x > 0; chunk = std::min<std::int64_t>(chunk * 2, 1 << 20)) {
            if (x > leads.start && x <= leads.end) {
                x = leads.start;
                break;
            }
            const std::int64_t n = std::min(chunk, x);
            scratch.resize(static_cast<std::size_t>(n));
            const std::int64_t got = platform::readAt(fd, x - n, scratch.data(), n);
            if (got < 0)
                throw reader.readError(0, errno);
            if (got < n)
                throw reader.readError(0, platform::kErrorUnexpectedEnd);
            std::int64_t i = n;
            while (i > 0 && isLead(scratch[static_cast<std::size_t>(i - 1)]))
                --i;
            x -= n - i;
            if (i > 0)
                break;
        }
        leads = Stretch{x, p, false};
        return x;
    }

    /// Whether the byte b at p begins a character, the file read from its
    /// first byte.
    bool beginsCharacter(std::int64_t p, std::uint8_t b)
    {
        switch (layout) {
        case CharacterLayout::Bytes: return true;
        case CharacterLayout::Utf16LE:
        case CharacterLayout::Utf16BE: return p % 2 == 0;
        case CharacterLayout::ShiftJis:
            // A trail byte after a lead byte that begins a character is that
            // character's second byte; the lead bytes of a run pair up from
            // its first.
            return p == 0 || !isTrail(b) || (p - leadRunStart(p)) % 2 == 0;
        }
        return true;
    }

    /// Tells which places of one block begin a character, asked in rising
    /// order; each question reads back no further than the one before.
    struct Starts {
        Impl& impl;
        std::int64_t start;     ///< the block's offset in the file
        const std::uint8_t* raw;
        std::int64_t known = -1; ///< a place known to begin a character; -1 before the first question

        bool at(std::int64_t p)
        {
            if (impl.layout != CharacterLayout::ShiftJis)
                return impl.beginsCharacter(start + p, raw[p]);
            if (known < 0)
                known = impl.beginsCharacter(start, raw[0]) ? 0 : 1;
            if (p < known)
                return false;
            // Bytes [r, p) are lead bytes and r begins a character: they
            // pair up from r, so p is a second byte when an odd number of
            // them stand before it and it can be one.
            std::int64_t r = p;
            while (r > known && isLead(raw[r - 1]))
                --r;
            const bool second = (p - r) % 2 == 1 && isTrail(raw[p]);
            known = second ? p + 1 : p;
            return !second;
        }
    };

    /// The first match in the block from `from` on, or -1: the bytes agree
    /// (folded letters in either case) and it begins a character.
    std::int64_t firstIn(const Loaded& k, std::int64_t from, Starts& starts)
    {
        for (std::int64_t p = scan.first(k.raw, k.n, from); p >= 0; p = scan.first(k.raw, k.n, p + 1))
            if (starts.at(p))
                return p;
        return -1;
    }

    void report(std::int64_t done, std::int64_t total) const
    {
        if (progress)
            progress(done, total);
    }

    /// Visits every match that lies wholly in the hole [pos, end), where
    /// every byte is zero; false when visit stopped (stop is then set) or
    /// the search was cancelled.
    bool zerosIn(std::int64_t pos, std::int64_t end, const std::function<bool(std::int64_t)>& visit, bool& stop)
    {
        for (std::int64_t p = pos; end - p >= m(); ++p) {
            if ((p - pos) % 4096 == 0 && cancelled())
                return false;
            if (beginsCharacter(p, 0) && !visit(p)) {
                stop = true;
                return false;
            }
        }
        return true;
    }

    /// Whether a search forwards from `from` is worth a helper: more than
    /// two stripes ahead, in a file whose bytes stay put while they are read.
    bool threaded(std::int64_t from) const
    {
        struct stat st {};
        return threads > 1 && (length - std::max<std::int64_t>(from, 0)) / 2 >= stripe && ::fstat(fd.fd, &st) == 0 &&
               S_ISREG(st.st_mode);
    }

    /// The helper of a search forwards (StripeAhead): for every other stripe,
    /// where the first and last places lie at which the pattern's bytes
    /// stand. Those include every match (a match must also begin a
    /// character), so where it finds none there is none. Reads with buffers
    /// and a pattern scan of its own.
    class Ahead {
    public:
        Ahead(Impl& finder, std::int64_t from)
            : f_(finder), scan_(finder.scan), reader_(BlockReader::File{finder.fd, finder.length, {}}, finder.reader.capacity()),
              ahead_(from, from, finder.length - finder.m() + 1, finder.stripe,
                     [this](std::int64_t start, std::int64_t end, const std::atomic<bool>& stop) {
                         return examine(start, end, stop);
                     })
        {
            if (ahead_.helped())
                f_.used = 2;
        }

        /// See StripeAhead::clearTo.
        std::int64_t clearTo(std::int64_t p) { return ahead_.clearTo(p); }

    private:
        std::optional<StripeAhead::Found> examine(std::int64_t start, std::int64_t end, const std::atomic<bool>& stop)
        {
            StripeAhead::Found found;
            const auto step = static_cast<std::int64_t>(f_.block);
            for (std::int64_t q = start; q < end && found.first == StripeAhead::kNothing; q += step)
                if (!placesIn(q, std::min(end, q + step), stop, found))
                    return std::nullopt;
            if (found.first == StripeAhead::kNothing)
                return found;
            // The last from the stripe's end back: where matches are many,
            // the last block has one.
            found.last = -1;
            for (std::int64_t q = end; q > found.first && found.last < 0;) {
                const std::int64_t p = std::max(found.first, q - step);
                if (!placesIn(p, q, stop, found))
                    return std::nullopt;
                q = p;
            }
            return found;
        }

        /// Notes the places in [p, q) where the pattern's bytes stand: the
        /// first of all, and the last. False when it cannot tell.
        bool placesIn(std::int64_t p, std::int64_t q, const std::atomic<bool>& stop, StripeAhead::Found& found)
        {
            if (stop.load(std::memory_order_relaxed) || f_.cancelled())
                return false;
            const std::int64_t to = std::min(f_.length, q + f_.m() - 1);
            const BlockReader::Block& k = reader_.load(p, to);
            if (k.count[0] < to - p)
                return false;
            for (std::int64_t at = scan_.first(k.data[0], to - p, 0); at >= 0 && p + at < q;
                 at = scan_.first(k.data[0], to - p, at + 1)) {
                found.first = std::min(found.first, p + at);
                found.last = std::max(found.last, p + at);
            }
            return true;
        }

        Impl& f_;
        PatternScan scan_;
        BlockReader reader_;
        StripeAhead ahead_; ///< after what its helper reads with: it stops first
    };

    /// Visits matches at from or later, in order.
    ScanStatus forwards(std::int64_t from, const std::function<bool(std::int64_t)>& visit)
    {
        const std::int64_t total = std::max<std::int64_t>(length - from, 0);
        used = 1;
        std::optional<Ahead> ahead;
        if (threaded(from))
            ahead.emplace(*this, std::max<std::int64_t>(from, 0));
        for (std::int64_t start = std::max<std::int64_t>(from, 0); length - start >= m();) {
            if (cancelled())
                return ScanStatus::Cancelled;
            if (ahead) {
                if (const std::int64_t q = ahead->clearTo(start); q > start) {
                    start = q;
                    report(std::min(start - from, total), total);
                    continue;
                }
            }
            const Stretch s = stretchFrom(start);
            if (s.hole) {
                // Only the hole's last m - 1 places can begin a match that
                // reaches a byte other than zero; the block after reads them.
                bool stop = false;
                if (zeros && !zerosIn(start, s.end, visit, stop))
                    return stop ? ScanStatus::Stopped : ScanStatus::Cancelled;
                start = std::max(start, s.end - m() + 1);
                report(std::min(start - from, total), total);
                if (length - start < m())
                    break;
            }
            const std::int64_t end = std::min(length, start + static_cast<std::int64_t>(block) + m() - 1);
            const Loaded k = load(start, end);
            Starts starts{*this, start, k.raw};
            for (std::int64_t p = firstIn(k, 0, starts); p >= 0; p = firstIn(k, p + 1, starts))
                if (!visit(start + p))
                    return ScanStatus::Stopped;
            start += static_cast<std::int64_t>(block);
            report(std::min(start - from, total), total);
        }
        return ScanStatus::Found;
    }

    FindResult backwards(std::int64_t before)
    {
        // A match starting before `before` ends at most m - 1 bytes past it.
        const std::int64_t top = std::min(length, std::clamp<std::int64_t>(before, 0, length) + m() - 1);
        const std::int64_t total = top;
        for (std::int64_t end = top; end >= m();) {
            if (cancelled())
                return FindResult{ScanStatus::Cancelled, -1};
            const Stretch h = holeAround(end - 1);
            if (h.hole) {
                // A match that ends in the hole past its first m - 1 bytes
                // lies wholly in zeros.
                if (zeros && end - m() >= h.start) {
                    for (std::int64_t p = end - m(); p >= h.start; --p)
                        if (beginsCharacter(p, 0))
                            return FindResult{ScanStatus::Found, p};
                }
                end = std::min(end, h.start + m() - 1);
                report(top - end, total);
                if (end < m())
                    break;
            }
            const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(block) - m() + 1);
            const Loaded k = load(start, end);
            Starts starts{*this, start, k.raw};
            std::int64_t last = -1;
            for (std::int64_t p = firstIn(k, 0, starts); p >= 0; p = firstIn(k, p + 1, starts))
                last = p;
            if (last >= 0)
                return FindResult{ScanStatus::Found, start + last};
            if (start == 0)
                break;
            end = start + m() - 1;
            report(top - end, total);
        }
        return FindResult{ScanStatus::NoRun, -1};
    }
};

Finder::Finder(platform::ByteSource fd, std::int64_t length, std::string pattern, bool ignoreCase,
               std::size_t blockSize)
    : Finder(fd, length, std::move(pattern), FindRules{ignoreCase, CharacterLayout::Bytes}, blockSize)
{
}

Finder::Finder(platform::ByteSource fd, std::int64_t length, std::string pattern, FindRules rules,
               std::size_t blockSize)
{
    if (pattern.empty())
        throw std::invalid_argument("the pattern is empty");
    if (length < 0)
        throw std::invalid_argument("Finder: negative file length");
    impl_ = std::make_unique<Impl>(fd, length, std::move(pattern), rules, blockSize);
}

Finder::~Finder() = default;
Finder::Finder(Finder&&) noexcept = default;
Finder& Finder::operator=(Finder&&) noexcept = default;

void Finder::nameFile(std::string path) { impl_->reader.setPath(0, std::move(path)); }
void Finder::setCancelFlag(const std::atomic<bool>* cancel) { impl_->cancel = cancel; }
void Finder::setProgress(Progress progress) { impl_->progress = std::move(progress); }
bool Finder::scanWith(PatternScan::Unit unit) { return impl_->scan.force(unit); }
int Finder::threadsUsed() const { return impl_->used; }

void Finder::setThreads(int threads, std::int64_t stripe)
{
    const auto block = static_cast<std::int64_t>(impl_->block);
    impl_->threads = std::max(threads, 1);
    impl_->stripe = std::clamp<std::int64_t>(stripe / block + (stripe % block != 0), 1, (std::int64_t{1} << 62) / block) * block;
}
std::int64_t Finder::patternLength() const { return impl_->m(); }

FindResult Finder::next(std::int64_t from)
{
    FindResult r;
    const ScanStatus s = impl_->forwards(from, [&r](std::int64_t at) {
        r.offset = at;
        return false;
    });
    if (s == ScanStatus::Cancelled)
        return FindResult{ScanStatus::Cancelled, -1};
    r.status = s == ScanStatus::Stopped ? ScanStatus::Found : ScanStatus::NoRun;
    return r;
}

FindResult Finder::prev(std::int64_t before) { return impl_->backwards(before); }

ScanStatus Finder::forEach(std::int64_t from, const std::function<bool(std::int64_t)>& visit)
{
    return impl_->forwards(from, visit);
}

} // namespace compare
