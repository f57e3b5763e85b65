#include "cli/InputFile.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/FileProbe.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace cli {

InputFile::InputFile(std::string path) : path_(std::move(path))
{
    platform::probeFileSize(path_); // the clear reason when it cannot be read
    fd_ = platform::openForReading(path_);
    if (fd_ < 0)
        throw platform::IoError::cannotOpen(path_, errno);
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

} // namespace cli
