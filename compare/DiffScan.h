#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/ScanResults.h"
#include "platform/ByteSource.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace compare {

/// Finds difference runs between two open files. Reads large aligned blocks
/// through one BlockReader, so memory stays flat whatever the size, and
/// compares whole blocks with memcmp before looking at bytes; an operation
/// reads each block at most once. A block that is a hole in both files
/// (SEEK_DATA) is equal and is not read.
///
/// The descriptors are borrowed, never closed, and must stay open while an
/// operation runs; the hole probes move their file positions, which nothing
/// here relies on (all reads are pread). One DiffScan is used by one thread
/// at a time; it may run on a worker thread while the owner of the
/// descriptors waits (and repaints) elsewhere.
///
/// With setThreads(n > 1), the count and the search for the next run split
/// the common part into stripes of a few MiB, handed out in order, and read
/// them on n threads at once (each with its own buffers); a visit of the
/// runs has one more thread read ahead for the stripes that hold no
/// difference, and visits in order on the calling thread. Only regular files
/// are read so; the answers are the same as on one thread.
///
/// Every operation checks the cancel flag once per block; a cancelled one
/// returns Cancelled and reports nothing it found. A read failure, or a
/// file that ends before its length, throws platform::IoError.
class DiffScan {
public:
    /// Default bytes read per file per block: the blocks of both files fit
    /// in a core's L2 cache, so the comparison after the read finds them there.
    static constexpr std::size_t kDefaultBlock = std::size_t{1} << 18;
    /// Default bytes of each file a thread takes at a time: enough blocks
    /// that the threads seldom meet at the counter, few enough that the last
    /// stripe keeps the others waiting only briefly.
    static constexpr std::int64_t kDefaultStripe = std::int64_t{4} << 20;

    /// Called once per block made ready with the bytes of each file examined
    /// so far in this operation and the most it may examine (done <= total).
    using Progress = compare::Progress;

    /// Bytes (a descriptor, or an edited content over it) and length per
    /// file; blockSize > 0 (small values are for tests).
    DiffScan(platform::ByteSource file1, std::int64_t len1, platform::ByteSource file2, std::int64_t len2,
             std::size_t blockSize = kDefaultBlock);
    ~DiffScan();
    DiffScan(DiffScan&&) noexcept;
    DiffScan& operator=(DiffScan&&) noexcept;
    DiffScan(const DiffScan&) = delete;
    DiffScan& operator=(const DiffScan&) = delete;

    /// The files' paths (native bytes) for read errors, which otherwise
    /// call them File-1 and File-2.
    void nameFiles(std::string first, std::string second);
    /// Compares file 2's byte p + shift with file 1's byte p (0 by default).
    /// Only where both files hold bytes under the shift is compared: the
    /// stretch before the later start is left out, the longer side's tail
    /// counts as a run as it does unshifted. Offsets given and reported stay
    /// file 1's. Call before an operation, not during one.
    void setShift(std::int64_t shift);
    /// Checked once per block; nullptr (the default) never cancels.
    void setCancelFlag(const std::atomic<bool>* cancel);
    /// Called from the scanning thread once per block. On several threads
    /// it is called from the calling thread alone, with the bytes all of
    /// them have done (never decreasing), and once more at the end.
    void setProgress(Progress progress);
    /// Threads that count() and nextRunStart() read with (1, the default:
    /// the calling thread alone; forEachRun() takes one helper when this is
    /// more than 1); stripe is rounded up to whole blocks (small values are
    /// for tests). prevRunStart(), files that are not regular and parts
    /// shorter than two stripes stay on one thread.
    void setThreads(int threads, std::int64_t stripe = kDefaultStripe);
    /// The threads the last operation read with (1: the calling thread alone).
    int threadsUsed() const;

    /// The start of the first run that starts after `after` (any value; -1
    /// includes a run at 0). A run that contains `after` is skipped.
    RunSearch nextRunStart(std::int64_t after);
    /// The start of the last run that starts before `before`; when `before`
    /// lies inside a run (not at its start) that is the run's own start.
    /// Reads blocks backwards from `before`.
    RunSearch prevRunStart(std::int64_t before);

    /// Called with each run and its first bytes; returns false to stop.
    using RunVisit = std::function<bool(const DiffRun& run, const RunHead& head)>;

    /// Visits, in order, the runs that end after `from`; a run that began
    /// before `from` is reported from `from` on. The callback returns false
    /// to stop (status Stopped); a visit that reaches the end is Found.
    ScanStatus forEachRun(std::int64_t from, const RunVisit& visit);
    /// During forEachRun (from its progress callback, say): every run that
    /// starts before this offset of file 1 has been visited.
    std::int64_t visitedTo() const;

    /// Differing bytes over the whole files and the first difference.
    DiffCount count();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace compare
