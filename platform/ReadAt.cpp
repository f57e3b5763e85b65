/*
 * Repeats pread, each time asking for what is still lacking, until n bytes are in, the file ends
 * or an error stops it.
 */
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstddef>
#include <limits>
#include <unistd.h>

namespace platform {

std::int64_t readAt(int fd, std::int64_t offset, void* buf, std::int64_t n)
{
    if (n < 0 || offset < 0) {
        errno = EINVAL;
        return -1;
    }
    // Nothing lies beyond the largest offset; asking there would be refused.
    const std::int64_t room = std::numeric_limits<std::int64_t>::max() - offset;
    // With offset 10 below the maximum, n = 100 becomes 10, so offset + got cannot overflow.
    if (n > room)
        n = room;
    auto* out = static_cast<char*>(buf);
    std::int64_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out + got, static_cast<std::size_t>(n - got), offset + got);
        if (r < 0 && errno == EINTR)
            continue;
        // Bytes from earlier passes are not reported.
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

} // namespace platform
