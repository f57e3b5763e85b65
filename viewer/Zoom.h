#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/Geometry.h"

// --- System ----------------------------------------------------------------
#include <functional>

namespace viewer {

/// The sizes of the dump font that the zoom commands step through, in
/// pixels, with the classic 20 among them.
class Zoom {
public:
    static constexpr int kDefault = 20;
    static constexpr int kSmallest = 8;
    static constexpr int kLargest = 40;

    /// The next size up from size, or size when none is larger.
    static int larger(int size);
    /// The next size down from size, or size when none is smaller.
    static int smaller(int size);
    /// A size read back from the settings: itself when the zoom commands
    /// could have chosen it, else the default.
    static int valid(int size);

    /// The largest size, wanted or one of the steps below it, at which the
    /// window that layout lays out fits into area; the smallest step when
    /// none does.
    static int fitting(int wanted, const ScreenRect& area, const std::function<WindowGeometry(int size)>& layout);
};

} // namespace viewer
