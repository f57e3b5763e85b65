#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <optional>

namespace compare {

/// Work done so far and its whole, reported from the thread a scan or a
/// task runs on.
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

/// A maximal stretch of offsets where the two files' bytes differ. Where the
/// lengths differ, [shorter length, longer length) is one more run, merged
/// with a run of differing bytes that ends where it starts.
struct DiffRun {
    std::int64_t start = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return start + length; }
    bool operator==(const DiffRun&) const = default;
};

/// The first bytes of a run in each file, read by the scan as it went:
/// count[f] is min(kBytes, the run's length, what file f holds from the
/// run's start on).
struct RunHead {
    static constexpr int kBytes = 8;
    std::uint8_t bytes[2][kBytes] = {};
    int count[2] = {0, 0};
};

/// How a scan ended.
enum class ScanStatus {
    Found,     ///< a run was found (searches), or the scan ran to the end (visits, counts)
    NoRun,     ///< the search found no run in its direction
    Stopped,   ///< a visit's callback asked to stop
    Cancelled, ///< the cancel flag was seen set; nothing found is reported
};

/// The answer of nextRunStart / prevRunStart.
struct RunSearch {
    ScanStatus status = ScanStatus::NoRun;
    std::int64_t start = -1; ///< the run's start when status is Found, else -1

    bool found() const { return status == ScanStatus::Found; }
    bool cancelled() const { return status == ScanStatus::Cancelled; }
};

/// The answer of count().
struct DiffCount {
    ScanStatus status = ScanStatus::Found;  ///< Found when complete, or Cancelled
    std::int64_t differing = 0;             ///< bytes that differ, the longer file's tail counted
    std::optional<std::int64_t> first;      ///< the first differing offset; none when identical
};

/// What a hunk does to file 1 to make file 2.
enum class HunkKind {
    Changed,  ///< the same number of bytes differ in both files
    Inserted, ///< bytes only file 2 holds
    Deleted,  ///< bytes only file 1 holds
};

/// One place where the files part. at[f] is the offset in file f; the side
/// that holds no bytes gives where the others would go: an insertion goes
/// before file 1's byte at[0], a deletion before file 2's byte at[1].
struct Hunk {
    HunkKind kind = HunkKind::Changed;
    std::int64_t at[2] = {0, 0};
    std::int64_t length = 0;
    /// The first min(kBytes, length) bytes of each side that holds bytes;
    /// count is 0 for the side that holds none.
    RunHead head;
};

/// The answer of Finder::next / Finder::prev.
struct FindResult {
    ScanStatus status = ScanStatus::NoRun; ///< Found, NoRun (none that way) or Cancelled
    std::int64_t offset = -1;              ///< the match's first byte when Found, else -1

    bool found() const { return status == ScanStatus::Found; }
    bool cancelled() const { return status == ScanStatus::Cancelled; }
};

} // namespace compare
