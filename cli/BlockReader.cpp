/*
 * Serves small reads from one buffered block, refilling it from the asked offset when the request
 * is not covered.
 */
#include "cli/BlockReader.h"

namespace cli {

BlockReader::BlockReader(const InputFile& file, std::size_t block)
    : file_(file), block_(block), buf_(new std::uint8_t[block])
{
}

BlockReader::Bytes BlockReader::at(std::int64_t offset, std::size_t n)
{
    const auto want = static_cast<std::int64_t>(n);
    const bool inside = filled_ && offset >= base_ && offset - base_ <= length_;
    // Once the end was seen, a short answer is final: with 10 bytes held from offset 0, asking for
    // 16 at 4 gives 6 without another read.
    if (!(inside && (offset - base_ + want <= length_ || endSeen_))) {
        length_ = static_cast<std::int64_t>(file_.readAt(offset, buf_.get(), block_));
        base_ = offset;
        endSeen_ = length_ < static_cast<std::int64_t>(block_);
        filled_ = true;
    }
    const std::int64_t from = offset - base_;
    const std::int64_t left = length_ - from;
    return Bytes{buf_.get() + from, left < want ? left : want};
}

} // namespace cli
