#include "cli/Output.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

/// What a pipe we write to is grown to: a whole drained buffer goes in with
/// one write while the reader works through the one before, instead of
/// both sides waking every 64 KiB; through a pipe that costs more than
/// making the text.
constexpr int kPipeBytes = 1 << 20;

} // namespace

Output::Output(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity), buf_(new char[capacity])
{
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))
        return;
    // Never shrunk; a size above the system's limit is refused, which only
    // leaves the pipe as it was.
    const int now = ::fcntl(fd, F_GETPIPE_SZ);
    if (now >= 0 && now < kPipeBytes)
        ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
}

Output::~Output() = default;

void Output::append(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t n = text.size() < capacity_ ? text.size() : capacity_;
        char* p = reserve(n);
        std::memcpy(p, text.data(), n);
        commit(n);
        text.remove_prefix(n);
    }
}

bool Output::flush()
{
    drain();
    return open();
}

void Output::drain()
{
    std::size_t done = 0;
    if (beforeWrite_ && used_ > 0 && open())
        beforeWrite_();
    while (open() && done < used_) {
        const ssize_t n = ::write(fd_, buf_.get() + done, used_ - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EPIPE) {
            closed_ = true;
        } else {
            // write(2) returning 0 for a non-empty buffer makes no progress:
            // treat it as the device refusing more, like a full disk.
            error_ = n < 0 ? errno : ENOSPC;
        }
    }
    // Whatever could not be written is dropped: the output is over.
    used_ = 0;
}

} // namespace cli
