#include "patch/IpsEncoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/PatchError.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <string>

namespace patch {

namespace {

constexpr std::int64_t kChunk = 1 << 16;

} // namespace

IpsEncoder::IpsEncoder(PatchOutput& out, const FileBytes& file1, const FileBytes& file2)
    : out_(out), file1_(file1), file2_(file2), chunk1_(kChunk), chunk2_(kChunk)
{
    if (file2.length > kLimit)
        throw PatchError("IPS holds files of up to 16 MiB (16777216 bytes); FILE2 has " +
                         std::to_string(file2.length) + " bytes: write VCDIFF or BPS instead");
    if (file2.length < file1.length && file2.length >= kLimit)
        throw PatchError("IPS can cut a file only to less than 16 MiB (16777216 bytes); FILE2 has " +
                         std::to_string(file2.length) + " bytes: write VCDIFF or BPS instead");
    const std::uint8_t magic[] = {'P', 'A', 'T', 'C', 'H'};
    out_.put(magic, sizeof magic);
}

void IpsEncoder::copy(std::int64_t from1, std::int64_t n)
{
    if (from1 == target_) {
        flushRecord();
        target_ += n; // the same bytes at the same offsets: nothing to write
        return;
    }
    compare(n);
}

void IpsEncoder::literal(std::int64_t n) { compare(n); }

void IpsEncoder::compare(std::int64_t n)
{
    while (n > 0) {
        const std::int64_t k = std::min(n, kChunk);
        file2_.read(target_, chunk2_.data(), k);
        // File 1 may end inside the chunk: every byte after its end differs.
        const std::int64_t have1 = std::clamp<std::int64_t>(file1_.length - target_, 0, k);
        file1_.read(target_, chunk1_.data(), have1);
        for (std::int64_t i = 0; i < k; ++i) {
            const std::int64_t at = target_ + i;
            const bool differs = i >= have1 || chunk1_[static_cast<std::size_t>(i)] != chunk2_[static_cast<std::size_t>(i)];
            if (differs) {
                if (pendingAt_ >= 0 && at != pendingAt_ + static_cast<std::int64_t>(pending_.size()))
                    flushRecord();
                if (pendingAt_ < 0)
                    pendingAt_ = at;
                pending_.push_back(chunk2_[static_cast<std::size_t>(i)]);
                pendingEnd_ = at + 1;
            } else if (pendingAt_ >= 0) {
                if (at - pendingEnd_ + 1 >= kJoin)
                    flushRecord();
                else
                    pending_.push_back(chunk2_[static_cast<std::size_t>(i)]);
            }
        }
        target_ += k;
        n -= k;
    }
}

void IpsEncoder::flushRecord()
{
    if (pendingAt_ < 0)
        return;
    pending_.resize(static_cast<std::size_t>(pendingEnd_ - pendingAt_)); // equal bytes at its end are not needed
    const std::uint8_t* data = pending_.data();
    const std::int64_t n = static_cast<std::int64_t>(pending_.size());
    // Runs long enough for an RLE record go as one; the rest as plain records.
    std::int64_t plain = 0;
    for (std::int64_t i = 0; i < n;) {
        std::int64_t j = i + 1;
        while (j < n && data[j] == data[i])
            ++j;
        if (j - i >= kMinRun) {
            record(pendingAt_ + plain, data + plain, i - plain);
            for (std::int64_t at = i; at < j;) {
                std::int64_t size = std::min(kMaxRecord, j - at);
                std::int64_t start = pendingAt_ + at;
                if (start == kEofOffset) {
                    record(start, data + at, 1); // plain records step over the offset
                    ++at;
                    continue;
                }
                header(start, 0);
                const std::uint8_t rle[] = {static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size),
                                            data[at]};
                out_.put(rle, sizeof rle);
                at += size;
            }
            plain = j;
        }
        i = j;
    }
    record(pendingAt_ + plain, data + plain, n - plain);
    pendingAt_ = -1;
    pending_.clear();
}

void IpsEncoder::record(std::int64_t at, const std::uint8_t* data, std::int64_t n)
{
    while (n > 0) {
        if (at == kEofOffset) {
            // Start a byte earlier: the target's own byte there, written
            // again, changes nothing.
            std::uint8_t two[2] = {0, data[0]};
            file2_.read(at - 1, two, 1);
            header(at - 1, 2);
            out_.put(two, 2);
            ++at, ++data, --n;
            continue;
        }
        const std::int64_t size = std::min(kMaxRecord, n);
        header(at, size);
        out_.put(data, static_cast<std::size_t>(size));
        at += size;
        data += size;
        n -= size;
    }
}

void IpsEncoder::header(std::int64_t at, std::int64_t size)
{
    const std::uint8_t h[] = {static_cast<std::uint8_t>(at >> 16), static_cast<std::uint8_t>(at >> 8),
                              static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(size >> 8),
                              static_cast<std::uint8_t>(size)};
    out_.put(h, sizeof h);
    ++records_;
}

void IpsEncoder::finish()
{
    flushRecord();
    const std::uint8_t eof[] = {'E', 'O', 'F'};
    out_.put(eof, sizeof eof);
    if (file2_.length < file1_.length) {
        const std::int64_t n = file2_.length;
        const std::uint8_t cut[] = {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                                    static_cast<std::uint8_t>(n)};
        out_.put(cut, sizeof cut);
    }
}

} // namespace patch
