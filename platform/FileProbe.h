#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// What identifies a file whichever path reaches it: a hard link and a
/// symbolic link to a file share its identity.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

/// The identity of the file at path (links followed), or nothing when it
/// cannot be looked up.
std::optional<FileId> fileIdOf(const std::string& path);

/// The most a pseudo-file may hold: a file whose size says 0 (/proc) or
/// says nothing (sysfs) is measured and read by taking its whole content
/// into memory.
constexpr std::int64_t kSizelessLimit = std::int64_t{64} << 20;

/// Length in bytes of the regular file at path. Throws IoError with the path
/// and the system's reason when it is missing, not a regular file (a
/// directory, FIFO, socket or device), unreadable, or held by a writer's
/// exclusive lock ("in use"). A file that says it is empty is measured by
/// reading it (so is a sysfs file), and refused when it holds more than
/// kSizelessLimit. Never
/// blocks on a FIFO.
std::int64_t probeFileSize(const std::string& path);

/// Opens a regular file (or a link to one) read-only without blocking on
/// special files; the descriptor, or -1 with errno set (EISDIR for a
/// directory, EINVAL for any other non-regular file).
int openRegularForReading(const std::string& path);

/// openRegularForReading, except that a pseudo-file (size 0 but content, or
/// sysfs) comes back as a descriptor of an in-memory copy of it, so
/// that every read sees one content of one length. -1 with errno set on
/// failure (EFBIG when the content exceeds kSizelessLimit). When id is
/// given it receives the identity of the file itself, not of the copy.
int openForReading(const std::string& path, FileId* id = nullptr);

/// The length of the file open as fd, or -1.
std::int64_t lengthOf(int fd);

/// What one look at an open file tells: its length and when it was last
/// written (nanoseconds since the epoch); both -1 when it cannot be asked.
struct FileLook {
    std::int64_t length = -1;
    std::int64_t written = -1;
};
FileLook lookAt(int fd);

} // namespace platform
