#include "patch/FileSink.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <unistd.h>

namespace patch {

void FileSink::write(const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd_, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            throw platform::IoError::cannotWrite(path_, w < 0 ? errno : ENOSPC);
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

} // namespace patch
