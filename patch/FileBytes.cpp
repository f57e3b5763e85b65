#include "patch/FileBytes.h"

// --- Project ---------------------------------------------------------------
#include "platform/Crc32.h"
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <vector>

namespace patch {

void FileBytes::read(std::int64_t offset, std::uint8_t* buf, std::int64_t n) const
{
    if (n <= 0)
        return;
    const std::int64_t got = platform::readAt(source, offset, buf, n);
    if (got < 0)
        throw platform::IoError::cannotRead(path, number, errno);
    if (got < n)
        throw platform::IoError::cannotRead(path, number, platform::kErrorUnexpectedEnd);
}

std::uint32_t FileBytes::crc32() const
{
    constexpr std::int64_t kBlock = std::int64_t{1} << 20;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min(kBlock, std::max<std::int64_t>(length, 1))));
    platform::Crc32 crc;
    for (std::int64_t at = 0; at < length;) {
        const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), length - at);
        read(at, buf.data(), n);
        crc.add(buf.data(), static_cast<std::size_t>(n));
        at += n;
    }
    return crc.value();
}

} // namespace patch
