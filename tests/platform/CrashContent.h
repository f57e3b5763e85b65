#pragma once

// The new version the crash child saves and the crash test expects: the
// original's halves swapped, with stretches held in memory before, between
// and after them, so both kinds of copy are under way when the kill lands.

// --- Project ---------------------------------------------------------------
#include "platform/SafeSave.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

namespace crash_content {

/// The bytes the memory stretches take from (one buffer, cut in three).
inline std::vector<std::uint8_t> memoryBytes()
{
    std::vector<std::uint8_t> m((std::size_t{3} << 20) + 7);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
    return m;
}

/// The new content over an original of oldLength bytes, as a save takes it.
inline std::vector<platform::SaveExtent> extents(std::int64_t oldLength, const std::vector<std::uint8_t>& memory)
{
    const std::int64_t half = oldLength / 2;
    const std::int64_t third = static_cast<std::int64_t>(memory.size()) / 3;
    return {
        {0, memory.data(), third},
        {half, nullptr, oldLength - half},
        {0, memory.data() + third, third},
        {0, nullptr, half},
        {0, memory.data() + 2 * third, static_cast<std::int64_t>(memory.size()) - 2 * third},
    };
}

} // namespace crash_content
