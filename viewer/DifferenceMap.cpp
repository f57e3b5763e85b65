/*
 * Condenses the differences along file 1 into a fixed number of buckets and spreads those over
 * however many rows a caller draws. Runs and hunks both enter through mark, which keeps the
 * highest mark per bucket; rows and markedAt read the buckets back with the same rounding, so what
 * is drawn and what is found under a row agree. Offsets round down to a bucket and bucket starts
 * round up, which makes the two fit together.
 */
#include "viewer/DifferenceMap.h"

// --- Project ---------------------------------------------------------------
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace viewer {

namespace {

/// x * num / den rounded down or up, in 128 bits: x * num leaves 64 bits
/// for files past 2^52 bytes. All values are at least 0, den above 0.
std::int64_t scaleFloor(std::int64_t x, std::int64_t num, std::int64_t den)
{
    return static_cast<std::int64_t>(static_cast<unsigned __int128>(x) * static_cast<unsigned __int128>(num) /
                                     static_cast<unsigned __int128>(den));
}
std::int64_t scaleCeil(std::int64_t x, std::int64_t num, std::int64_t den)
{
    const auto d = static_cast<unsigned __int128>(den);
    return static_cast<std::int64_t>((static_cast<unsigned __int128>(x) * static_cast<unsigned __int128>(num) + d - 1) /
                                     d);
}

} // namespace

DifferenceMap::DifferenceMap(std::int64_t length, int buckets) : length_(std::max<std::int64_t>(length, 0))
{
    if (buckets <= 0)
        throw std::invalid_argument("difference map: no buckets");
    marks_.assign(static_cast<std::size_t>(buckets), MapMark::None);
}

void DifferenceMap::clear()
{
    std::fill(marks_.begin(), marks_.end(), MapMark::None);
    scanned_ = 0;
    ++changes_;
}

std::int64_t DifferenceMap::clampOffset(std::int64_t offset) const
{
    // Offsets outside the span count for its nearest end, so a hunk at the very end of the file
    // still gets a bucket. span() has to be at least 1, or the bounds would cross and the scaling
    // divide by zero.
    return std::clamp<std::int64_t>(offset, 0, span() - 1);
}

int DifferenceMap::bucketOf(std::int64_t offset) const
{
    return static_cast<int>(scaleFloor(clampOffset(offset), buckets(), span()));
}

std::int64_t DifferenceMap::bucketStart(int bucket) const
{
    // With a span of 10 and 4 buckets, bucket 1 starts at 3 (2.5 rounded up), the first offset
    // that bucketOf puts there: 2 * 4 / 10 is 0, 3 * 4 / 10 is 1.
    return std::min(scaleCeil(std::clamp(bucket, 0, buckets()), span(), buckets()), length_);
}

int DifferenceMap::rowOf(std::int64_t offset, int rows) const
{
    return rows <= 0 ? 0 : static_cast<int>(scaleFloor(clampOffset(offset), rows, span()));
}

std::int64_t DifferenceMap::offsetOfRow(int row, int rows) const
{
    if (rows <= 0 || length_ <= 0)
        return 0;
    return scaleFloor(std::clamp(row, 0, rows - 1), length_, rows);
}

void DifferenceMap::mark(std::int64_t start, std::int64_t length, MapMark mark)
{
    // The last byte, without leaving the 64-bit range for a huge length.
    const std::int64_t last = length <= 1 ? start
                              : start > std::numeric_limits<std::int64_t>::max() - (length - 1)
                                  ? std::numeric_limits<std::int64_t>::max()
                                  : start + (length - 1);
    // A length of 1 or less leaves last at start, so at least one bucket is marked.
    const int end = bucketOf(last);
    ++changes_;
    for (int b = bucketOf(start); b <= end; ++b) {
        MapMark& m = marks_[static_cast<std::size_t>(b)];
        // The order of MapMark's values decides which mark wins where several meet.
        m = std::max(m, mark);
    }
}

void DifferenceMap::addRun(std::int64_t start, std::int64_t length)
{
    mark(start, length, MapMark::Differs);
}

void DifferenceMap::addHunk(const compare::Hunk& hunk)
{
    // Indexed by the hunk kind's number, so the order must match HunkKind.
    static constexpr MapMark kMarks[] = {MapMark::Changed, MapMark::Inserted, MapMark::Deleted};
    const int kind = static_cast<int>(hunk.kind);
    if (kind < 0 || kind > 2)
        throw std::invalid_argument("difference map: a hunk of no kind");
    // A hunk without bytes in file 1 is marked as one byte at its place there.
    mark(hunk.at[0], hunkHolds(hunk.kind, 0) ? hunk.length : 1, kMarks[kind]);
}

std::optional<std::pair<std::int64_t, std::int64_t>> DifferenceMap::markedAt(int row, int rows) const
{
    if (rows <= 0 || row < 0 || row >= rows || length_ <= 0)
        return std::nullopt;
    // The buckets whose offsets the row shows, as rows() spreads them.
    const int from = bucketOf(scaleFloor(row, span(), rows));
    for (int b = std::max(from - 1, 0); b < buckets(); ++b) {
        const std::int64_t start = scaleCeil(b, span(), buckets());
        const std::int64_t end = scaleCeil(b + 1, span(), buckets());
        // With more buckets than offsets some hold none: for a span of 3 and 5 buckets, bucket 2
        // starts and ends at 2.
        if (end <= start)
            continue;
        // Bucket starts never decrease, so no later bucket can reach this row.
        if (scaleFloor(start, rows, span()) > row)
            break;
        // Gives the first marked bucket touching the row, which need not be the one whose mark the
        // row shows.
        if (marks_[static_cast<std::size_t>(b)] != MapMark::None && scaleCeil(end, rows, span()) > row)
            return std::pair{start, end};
    }
    return std::nullopt;
}

std::vector<MapMark> DifferenceMap::rows(int rows) const
{
    std::vector<MapMark> out(static_cast<std::size_t>(std::max(rows, 0)), MapMark::None);
    for (int b = 0; b < buckets() && rows > 0; ++b) {
        const MapMark m = marks_[static_cast<std::size_t>(b)];
        // The offsets the bucket holds, in the span's scale.
        const std::int64_t start = scaleCeil(b, span(), buckets());
        const std::int64_t end = scaleCeil(b + 1, span(), buckets());
        if (m == MapMark::None || end <= start)
            continue;
        const auto first = static_cast<std::size_t>(scaleFloor(start, rows, span()));
        // Rounding the end up gives even a tiny bucket a row: with a span of 100 and 10 rows, [57,
        // 58) fills row 5 alone. As end is at most the span, last stays within rows.
        const auto last = static_cast<std::size_t>(scaleCeil(end, rows, span()));
        for (std::size_t r = first; r < last; ++r)
            out[r] = std::max(out[r], m);
    }
    return out;
}

} // namespace viewer
