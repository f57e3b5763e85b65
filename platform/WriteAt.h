#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace platform {

/// Writes all n bytes of buf at offset of fd with pwrite, going on after an
/// interrupted call and after a short write; the file position is not used.
/// Returns n, or -1 with errno set when the system refuses (a write that
/// takes nothing counts as a full disk, ENOSPC).
std::int64_t writeAt(int fd, std::int64_t offset, const void* buf, std::int64_t n);

} // namespace platform
