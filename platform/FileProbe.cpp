#include "platform/FileProbe.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kInUse = kErrorInUse;
constexpr int kNotRegular = kErrorNotRegular;

/// The whole content of a file whose size says 0, read without blocking (a
/// pseudo-file that waits for data answers EAGAIN instead of hanging). 0, or
/// the error number; EFBIG when it holds more than kSizelessLimit.
int readWhole(int fd, std::string& out)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    out.clear();
    char buf[65536];
    int err = 0;
    for (;;) {
        // Plain sequential reads: some pseudo-files do not answer pread.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        if (static_cast<std::int64_t>(out.size()) + n > kSizelessLimit) {
            err = EFBIG;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags);
    return err;
}

/// A descriptor of an unchanging in-memory file holding content, or -1.
int memoryCopy(const std::string& content)
{
    const int fd = ::memfd_create("duoscope-copy", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = err;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

/// True for a file whose stated size says nothing of its content: 0 (as in
/// /proc), or any file of sysfs, which all claim one page.
bool sizeless(int fd, const struct stat& st)
{
    constexpr long kSysfsMagic = 0x62656572;
    struct statfs fs {};
    return st.st_size == 0 || (::fstatfs(fd, &fs) == 0 && fs.f_type == kSysfsMagic);
}

/// Closes fd, keeping errno, and returns -1.
int failClosing(int fd, int err)
{
    ::close(fd);
    errno = err;
    return -1;
}

} // namespace

std::optional<FileId> fileIdOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int openRegularForReading(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK keeps a FIFO from waiting for a writer; we refuse it anyway.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = errno;
        if (err == 0 || S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode))
            err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        return failClosing(fd, err);
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int openForReading(const std::string& path, FileId* id)
{
    const int fd = openRegularForReading(path);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failClosing(fd, errno);
    if (id)
        *id = FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (!sizeless(fd, st))
        return fd;
    // Files in /proc and /sys say 0 and are made as they are read: one copy
    // gives every reader the same bytes and a length to bound them.
    std::string content;
    if (const int err = readWhole(fd, content))
        return failClosing(fd, err);
    if (content.empty() && st.st_size == 0)
        return fd; // truly empty
    const int copy = memoryCopy(content);
    if (copy < 0)
        return failClosing(fd, errno);
    ::close(fd);
    return copy;
}

std::int64_t lengthOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

FileLook lookAt(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::int64_t probeFileSize(const std::string& path)
{
    struct stat st {};
    if (path.empty() || path.find('\0') != std::string::npos)
        throw IoError::cannotOpen(path, ENOENT);
    if (::stat(path.c_str(), &st) != 0)
        throw IoError::cannotOpen(path, errno);
    if (S_ISDIR(st.st_mode))
        throw IoError::cannotOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw IoError::cannotOpen(path, kNotRegular);
    int fd = openRegularForReading(path);
    if (fd < 0)
        throw IoError::cannotOpen(path, errno);
    // A shared lock test: refused while a writer holds an exclusive lock.
    int err = 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        err = errno == EWOULDBLOCK ? kInUse : errno;
    else if (::fstat(fd, &st) != 0)
        err = errno;
    std::int64_t size = static_cast<std::int64_t>(st.st_size);
    if (err == 0 && sizeless(fd, st)) {
        std::string content;
        err = readWhole(fd, content);
        size = static_cast<std::int64_t>(content.size());
    }
    ::close(fd);
    if (err != 0)
        throw IoError::cannotOpen(path, err);
    return size;
}

} // namespace platform
