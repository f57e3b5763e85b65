#include "viewer/DifferenceMap.h"

// --- Project ---------------------------------------------------------------
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace viewer {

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
}

int DifferenceMap::scaleDown(std::int64_t offset, int parts) const
{
    if (length_ <= 0 || parts <= 0)
        return 0;
    const std::int64_t at = std::clamp<std::int64_t>(offset, 0, length_ - 1);
    // 128 bits: offset times parts leaves 64 bits for files past 2^52 bytes.
    return static_cast<int>(static_cast<unsigned __int128>(at) * static_cast<unsigned>(parts) /
                            static_cast<unsigned __int128>(length_));
}

std::int64_t DifferenceMap::scaleUp(int part, int parts) const
{
    if (parts <= 0)
        return 0;
    const auto p = static_cast<unsigned __int128>(std::clamp(part, 0, parts));
    const auto n = static_cast<unsigned __int128>(parts);
    return static_cast<std::int64_t>((p * static_cast<unsigned __int128>(length_) + n - 1) / n);
}

void DifferenceMap::mark(std::int64_t start, std::int64_t length, MapMark mark)
{
    const int first = bucketOf(start);
    // The last byte, without leaving the 64-bit range for a huge length.
    const std::int64_t last = length <= 1 ? start
                              : start > std::numeric_limits<std::int64_t>::max() - (length - 1)
                                  ? std::numeric_limits<std::int64_t>::max()
                                  : start + (length - 1);
    const int end = bucketOf(last);
    for (int b = first; b <= end; ++b) {
        MapMark& m = marks_[static_cast<std::size_t>(b)];
        m = std::max(m, mark);
    }
}

void DifferenceMap::addRun(std::int64_t start, std::int64_t length)
{
    mark(start, length, MapMark::Differs);
}

void DifferenceMap::addHunk(const compare::Hunk& hunk)
{
    static constexpr MapMark kMarks[] = {MapMark::Changed, MapMark::Inserted, MapMark::Deleted};
    const int kind = static_cast<int>(hunk.kind);
    if (kind < 0 || kind > 2)
        throw std::invalid_argument("difference map: a hunk of no kind");
    mark(hunk.at[0], hunkHolds(hunk.kind, 0) ? hunk.length : 1, kMarks[kind]);
}

std::vector<MapMark> DifferenceMap::rows(int rows) const
{
    std::vector<MapMark> out(static_cast<std::size_t>(std::max(rows, 0)), MapMark::None);
    if (rows <= 0)
        return out;
    for (int b = 0; b < buckets(); ++b) {
        const MapMark m = marks_[static_cast<std::size_t>(b)];
        const std::int64_t start = bucketStart(b);
        const std::int64_t end = bucketStart(b + 1);
        if (m == MapMark::None || (end <= start && length_ > 0))
            continue;
        const int last = rowOf(std::max(start, end - 1), rows);
        for (int r = rowOf(start, rows); r <= last; ++r)
            out[static_cast<std::size_t>(r)] = std::max(out[static_cast<std::size_t>(r)], m);
    }
    return out;
}

std::int64_t DifferenceMap::offsetOfRow(int row, int rows) const
{
    if (length_ <= 0)
        return 0;
    return std::min(scaleUp(row, rows), length_ - 1);
}

} // namespace viewer
