#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"
#include "platform/ByteSource.h"
#include "platform/FileProbe.h"
#include "platform/ReopenedFile.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace viewer {

struct DumpState;

/// Whether a file measured at `length` and last written at `written` (-1:
/// not known) has changed since, by what a look at it now tells: another
/// length, or (also at the same length) another time of writing. A look
/// that could not be taken tells nothing. The one test of "has the file
/// changed?" for the viewer and every task.
inline bool changedSince(const platform::FileLook& now, std::int64_t length, std::int64_t written)
{
    if (now.length < 0)
        return false;
    return now.length != length || (written >= 0 && now.written != written);
}

/// Both slots' files on descriptors of a task's own (reopened from the
/// slots', so a task reads on while a slot is closed or opened again), with
/// what a scan of them needs as it was when the task was built: lengths,
/// times of writing, the shift, and their paths for read errors.
class ReopenedPair {
public:
    /// The files of a comparison; none outside comparison mode or when one
    /// cannot be reopened.
    static std::shared_ptr<const ReopenedPair> of(const DumpState& st);

    explicit ReopenedPair(const DumpState& st);

    int fd(int f) const { return file_[f].fd(); }
    /// What file f's bytes are read from: the descriptor and the slot's edits.
    platform::ByteSource source(int f) const { return platform::ByteSource(file_[f].fd(), edits_[f]); }
    /// Of the content as the slot holds it (edited or not).
    std::int64_t length(int f) const { return length_[f]; }
    /// Of the file on disk, as last seen.
    std::int64_t diskLength(int f) const { return diskLength_[f]; }
    const std::shared_ptr<const platform::PieceTable>& edits(int f) const { return edits_[f]; }
    std::int64_t written(int f) const { return written_[f]; }
    /// The path of file f (native bytes), for read errors.
    const std::string& path(int f) const { return path_[f]; }
    std::int64_t shift() const { return shift_; }

    /// A scan of the pair under the shift, reading blocks of `block` bytes.
    compare::DiffScan scan(std::size_t block, const std::atomic<bool>& cancel,
                           const compare::DiffScan::Progress& progress) const;

private:
    platform::ReopenedFile file_[2];
    std::shared_ptr<const platform::PieceTable> edits_[2];
    std::int64_t length_[2] = {0, 0};
    std::int64_t diskLength_[2] = {0, 0};
    std::int64_t written_[2] = {-1, -1};
    std::string path_[2];
    std::int64_t shift_ = 0;
};

} // namespace viewer
