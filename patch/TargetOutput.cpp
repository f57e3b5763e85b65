/*
 * Writes the output file through a 1 MiB buffer while letting callers read back or copy what they
 * have put. The output is the first flushed_ bytes, which are in the file, followed by the first
 * used_ bytes of buffer_; read() joins the two. Sequential puts go through sums() on their way
 * into the buffer. Operations that need the file itself to be up to date call flush() first.
 */
#include "patch/TargetOutput.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/ReadAt.h"
#include "platform/WriteAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace patch {

namespace {

constexpr std::size_t kBuffer = std::size_t{1} << 20;
constexpr std::uint32_t kAdlerBase = 65521;
/// Bytes Adler-32 can sum before its 32-bit sums must be reduced.
constexpr std::size_t kAdlerStretch = 5552;

} // namespace

// buffer_ keeps its full size throughout; used_ says how much of it holds data.
TargetOutput::TargetOutput(int fd, std::string path) : fd_(fd), path_(std::move(path)), buffer_(kBuffer) {}

void TargetOutput::fail(int code) const { throw platform::IoError::cannotWrite(path_, code); }

void TargetOutput::sums(const std::uint8_t* data, std::size_t n)
{
    if (keepCrc_)
        crc_.add(data, n);
    if (!keepAdler_)
        return;
    // Adler-32 keeps a sum of the bytes and a sum of those sums. From a = 1 and b = 0, the single
    // byte 0x61 makes both 98, so adler() gives 0x00620062.
    std::uint32_t a = adlerA_, b = adlerB_;
    while (n > 0) {
        const std::size_t k = std::min(n, kAdlerStretch);
        for (std::size_t i = 0; i < k; ++i) {
            a += data[i];
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
        data += k;
        n -= k;
    }
    adlerA_ = a, adlerB_ = b;
}

// Flushes only when more bytes come and the buffer is full, so it may be left full on return.
void TargetOutput::append(const std::uint8_t* data, std::size_t n)
{
    sums(data, n);
    while (n > 0) {
        if (used_ == buffer_.size())
            flush();
        const std::size_t k = std::min(n, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, data, k);
        used_ += k;
        data += k;
        n -= k;
    }
}

void TargetOutput::put(const std::uint8_t* data, std::int64_t n) { append(data, static_cast<std::size_t>(n)); }

void TargetOutput::putRun(std::uint8_t byte, std::int64_t n)
{
    // One block of at most 1 MiB serves the whole run: 2.5 MiB go out as 1, 1 and 0.5 MiB.
    scratch_.assign(static_cast<std::size_t>(std::min<std::int64_t>(n, kBuffer)), byte);
    while (n > 0) {
        const std::int64_t k = std::min<std::int64_t>(n, static_cast<std::int64_t>(scratch_.size()));
        append(scratch_.data(), static_cast<std::size_t>(k));
        n -= k;
    }
}

void TargetOutput::putFrom(const FileBytes& source, std::int64_t offset, std::int64_t n)
{
    // Long stretches with no checksum to keep go from file to file in the
    // kernel, which may share the blocks instead of copying them, as cp does.
    if (n >= static_cast<std::int64_t>(kBuffer) && !keepCrc_ && !keepAdler_ && source.source.plain() && !plainCopy_) {
        // Earlier bytes must be in the file first: flushed_ is then the true end of the output,
        // where the kernel is to write.
        flush();
        loff_t in = offset, to = flushed_;
        while (n > 0) {
            const ssize_t r = ::copy_file_range(source.source.fd, &in, fd_, &to, static_cast<std::size_t>(n), 0);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                // Refused (another file system, an old kernel), failed or the
                // source ended: the plain copy goes on, and says which.
                plainCopy_ = r < 0;
                break;
            }
            n -= r;
        }
        // in and to stand where the kernel stopped and n is what it left, so the loop below
        // carries on from there.
        offset = in;
        flushed_ = to;
    }
    while (n > 0) {
        if (used_ == buffer_.size())
            flush();
        const std::int64_t k = std::min<std::int64_t>(n, static_cast<std::int64_t>(buffer_.size() - used_));
        std::uint8_t* to = buffer_.data() + used_;
        source.read(offset, to, k); // straight into the buffer: no second copy
        sums(to, static_cast<std::size_t>(k));
        used_ += static_cast<std::size_t>(k);
        offset += k;
        n -= k;
    }
}

