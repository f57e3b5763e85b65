#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/WindowIndex.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace compare {

/// What resynchronising searches keep from one to the next: the bytes they
/// read and the index of file 2's windows. An alignment makes many
/// searches; with one of these they reuse their memory instead of taking
/// (and having the system clear) fresh megabytes each time.
struct ResyncScratch {
    std::vector<std::uint8_t> a;
    std::vector<std::uint8_t> b;
    WindowIndex index;
};

} // namespace compare
