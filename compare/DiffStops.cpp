#include "compare/DiffStops.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <optional>

namespace compare {

RunSearch Stops::next(DiffScan& scan, std::int64_t top, std::int64_t pageSize, std::int64_t rowsAbove,
                      std::int64_t noRunBefore)
{
    const std::int64_t pageEnd = top + pageSize;
    std::optional<DiffRun> group;
    std::optional<std::int64_t> found;
    // A group is a stop once its page lies after top and it reaches past the
    // page; one that ends on the page is already in view (a group whose page
    // lies after top starts after top).
    const auto isStop = [&](const DiffRun& g) { return pageOf(g.start, rowsAbove) > top && g.end() > pageEnd; };
    const ScanStatus status = scan.forEachRun(std::max(top, noRunBefore), [&](const DiffRun& run, const RunHead&) {
        if (group && run.start - group->end() < kJoinGap) {
            group->length = run.end() - group->start;
        } else {
            group = run;
        }
        if (isStop(*group)) {
            found = group->start;
            return false;
        }
        return true;
    });
    if (status == ScanStatus::Cancelled)
        return {ScanStatus::Cancelled, -1};
    if (!found)
        return {};
    return {ScanStatus::Found, *found};
}

RunSearch Stops::previous(DiffScan& scan, std::int64_t top, std::int64_t rowsAbove)
{
    // Any run that starts at or after top + rowsAbove rows and a row lands at or after top.
    std::int64_t before = top + (rowsAbove + 1) * kRow;
    for (;;) {
        RunSearch s = scan.prevRunStart(before);
        if (!s.found())
            return s;
        // Joins the runs before it that are too close to stand apart.
        for (;;) {
            const RunSearch p = scan.prevRunStart(s.start);
            if (p.cancelled())
                return p;
            if (!p.found())
                break;
            std::int64_t end = -1;
            const ScanStatus st = scan.forEachRun(p.start, [&](const DiffRun& run, const RunHead&) {
                end = run.end();
                return false;
            });
            if (st == ScanStatus::Cancelled)
                return {ScanStatus::Cancelled, -1};
            if (s.start - end >= kJoinGap)
                break;
            s.start = p.start;
        }
        if (pageOf(s.start, rowsAbove) < top)
            return s;
        before = s.start;
    }
}

} // namespace compare
