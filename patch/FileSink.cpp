#include "patch/FileSink.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/WriteAt.h"

// --- System ----------------------------------------------------------------
#include <cerrno>

namespace patch {

void FileSink::write(const std::uint8_t* data, std::size_t n)
{
    const auto count = static_cast<std::int64_t>(n);
    if (platform::writeAt(fd_, written_, data, count) < 0)
        throw platform::IoError::cannotWrite(path_, errno);
    written_ += count;
}

} // namespace patch
