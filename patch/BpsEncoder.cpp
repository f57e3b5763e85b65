#include "patch/BpsEncoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/Varints.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdlib>

namespace patch {

namespace {

enum Command { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };
constexpr std::int64_t kChunk = 1 << 16;
/// TargetRead bytes gathered before one action takes them.
constexpr std::size_t kMaxRead = std::size_t{1} << 20;

/// A relative offset: its size shifted up by one, the sign in bit 0.
std::uint64_t signedOffset(std::int64_t d)
{
    return (static_cast<std::uint64_t>(d < 0 ? -d : d) << 1) | (d < 0 ? 1u : 0u);
}

void putLe32(PatchOutput& out, std::uint32_t v)
{
    const std::uint8_t b[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                              static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    out.put(b, sizeof b);
}

} // namespace

BpsEncoder::BpsEncoder(PatchOutput& out, const FileBytes& file1, const FileBytes& file2)
    : out_(out), file1_(file1), file2_(file2), chunk_(kChunk)
{
    std::vector<std::uint8_t> header = {'B', 'P', 'S', '1'};
    putBpsInt(header, static_cast<std::uint64_t>(file1.length));
    putBpsInt(header, static_cast<std::uint64_t>(file2.length));
    putBpsInt(header, 0); // no metadata
    out_.put(header);
}

void BpsEncoder::action(int command, std::int64_t length)
{
    scratch_.clear();
    putBpsInt(scratch_, (static_cast<std::uint64_t>(length - 1) << 2) | static_cast<std::uint64_t>(command));
    out_.put(scratch_);
}

void BpsEncoder::flushRead()
{
    if (read_.empty())
        return;
    action(kTargetRead, static_cast<std::int64_t>(read_.size()));
    out_.put(read_);
    read_.clear();
}

void BpsEncoder::copy(std::int64_t from1, std::int64_t n)
{
    if (n <= 0)
        return;
    flushRead();
    if (from1 == target_) {
        action(kSourceRead, n);
    } else {
        action(kSourceCopy, n);
        scratch_.clear();
        putBpsInt(scratch_, signedOffset(from1 - sourceRelative_));
        out_.put(scratch_);
        sourceRelative_ = from1 + n;
    }
    target_ += n;
}

void BpsEncoder::literal(std::int64_t n)
{
    while (n > 0) {
        const std::int64_t k = std::min(n, kChunk);
        file2_.read(target_, chunk_.data(), k);
        const std::uint8_t* data = chunk_.data();
        for (std::int64_t i = 0; i < k;) {
            std::int64_t j = i + 1;
            while (j < k && data[j] == data[i])
                ++j;
            if (j - i >= kMinRun) {
                read_.push_back(data[i]);
                flushRead();
                const std::int64_t first = target_ + i; // the run's first byte, just read
                action(kTargetCopy, j - i - 1);
                scratch_.clear();
                putBpsInt(scratch_, signedOffset(first - targetRelative_));
                out_.put(scratch_);
                targetRelative_ = first + (j - i - 1);
            } else {
                read_.insert(read_.end(), data + i, data + j);
                if (read_.size() >= kMaxRead) {
                    // The bytes before target_ + j are described once read_ is out.
                    flushRead();
                }
            }
            i = j;
        }
        target_ += k;
        n -= k;
    }
}

void BpsEncoder::finish()
{
    flushRead();
    crc1_ = file1_.crc32();
    crc2_ = file2_.crc32();
    putLe32(out_, crc1_);
    putLe32(out_, crc2_);
    putLe32(out_, out_.crc());
}

} // namespace patch
