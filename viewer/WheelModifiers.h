#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace viewer {

/// Keys and buttons held during a wheel turn.
struct WheelModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool button = false; ///< any mouse button held (or a double click)
};

/// Bytes one wheel event moves for the held set: the exact set counts, and a
/// held mouse button always gives the default 16.
std::int32_t wheelStep(const WheelModifiers& mods);

} // namespace viewer
