#pragma once

// --- System ----------------------------------------------------------------
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

/// A descriptor of our own on the file behind another descriptor (a
/// slot's), so a long operation can read on while the slot is closed or
/// opened again. Opened through /proc, it carries no lock and so never
/// holds the file for us. fd() is negative when the file could not be
/// reopened (or the descriptor given was).
class ReopenedFile {
public:
    explicit ReopenedFile(int slotFd)
    {
        if (slotFd >= 0)
            fd_ = ::open(("/proc/self/fd/" + std::to_string(slotFd)).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~ReopenedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReopenedFile(const ReopenedFile&) = delete;
    ReopenedFile& operator=(const ReopenedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace platform
