#include "compare/BlockReader.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace compare {

BlockReader::BlockReader(File first, File second, std::size_t capacity, bool skipHoles)
    : BlockReader(2, std::move(first), std::move(second), capacity, skipHoles)
{
}

BlockReader::BlockReader(File only, std::size_t capacity, bool skipHoles)
    : BlockReader(1, std::move(only), File{}, capacity, skipHoles)
{
}

BlockReader::BlockReader(int files, File first, File second, std::size_t capacity, bool skipHoles)
    : file_{std::move(first), std::move(second)}, files_(files), capacity_(std::max<std::size_t>(capacity, 1)),
      skipHoles_(skipHoles)
{
    for (int f = 0; f < files_; ++f) {
        if (file_[f].length < 0)
            throw std::invalid_argument("BlockReader: negative file length");
        // Page-aligned, whatever the allocator gives: the system copies into
        // an aligned buffer markedly faster.
        buf_[f].reset(new std::uint8_t[capacity_ + kAlign]);
        const auto at = reinterpret_cast<std::uintptr_t>(buf_[f].get());
        data_[f] = buf_[f].get() + ((kAlign - at % kAlign) % kAlign);
    }
}

BlockReader::~BlockReader() = default;
BlockReader::BlockReader(BlockReader&&) noexcept = default;
BlockReader& BlockReader::operator=(BlockReader&&) noexcept = default;

void BlockReader::forget()
{
    held_ = Block{};
    holding_ = false;
    ended_[0] = ended_[1] = false;
    known_[0] = known_[1] = Extent{};
}

void BlockReader::reframe(int f, std::int64_t base, std::int64_t length)
{
    if (length < 0)
        throw std::invalid_argument("BlockReader: negative file length");
    file_[f].base = base;
    file_[f].length = length;
    forget();
}

const BlockReader::Block& BlockReader::load(std::int64_t start, std::int64_t end)
{
    if (start < 0 || end < start || static_cast<std::uint64_t>(end - start) > capacity_)
        throw std::invalid_argument("BlockReader: block out of range");
    held_ = Block{}; // a failed read leaves nothing held
    holding_ = false;
    Block k;
    k.start = start;
    bool allHole = skipHoles_;
    for (int f = 0; f < files_ && allHole; ++f)
        allHole = isHole(f, start, std::min(end, file_[f].length));
    k.hole = allHole;
    for (int f = 0; f < files_; ++f) {
        const std::int64_t stop = std::clamp(file_[f].length, start, end);
        k.count[f] = k.hole ? stop - start : readInto(f, start, stop);
        k.data[f] = data_[f];
        ended_[f] = k.count[f] < end - start;
    }
    held_ = k;
    holding_ = true;
    return held_;
}

BlockReader::Bytes BlockReader::bytesAt(std::int64_t offset, std::int64_t n)
{
    // The held block serves when it holds [offset, offset + n) of each file,
    // or all that the file has from offset on.
    bool served = holding_ && !held_.hole && offset >= held_.start;
    for (int f = 0; f < files_ && served; ++f) {
        const std::int64_t from = offset - held_.start;
        served = from <= held_.count[f] && (from + n <= held_.count[f] || ended_[f]);
    }
    if (!served) {
        const Block& k = load(offset, offset + std::min(static_cast<std::int64_t>(capacity_), INT64_MAX - offset));
        for (int f = 0; f < files_ && k.hole; ++f)
            std::memset(data_[f], 0, static_cast<std::size_t>(k.count[f]));
        held_.hole = false; // the zeros are in the buffers now
    }
    Bytes b;
    for (int f = 0; f < files_; ++f) {
        const std::int64_t from = offset - held_.start;
        b.data[f] = held_.data[f] + from;
        b.count[f] = std::clamp<std::int64_t>(held_.count[f] - from, 0, n);
    }
    return b;
}

bool BlockReader::isHole(int f, std::int64_t start, std::int64_t end)
{
    if (end <= start)
        return true; // nothing of this file lies there
    if (!file_[f].source.plain())
        return false;
    Extent& k = known_[f];
    // Asks the file system only when start leaves the extent it last
    // described, so a file without holes costs two calls in all.
    if (start < k.start || start >= k.end)
        k = probe(f, start);
    return k.hole && end <= k.end;
}

BlockReader::Extent BlockReader::probe(int f, std::int64_t p) const
{
    // Any answer the file system does not give plainly counts as data, which
    // is always safe to read.
    const std::int64_t len = file_[f].length;
    const std::int64_t base = file_[f].base;
    const off_t data = ::lseek(file_[f].source.fd, base + p, SEEK_DATA);
    if (data < 0) {
        // No data from p on: a hole to the end, or the file now ends
        // before p (it shrank), which a read must find and report.
        const bool noData = errno == ENXIO;
        const off_t end = ::lseek(file_[f].source.fd, 0, SEEK_END);
        return noData && end - base >= len ? Extent{p, len, true} : Extent{p, len, false};
    }
    if (data - base > p)
        return Extent{p, data - base, true};
    const off_t hole = ::lseek(file_[f].source.fd, base + p, SEEK_HOLE);
    return Extent{p, hole - base > p ? hole - base : len, false};
}

std::int64_t BlockReader::readInto(int f, std::int64_t start, std::int64_t end)
{
    const std::int64_t got = platform::readAt(file_[f].source, file_[f].base + start, data_[f], end - start);
    if (got < 0)
        throw readError(f, errno);
    return got;
}

platform::IoError BlockReader::readError(int f, int code) const
{
    return platform::IoError::cannotRead(file_[f].path, f + 1, code);
}

} // namespace compare
