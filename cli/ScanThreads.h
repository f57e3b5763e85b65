#pragma once

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <thread>

namespace cli {

/// Threads the command line's scans read with: two where there are two
/// processors. Reading a cached file is copying memory, which two cores do
/// nearly twice as fast as one; the window keeps its scans to one thread.
inline int scanThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
}

} // namespace cli
