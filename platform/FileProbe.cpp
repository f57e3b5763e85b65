#include "platform/FileProbe.h"

#include "platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kInUse = -1000; // our own code for a lock held elsewhere
constexpr int kNotRegular = -1001;

} // namespace

std::string ioErrorText(const std::string& path, int err)
{
    std::string reason;
    if (err == kInUse)
        reason = "The file is in use by another process";
    else if (err == kNotRegular)
        reason = "Not a regular file";
    else
        reason = std::strerror(err);
    return "Cannot open file \"" + path + "\": " + reason + ".";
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
        ::close(fd);
        errno = err;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::int64_t probeFileSize(const std::string& path)
{
    struct stat st {};
    if (path.empty() || path.find('\0') != std::string::npos)
        throw IoError(ioErrorText(path, ENOENT));
    if (::stat(path.c_str(), &st) != 0)
        throw IoError(ioErrorText(path, errno));
    if (S_ISDIR(st.st_mode))
        throw IoError(ioErrorText(path, EISDIR));
    if (!S_ISREG(st.st_mode))
        throw IoError(ioErrorText(path, kNotRegular));
    int fd = openRegularForReading(path);
    if (fd < 0)
        throw IoError(ioErrorText(path, errno));
    // A shared lock test: refused while a slot (or another program) holds it.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        int err = errno == EWOULDBLOCK ? kInUse : errno;
        ::close(fd);
        throw IoError(ioErrorText(path, err));
    }
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        throw IoError(ioErrorText(path, err));
    }
    ::close(fd);
    return static_cast<std::int64_t>(st.st_size);
}

} // namespace platform
