#include "cli/InputFile.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/FileProbe.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <utility>

namespace cli {

InputFile::InputFile(std::string path) : path_(std::move(path))
{
    platform::probeFileSize(path_); // the clear message when it cannot be read
    fd_ = platform::openForReading(path_);
    if (fd_ < 0)
        throw platform::IoError(platform::ioErrorText(path_, errno));
    // The length of what is open: a pseudo-file is an in-memory copy.
    size_ = platform::lengthOf(fd_);
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), size_(other.size_), fd_(std::exchange(other.fd_, -1))
{
}

std::size_t InputFile::readAt(std::int64_t offset, void* buf, std::size_t n) const
{
    // Nothing lies beyond the largest offset; asking there would be refused.
    const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - offset);
    if (n > room)
        n = static_cast<std::size_t>(room);
    auto* out = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, out + got, n - got, offset + static_cast<std::int64_t>(got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw platform::IoError("Cannot read file \"" + path_ + "\": " + std::strerror(errno) + ".");
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

} // namespace cli
