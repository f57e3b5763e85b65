#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/FileProbe.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

/// One stretch of the new content, in order: length bytes of the original
/// file from sourceOffset (data == nullptr), or length bytes held in memory
/// at data (sourceOffset unused).
struct SaveExtent {
    std::int64_t sourceOffset = 0;
    const std::uint8_t* data = nullptr;
    std::int64_t length = 0;
};

/// What the file at a path must still be for a save over it: what was seen
/// when it was opened (FileHandle::id() and FileHandle::look()). After a
/// save, the same for the file just written.
struct ExpectedFile {
    FileId id;
    std::int64_t length = -1;
    std::int64_t written = -1; ///< last write, nanoseconds since the epoch, as FileLook::written
    bool operator==(const ExpectedFile&) const = default;
};

/// How a save treats what it replaces.
struct SaveOptions {
    /// Keep the previous version as NAME~ beside the file (replacing an
    /// older NAME~), moved there in one step so NAME~ is never half old.
    bool keepBackup = false;
};

/// Called between blocks with the bytes written so far and in all.
using SaveProgress = std::function<void(std::int64_t done, std::int64_t total)>;

/// Replaces the file at path with content, whose original stretches are
/// read from sourceFd, so that the path holds either the old file whole or
/// the new one whole at every moment, also if the process is killed:
///
/// - A symbolic link is saved through: its target (followed to the end of a
///   chain) is replaced and the link stays a link.
/// - The file must still be expected (device, inode, length, write time),
///   checked before writing and again just before the replacement; else
///   kErrorChangedOnDisk (also when it is gone). A file with more than one
///   hard link is refused with kErrorHardLinked: replacing it by a rename
///   would leave the other names on the old content, silently split from
///   this one; saving under another name (saveAs) still works. Anything but
///   a regular file is refused (EISDIR, kErrorNotRegular).
/// - The new content goes to a temporary file in the target's own folder
///   (see saveTempName), made readable by its owner alone until it is
///   complete; it gets the original's owner where the system allows (else
///   ours) and its permission bits, is synced to the disk, then renamed over
///   the target, and the folder is synced. Extended attributes and ACLs are
///   not carried over.
/// - cancel, when given, is looked at between blocks of 8 MiB; progress is
///   told after each block. Once the rename has happened the save is done:
///   a folder sync that fails afterwards is not reported.
///
/// Any failure (no space, read-only file system, no permission, a name too
/// long, an I/O error, cancel: kErrorSaveCancelled, an original shorter than
/// an extent needs: kErrorUnexpectedEnd, an extent with a negative offset or
/// length: EINVAL) throws IoError of kind Write naming path as given, with
/// the errno value or kError code; the original and the folder are then as
/// they were, with no temporary file left. (Only when the last rename fails
/// after a backup was made does NAME~ already hold the unchanged original.)
///
/// Returns what the file at the path now is, the ExpectedFile for a later
/// save over it.
ExpectedFile saveOver(const std::string& path, const ExpectedFile& expected, int sourceFd,
                      std::span<const SaveExtent> content, const SaveOptions& options,
                      const std::atomic<bool>* cancel = nullptr, const SaveProgress& progress = {});

/// Writes content to target, a new file or one to replace (no identity
/// check), in the same safe way as saveOver. sourceFd may be -1 when every
/// extent is in memory. A new file gets the permissions any new file would
/// (0666 less the umask, or the folder's default ACL); a file replaced keeps
/// its own. A target with more than one hard link is refused
/// (kErrorHardLinked), as in saveOver. Returns what the file now is.
ExpectedFile saveAs(const std::string& target, int sourceFd, std::span<const SaveExtent> content,
                    const SaveOptions& options, const std::atomic<bool>* cancel = nullptr,
                    const SaveProgress& progress = {});

/// Writes target in the same safe way as saveAs, its content written by
/// write into the temporary file's descriptor (open for reading too, so
/// what is written can be read back; write uses pwrite or write from
/// offset 0). Anything write throws ends the save with no temporary file
/// left and the target as it was, and is thrown on unchanged; the save's
/// own failures throw IoError of kind Write naming target. Returns what
/// the file now is.
ExpectedFile saveStreamed(const std::string& target, const std::function<void(int outFd)>& write,
                          const SaveOptions& options = {});

/// Removes the temporary files that earlier saves of path (links followed,
/// as a save follows them) left in its folder when their process was killed:
/// those whose pid no longer runs. Those of running processes (a save under
/// way, in this process or another) are kept, as is every other file. Meant
/// for when a file is opened. Returns how many were removed; a folder that
/// cannot be read removes none.
int removeStaleSaves(const std::string& path);

} // namespace platform
