#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/PatchFormat.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>

namespace patch {

/// What a patch just written holds.
struct PatchSummary {
    PatchFormat format = PatchFormat::Vcdiff;
    std::int64_t length1 = 0;     ///< the source's (file 1's) length
    std::int64_t length2 = 0;     ///< the target's (file 2's) length
    std::int64_t patchLength = 0; ///< the patch's own length
    /// Hunks and their bytes of each kind, indexed by compare::HunkKind.
    std::int64_t hunks[3] = {0, 0, 0};
    std::int64_t bytes[3] = {0, 0, 0};
    std::uint32_t patchCrc = 0; ///< CRC-32 of the whole patch
    /// CRC-32s of source and target: BPS carries them; others only when asked.
    std::optional<std::uint32_t> crc1;
    std::optional<std::uint32_t> crc2;
};

/// What applying a patch did.
struct ApplySummary {
    PatchFormat format = PatchFormat::Vcdiff;
    std::int64_t patchLength = 0;
    std::int64_t length1 = 0; ///< the source's length
    std::int64_t length2 = 0; ///< the output's length
    std::int64_t steps = 0;   ///< VCDIFF windows, BPS actions or IPS records
    /// What the patch let us check the result by: "crc32" (BPS: source,
    /// target and patch), "adler32" (VCDIFF windows that carry xdelta3's
    /// checksum, all of them), or "none".
    const char* checked = "none";
    std::uint32_t crc2 = 0; ///< CRC-32 of the output
};

} // namespace patch
