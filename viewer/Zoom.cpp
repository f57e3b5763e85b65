/*
 * Steps a font size through one ascending table, and finds a size that fits a screen by trying
 * layouts down that table.
 */
#include "viewer/Zoom.h"

// --- System ----------------------------------------------------------------
#include <array>

namespace viewer {

namespace {

// Finer steps at the small end, where a pixel matters most to fit a screen.
constexpr std::array kSizes{8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40};
static_assert(kSizes.front() == Zoom::kSmallest && kSizes.back() == Zoom::kLargest);

} // namespace

int Zoom::larger(int size)
{
    for (int s : kSizes)
        if (s > size)
            return s;
    return size;
}

int Zoom::smaller(int size)
{
    // From the large end, the first hit is the nearest step below: 21 gives 20.
    for (auto it = kSizes.rbegin(); it != kSizes.rend(); ++it)
        if (*it < size)
            return *it;
    return size;
}

int Zoom::valid(int size)
{
    for (int s : kSizes)
        if (s == size)
            return size;
    return kDefault;
}

int Zoom::fitting(int wanted, const ScreenRect& area, const std::function<WindowGeometry(int size)>& layout)
{
    // A wanted size outside the table is still tried first: 21, then 20, then 18.
    for (int size = wanted; size >= kSmallest; size = smaller(size)) {
        const WindowGeometry g = layout(size);
        if (fitsInto(area, g.outerWidth, g.outerHeight))
            return size;
        // smaller(8) is 8 again, which still passes the loop condition, so without this break the
        // loop would never end.
        if (smaller(size) == size)
            break;
    }
    return kSmallest;
}

} // namespace viewer
