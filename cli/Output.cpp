#include "cli/Output.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace cli {

Output::Output(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity), buf_(new char[capacity]) {}

Output::~Output() = default;

char* Output::reserve(std::size_t n)
{
    if (capacity_ - used_ < n)
        drain();
    return buf_.get() + used_;
}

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
