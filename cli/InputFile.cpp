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
    size_ = platform::probeFileSize(path_);
    fd_ = platform::openRegularForReading(path_);
    if (fd_ < 0)
        throw platform::IoError(platform::ioErrorText(path_, errno));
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
