#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Length in bytes of the regular file at path. Throws IoError with the path
/// and the system's reason when it is missing, not a regular file (a
/// directory, FIFO, socket or device), unreadable, or held by someone else
/// ("in use"). Never blocks on a FIFO.
std::int64_t probeFileSize(const std::string& path);

/// Opens a regular file (or a link to one) read-only without blocking on
/// special files; the descriptor, or -1 with errno set (EISDIR for a
/// directory, EINVAL for any other non-regular file).
int openRegularForReading(const std::string& path);

/// The message of an IoError for path and errno value err.
std::string ioErrorText(const std::string& path, int err);

} // namespace platform
