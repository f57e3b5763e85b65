#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <utility>
#include <optional>
#include <vector>

namespace viewer {

/// What a stretch of the difference map shows; a later value is stronger,
/// and the strongest found in a stretch is what it shows.
enum class MapMark : std::uint8_t {
    None,     ///< no difference found there
    Differs,  ///< bytes differ (the plain comparison's runs)
    Changed,  ///< a changed hunk
    Deleted,  ///< bytes only file 1 holds
    Inserted, ///< bytes only file 2 holds
};

/// The whole length of the files in a fixed number of buckets, each marked
/// with the strongest difference that falls into it, filled as a scan or the
/// aligner streams its runs or hunks. Its size never depends on the files'
/// length or on how many differences they have, so a 100 GiB pair costs what
/// a small one does, and a run over most of the files marks at most every
/// bucket once.
///
/// Offsets are file 1's (the upper panel's, which the current page marker
/// follows). The map scales [0, length) onto its buckets and onto the rows it
/// is drawn in: offset o lies in bucket o * buckets / length and in row
/// o * rows / length, rounded down; a bucket holds the offsets that lie in
/// it, and a row shows every offset whose share of the strip overlaps it
/// (so with fewer bytes than rows each byte takes several rows). Offsets
/// outside [0, length) count as the nearest byte; an empty span counts as
/// one byte.
class DifferenceMap {
public:
    static constexpr int kDefaultBuckets = 4096;

    /// length: the span the map covers (at least 0); buckets > 0.
    explicit DifferenceMap(std::int64_t length = 0, int buckets = kDefaultBuckets);

    /// Unmarks every bucket and forgets how far the scan came.
    void clear();
    /// A run of differing bytes of the plain comparison: [start, start + length).
    void addRun(std::int64_t start, std::int64_t length);
    /// A hunk of the aligner, marked by its kind over the bytes file 1 holds
    /// of it; an insertion, which holds none, marks the bucket of its place.
    void addHunk(const compare::Hunk& hunk);
    /// Marks [start, start + length) (at least the bucket of start) with mark.
    void mark(std::int64_t start, std::int64_t length, MapMark mark);

    /// How far the scan has looked (offsets below are final); 0 at first.
    void setScanned(std::int64_t upTo)
    {
        if (upTo != scanned_)
            ++changes_;
        scanned_ = upTo;
    }
    std::int64_t scanned() const { return scanned_; }
    /// Counts every change of the marks or of how far the scan came, so a
    /// picture drawn from the map knows when to draw itself again.
    std::uint64_t changes() const { return changes_; }

    std::int64_t length() const { return length_; }
    int buckets() const { return static_cast<int>(marks_.size()); }
    MapMark markOf(int bucket) const { return marks_.at(static_cast<std::size_t>(bucket)); }

    /// The bucket offset lies in.
    int bucketOf(std::int64_t offset) const;
    /// The first offset bucket holds (length() for buckets()); a bucket
    /// that holds none starts where the next does.
    std::int64_t bucketStart(int bucket) const;

    /// The map drawn in `rows` rows (pixels of the strip): each row shows
    /// the strongest mark of the buckets whose offsets it shows.
    std::vector<MapMark> rows(int rows) const;
    /// The row of `rows` where offset's share of the strip starts (the
    /// current page's marker).
    int rowOf(std::int64_t offset, int rows) const;
    /// The offset a click on row of `rows` goes to: the byte whose share of
    /// the strip holds the row's top.
    std::int64_t offsetOfRow(int row, int rows) const;
    /// The offsets [first, end) of the first marked bucket that row of
    /// `rows` shows (in the order of rows()), or none when it shows no mark:
    /// a click there means the difference the mark stands for.
    std::optional<std::pair<std::int64_t, std::int64_t>> markedAt(int row, int rows) const;

private:
    /// The offsets scaled to: length, or 1 for an empty span.
    std::int64_t span() const { return length_ > 0 ? length_ : 1; }
    std::int64_t clampOffset(std::int64_t offset) const;

    std::int64_t length_;
    std::int64_t scanned_ = 0;
    std::uint64_t changes_ = 0;
    std::vector<MapMark> marks_;
};

} // namespace viewer
