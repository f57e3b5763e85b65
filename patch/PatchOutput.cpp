/*
 * Gathers small writes in a 64 KiB buffer ahead of the sink, counting and summing the bytes as
 * they come in.
 */
#include "patch/PatchOutput.h"

namespace patch {

void PatchOutput::put(const std::uint8_t* data, std::size_t n)
{
    crc_.add(data, n);
    length_ += static_cast<std::int64_t>(n);
    if (buffer_.size() + n > kBuffer)
        flush();
    // The buffer is empty by now, so writing past it keeps the order.
    if (n >= kBuffer) {
        sink_.write(data, n);
        return;
    }
    buffer_.insert(buffer_.end(), data, data + n);
}

void PatchOutput::flush()
{
    if (!buffer_.empty())
        sink_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

} // namespace patch
