#include "compare/Finder.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace compare {

namespace {

std::uint8_t lowerAscii(std::uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b; }

bool hasLetter(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<std::uint8_t>(c);
        return lowerAscii(b) >= 'a' && lowerAscii(b) <= 'z';
    });
}

} // namespace

struct Finder::Impl {
    std::int64_t length;
    std::string pattern;    ///< lower-cased when folding
    bool fold;              ///< ASCII case is ignored and the pattern has letters
    std::size_t block;      ///< new bytes per block; blocks overlap by m - 1
    BlockReader reader;
    std::vector<std::uint8_t> folded; ///< a block lower-cased, when folding
    const std::atomic<bool>* cancel = nullptr;
    Progress progress;

    Impl(int fd, std::int64_t len, std::string p, bool ignoreCase, std::size_t blockSize)
        : length(len), pattern(std::move(p)), fold(ignoreCase && hasLetter(pattern)), block(std::max<std::size_t>(blockSize, 1)),
          // A hole reads as zeros: a pattern with another byte cannot match
          // in one, so its blocks are passed over unread.
          reader(BlockReader::File{fd, len, {}}, block + pattern.size() - 1,
                 pattern.find_first_not_of('\0') != std::string::npos)
    {
        if (fold)
            for (char& c : pattern)
                c = static_cast<char>(lowerAscii(static_cast<std::uint8_t>(c)));
    }

    std::int64_t m() const { return static_cast<std::int64_t>(pattern.size()); }

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    /// Reads [start, end) and gives its bytes, lower-cased when folding;
    /// nothing for a hole passed over. A file that ends before its length
    /// did shrink: a search of what is left would miss matches without
    /// saying so.
    std::pair<const std::uint8_t*, std::int64_t> load(std::int64_t start, std::int64_t end)
    {
        const BlockReader::Block& k = reader.load(start, end);
        const std::int64_t n = k.count[0];
        if (n < end - start)
            throw reader.readError(0, platform::kErrorUnexpectedEnd);
        if (k.hole)
            return {nullptr, 0};
        if (!fold)
            return {k.data[0], n};
        folded.resize(static_cast<std::size_t>(n));
        std::transform(k.data[0], k.data[0] + n, folded.begin(), lowerAscii);
        return {folded.data(), n};
    }

    /// The first match in data[from, n), or -1.
    std::int64_t firstIn(const std::uint8_t* data, std::int64_t from, std::int64_t n) const
    {
        if (n - from < m())
            return -1;
        const void* hit = ::memmem(data + from, static_cast<std::size_t>(n - from), pattern.data(), pattern.size());
        return hit ? static_cast<const std::uint8_t*>(hit) - data : -1;
    }

    void report(std::int64_t done, std::int64_t total) const
    {
        if (progress)
            progress(done, total);
    }

    /// Visits matches at from or later, in order.
    ScanStatus forwards(std::int64_t from, const std::function<bool(std::int64_t)>& visit)
    {
        const std::int64_t total = std::max<std::int64_t>(length - from, 0);
        for (std::int64_t start = std::max<std::int64_t>(from, 0); length - start >= m();) {
            if (cancelled())
                return ScanStatus::Cancelled;
            const std::int64_t end = std::min(length, start + static_cast<std::int64_t>(block) + m() - 1);
            const auto [data, n] = load(start, end);
            for (std::int64_t p = firstIn(data, 0, n); p >= 0; p = firstIn(data, p + 1, n))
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
            const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(block) - m() + 1);
            const auto [data, n] = load(start, end);
            std::int64_t last = -1;
            for (std::int64_t p = firstIn(data, 0, n); p >= 0; p = firstIn(data, p + 1, n))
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

Finder::Finder(int fd, std::int64_t length, std::string pattern, bool ignoreCase, std::size_t blockSize)
{
    if (pattern.empty())
        throw std::invalid_argument("the pattern is empty");
    if (length < 0)
        throw std::invalid_argument("Finder: negative file length");
    impl_ = std::make_unique<Impl>(fd, length, std::move(pattern), ignoreCase, blockSize);
}

Finder::~Finder() = default;
Finder::Finder(Finder&&) noexcept = default;
Finder& Finder::operator=(Finder&&) noexcept = default;

void Finder::nameFile(std::string path) { impl_->reader.setPath(0, std::move(path)); }
void Finder::setCancelFlag(const std::atomic<bool>* cancel) { impl_->cancel = cancel; }
void Finder::setProgress(Progress progress) { impl_->progress = std::move(progress); }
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
