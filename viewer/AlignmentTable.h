#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

/// Where an offset of one file stands in the other.
struct Counterpart {
    std::int64_t offset = 0; ///< in the other file; may be its length (a tail only one file holds)
    /// False past the frontier, where the last shift known is a guess that
    /// the aligner has not yet confirmed.
    bool settled = false;
    bool operator==(const Counterpart&) const = default;
};

/// Places and bytes of one kind of hunk.
struct HunkTotal {
    std::int64_t places = 0;
    std::int64_t bytes = 0;
    bool operator==(const HunkTotal&) const = default;
};

/// The hunks an alignment of the two files has found so far, in file order,
/// appended in batches while the aligner runs, and how far it has come.
///
/// Between hunks the files are equal under a shift (file 2's offset minus
/// file 1's) that is 0 before the first hunk and after each hunk is where it
/// ends in file 2 minus where it ends in file 1. The frontier is where the
/// last hunk ends in each file: up to there every answer is settled; past it
/// the answers assume the last shift goes on, until the next hunk or
/// finish() says otherwise.
///
/// Stores 48 bytes per hunk (see HunkStore); every query is a binary search,
/// O(log n). Not thread-safe: one thread (the window's) appends and asks.
/// Files are numbered 0 (upper, file 1) and 1 (lower, file 2).
class AlignmentTable {
public:
    /// The lengths of the two files being aligned.
    AlignmentTable(std::int64_t len1, std::int64_t len2);

    /// Adds the next hunk, or a batch of them, in the aligner's order. Throws
    /// std::invalid_argument for one that does not follow the last (starts
    /// before its end in either file, leaves the shift between them, is
    /// empty or reaches past a file's end) or after finish(); nothing of the
    /// batch from that hunk on is added.
    void append(const compare::Hunk& hunk);
    void append(std::span<const compare::Hunk> batch);
    /// The aligner reached the end: what follows the last hunk is equal, and
    /// the frontier is the files' ends.
    void finish();
    bool complete() const { return complete_; }
    /// The aligner has found every hunk that starts before file 1's offset
    /// upTo1: up to there (under the last shift past the last hunk) the
    /// answers are settled. An offset behind the frontier changes nothing.
    void settle(std::int64_t upTo1);

    std::int64_t length(int file) const { return len_[file]; }
    /// Tells this table from any other made before or after it.
    std::uint64_t serial() const { return serial_; }
    /// How far the alignment is settled in file (its length once complete):
    /// where the last hunk ends, or as far as settle() said.
    std::int64_t frontier(int file) const;
    /// File 2's offset minus file 1's after the last hunk (0 before any).
    std::int64_t lastShift() const;

    std::size_t size() const { return hunks_.size(); }
    bool empty() const { return hunks_.empty(); }
    compare::Hunk hunk(std::size_t i) const { return hunks_.hunk(i); }
    const HunkStore::Record& record(std::size_t i) const { return hunks_[i]; }

    /// The offset in the other file that faces offset in file:
    /// - in an equal stretch, offset plus (file 0) or minus (file 1) its shift;
    /// - inside a change, the byte at the same distance from its start;
    /// - inside bytes that only this file holds, and at the place of bytes
    ///   that only the other file holds, that hunk's start in the other
    ///   file (so a page starting there shows the other file's bytes);
    /// - past the frontier, by the last shift (not settled).
    /// Offsets outside [0, length] are taken as they are, by the shift at
    /// the nearer end.
    Counterpart counterpart(int file, std::int64_t offset) const;

    /// The hunk that holds offset of file, or whose place in file (holding
    /// none of its bytes) is offset.
    std::optional<std::size_t> hunkAt(int file, std::int64_t offset) const;
    /// The first hunk that starts at or after offset in file.
    std::optional<std::size_t> firstFrom(int file, std::int64_t offset) const;
    /// The last hunk that starts before offset in file.
    std::optional<std::size_t> lastBefore(int file, std::int64_t offset) const;
    /// The first hunk that starts after the place (at1, at2): later in file
    /// 1, or at at1 and later in file 2. Hunks start at strictly increasing
    /// places in this order, so next and previous step through all of them,
    /// also where several start at one offset of one file.
    std::optional<std::size_t> next(std::int64_t at1, std::int64_t at2) const;
    /// The last hunk that starts before the place (at1, at2), in that order.
    std::optional<std::size_t> previous(std::int64_t at1, std::int64_t at2) const;

    /// The index of the first hunk that ends after offset in file (size()
    /// when none does): where a walk over a page of file starts.
    std::size_t firstEndingAfter(int file, std::int64_t offset) const;

    /// Places and bytes found so far of one kind (bytes: of the side that
    /// holds them; a change counts its length once).
    HunkTotal total(compare::HunkKind kind) const { return totals_[static_cast<int>(kind)]; }

    /// Hunk i was copied across into file `edited` (0 or 1), so its place
    /// is equal now: it goes, and that file's offsets after it move by what
    /// its length changed (see resolvedDelta). The other hunks and the
    /// shifts between them stay as they were. Only in a complete table.
    void resolve(std::size_t i, int edited);
    /// Puts back a hunk that resolve took out at i (the edit undone).
    void restore(std::size_t i, const compare::Hunk& hunk, int edited);
    /// Where bytes [at, at + n) of file stand (n > 0), for an overwrite of
    /// them: wholly in one equal stretch (a change of them would be hunk
    /// index, facing `other` in the other file), wholly inside one hunk that
    /// holds them, or across a hunk's edge.
    struct Standing {
        enum class Kind { Equal, InHunk, Across } kind = Kind::Across;
        std::size_t index = 0;
        std::int64_t other = 0;
    };
    Standing standing(int file, std::int64_t at, std::int64_t n) const;

    /// How much file `edited` grows when hunk's bytes are copied into it:
    /// the other side's bytes come in, its own go.
    static std::int64_t resolvedDelta(const compare::Hunk& hunk, int edited)
    {
        return (hunkHolds(hunk.kind, 1 - edited) ? hunk.length : 0) - (hunkHolds(hunk.kind, edited) ? hunk.length : 0);
    }

    /// Heap bytes the table holds.
    std::size_t memoryBytes() const { return hunks_.memoryBytes(); }

private:
    /// The first hunk that ends after offset in file, or whose place is
    /// offset with no bytes in it.
    std::size_t firstNotBefore(int file, std::int64_t offset) const;
    static std::optional<std::size_t> found(std::size_t i, std::size_t size);

    std::int64_t len_[2];
    std::uint64_t serial_;
    HunkStore hunks_;
    HunkTotal totals_[3];
    bool complete_ = false;
    std::int64_t settled_ = 0; ///< file 1's offset told by settle()
};

} // namespace viewer
