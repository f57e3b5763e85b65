#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace platform {

/// Reads n bytes at offset from fd into buf with pread, going on after an
/// interrupted call and after a short read; the file position is not used.
/// Returns the number read, fewer than n only at the end of the file, or -1
/// with errno set when the system refuses (n < 0 is EINVAL).
std::int64_t readAt(int fd, std::int64_t offset, void* buf, std::int64_t n);

} // namespace platform
