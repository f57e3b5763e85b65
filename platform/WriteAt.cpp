/*
 * Loops over pwrite until the whole buffer is written or a call fails.
 */
#include "platform/WriteAt.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace platform {

std::int64_t writeAt(int fd, std::int64_t offset, const void* buf, std::int64_t n)
{
    if (n < 0 || offset < 0) {
        errno = EINVAL;
        return -1;
    }
    const auto* data = static_cast<const char*>(buf);
    std::int64_t done = 0;
    while (done < n) {
        // After 3 of 10 bytes went out at offset 100, this asks for 7 at 103.
        const ssize_t w = ::pwrite(fd, data + done, static_cast<std::size_t>(n - done), offset + done);
        if (w < 0 && errno == EINTR)
            continue;
        // Bytes written by earlier rounds stay in the file.
        if (w < 0)
            return -1;
        // Going on here could loop forever, as done would not grow.
        if (w == 0) {
            errno = ENOSPC;
            return -1;
        }
        done += w;
    }
    return n;
}

} // namespace platform
