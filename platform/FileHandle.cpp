/*
 * Ties a locked descriptor to a read position and optional edits, which open, close and swap
 * change together. Reads start at the handle's own position and go through source(), so edits
 * apply to them.
 */
#include "platform/FileHandle.h"

// --- Project ---------------------------------------------------------------
#include "platform/FileProbe.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

FileHandle::~FileHandle()
{
    close();
}

bool FileHandle::open(const std::string& path)
{
    // Closed before the attempt, so a failed open leaves the handle closed, not on the earlier
    // file.
    close();
    FileId id;
    int fd = openForReading(path, &id);
    if (fd < 0)
        return false;
    // Shared: readers may share the file; a writer's exclusive lock is not.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    pos_ = 0;
    id_ = id;
    return true;
}

void FileHandle::close()
{
    if (fd_ >= 0) {
        ::close(fd_); // also drops the lock
        fd_ = -1;
    }
    pos_ = 0;
    id_ = FileId{};
    edits_.reset();
}

void FileHandle::swap(FileHandle& other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(pos_, other.pos_);
    std::swap(id_, other.id_);
    edits_.swap(other.edits_);
}

std::int64_t FileHandle::seek(std::int64_t offset)
{
    if (fd_ < 0 || offset < 0)
        return -1;
    // Not compared with the length: a position past the end is accepted here.
    pos_ = offset;
    return pos_;
}

std::int64_t FileHandle::read(void* buf, std::int64_t count)
{
    if (fd_ < 0 || count < 0)
        return -1;
    const std::int64_t got = readAt(source(), pos_, buf, count);
    // Neither the end (0) nor a failure (-1) moves the position.
    if (got > 0)
        pos_ += got;
    return got;
}

} // namespace platform
