#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/WindowIndex.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace compare {

/// What resynchronising searches keep from one to the next: the bytes they
/// read, file 2's window hashes and their index. An alignment makes many
/// searches; with one of these they reuse their memory instead of taking
/// (and having the system clear) fresh megabytes each time.
struct ResyncScratch {
    std::vector<std::uint8_t> a;
    std::vector<std::uint8_t> b;
    std::vector<std::uint64_t> hashes;
    WindowIndex index;
};

} // namespace compare
