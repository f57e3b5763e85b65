#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// A file held for reading by one slot: opened read-only and unshared (an
/// exclusive flock, so the other slot and any program that asks for a lock
/// are refused while it is held). Closing twice, or closing a handle that
/// never opened, is harmless.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    /// Opens path; false when it does not exist, is not a regular file,
    /// cannot be read or is held by someone else. Any earlier file is closed.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    /// Moves to offset from the start; the new position, or -1 when the
    /// handle is closed or the offset is negative.
    std::int64_t seek(std::int64_t offset);

    /// Reads up to count bytes at the position and moves past them; the number
    /// read (0 at the end of the file) or -1 on failure.
    std::int64_t read(void* buf, std::int64_t count);

private:
    int fd_ = -1;
    std::int64_t pos_ = 0;
};

} // namespace platform
