#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"
#include "platform/FileProbe.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

/// A file held for reading by one slot: opened read-only under a shared
/// flock, so other readers (another window, the headless mode) may read it
/// while a writer that asks for an exclusive lock is kept out. A file whose
/// size says 0 but which has content (/proc, /sys) is held as an in-memory
/// copy (see openForReading). Closing twice, or closing a handle that never
/// opened, is harmless.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    /// Opens path; false when it does not exist, is not a regular file,
    /// cannot be read or is locked by a writer. Any earlier file is closed.
    bool open(const std::string& path);
    void close();
    /// Trades files (and their edits) with other.
    void swap(FileHandle& other) noexcept;
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    /// The identity of the file opened (of the file itself, also when an
    /// in-memory copy of it is held).
    const FileId& id() const { return id_; }
    /// The length of what is held, or -1 when closed.
    std::int64_t length() const { return fd_ >= 0 ? lengthOf(fd_) : -1; }
    /// The length of what is held and when it was last written, in one
    /// look; both -1 when closed.
    FileLook look() const { return fd_ >= 0 ? lookAt(fd_) : FileLook{}; }

    /// Moves to offset from the start; the new position, or -1 when the
    /// handle is closed or the offset is negative.
    std::int64_t seek(std::int64_t offset);

    /// Reads up to count bytes at the position and moves past them; the number
    /// read (0 at the end of the file) or -1 on failure. Edited, the
    /// content read is the edited one.
    std::int64_t read(void* buf, std::int64_t count);

    /// The bytes that reads give from now on: content over this file, or
    /// the file itself again (nullptr). Closing drops them.
    void setEdits(std::shared_ptr<const PieceTable> content) { edits_ = std::move(content); }
    const std::shared_ptr<const PieceTable>& edits() const { return edits_; }
    /// What every read of the slot's bytes goes through.
    ByteSource source() const { return ByteSource(fd_, edits_); }

private:
    int fd_ = -1;
    std::int64_t pos_ = 0;
    FileId id_;
    std::shared_ptr<const PieceTable> edits_;
};

} // namespace platform