void TargetOutput::copyWithin(std::int64_t from, std::int64_t n)
{
    const std::int64_t distance = size() - from;
    if (distance <= 0)
        throw std::logic_error("TargetOutput::copyWithin from the future");
    // With 10 bytes written, copying 5 from offset 8 has a distance of 2 and gives bytes 8, 9, 8,
    // 9, 8. Building a large pattern avoids reading two bytes at a time.
    if (distance < n && distance < static_cast<std::int64_t>(kBuffer)) {
        // The copy repeats the last distance bytes: one period, repeated.
        std::vector<std::uint8_t> period(static_cast<std::size_t>(distance));
        read(from, period.data(), distance);
        // Whole periods only, so that each new round of the pattern starts in step with the last.
        const std::int64_t periods = std::max<std::int64_t>(1, static_cast<std::int64_t>(kBuffer) / distance);
        std::vector<std::uint8_t> pattern;
        pattern.reserve(static_cast<std::size_t>(periods * distance));
        for (std::int64_t i = 0; i < periods; ++i)
            pattern.insert(pattern.end(), period.begin(), period.end());
        while (n > 0) {
            const std::int64_t k = std::min<std::int64_t>(n, static_cast<std::int64_t>(pattern.size()));
            append(pattern.data(), static_cast<std::size_t>(k));
            n -= k;
        }
        return;
    }
    scratch_.resize(kBuffer);
    while (n > 0) {
        // from and size() advance together, so the distance stays the same and the bytes read are
        // always written already. They pass through scratch_ because append() may flush and refill
        // buffer_.
        const std::int64_t k = std::min<std::int64_t>({n, static_cast<std::int64_t>(kBuffer), size() - from});
        read(from, scratch_.data(), k);
        append(scratch_.data(), static_cast<std::size_t>(k));
        from += k;
        n -= k;
    }
}

void TargetOutput::read(std::int64_t at, std::uint8_t* out, std::int64_t n)
{
    // With flushed_ at 100, reading 30 bytes from 90 takes 10 from the file and 20 from the start
    // of the buffer.
    if (at < flushed_) {
        const std::int64_t k = std::min(n, flushed_ - at);
        const std::int64_t got = platform::readAt(fd_, at, out, k);
        if (got != k)
            fail(got < 0 ? errno : platform::kErrorUnexpectedEnd);
        at += k, out += k, n -= k;
    }
    if (n > 0)
        std::memcpy(out, buffer_.data() + (at - flushed_), static_cast<std::size_t>(n));
}

void TargetOutput::flush()
{
    if (platform::writeAt(fd_, flushed_, buffer_.data(), static_cast<std::int64_t>(used_)) < 0)
        fail(errno);
    // Only after a successful write do the bytes count as being in the file; size() is the same
    // before and after.
    flushed_ += static_cast<std::int64_t>(used_);
    used_ = 0;
}

void TargetOutput::writeAt(std::int64_t at, const std::uint8_t* data, std::int64_t n)
{
    // Were bytes of this range still buffered, a later flush would write the old ones over the
    // new. The running CRC and Adler sums do not see what is written here; crcOfAll() does.
    flush();
    if (platform::writeAt(fd_, at, data, n) < 0)
        fail(errno);
    // With 100 bytes in the file, 20 written at 90 make it 110, while 5 written there leave it at
    // 100.
    flushed_ = std::max(flushed_, at + n);
}

void TargetOutput::truncate(std::int64_t length)
{
    flush();
    if (::ftruncate(fd_, length) != 0)
        fail(errno);
    flushed_ = length;
}

// Sums with a Crc32 of its own, so the running crc_ is left as it was.
std::uint32_t TargetOutput::crcOfAll()
{
    flush();
    platform::Crc32 crc;
    scratch_.resize(kBuffer);
    for (std::int64_t at = 0; at < flushed_;) {
        const std::int64_t k = std::min<std::int64_t>(static_cast<std::int64_t>(kBuffer), flushed_ - at);
        read(at, scratch_.data(), k);
        crc.add(scratch_.data(), static_cast<std::size_t>(k));
        at += k;
    }
    return crc.value();
}

} // namespace patch
