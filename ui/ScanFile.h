#pragma once

// --- System ----------------------------------------------------------------
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ui {

/// A descriptor of our own on the file behind a slot's descriptor, so a
/// worker can read on while the slot is closed or opened again. Opened
/// through /proc, it carries no lock and so never holds the file for us.
class ScanFile {
public:
    explicit ScanFile(int slotFd)
    {
        if (slotFd >= 0)
            fd_ = ::open(("/proc/self/fd/" + std::to_string(slotFd)).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~ScanFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ScanFile(const ScanFile&) = delete;
    ScanFile& operator=(const ScanFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace ui
