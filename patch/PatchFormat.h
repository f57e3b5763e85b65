#pragma once

// --- System ----------------------------------------------------------------
#include <optional>
#include <string_view>

namespace patch {

/// The patch formats Duoscope writes and applies.
enum class PatchFormat {
    Vcdiff, ///< RFC 3284, as xdelta3 reads and writes it
    Bps,    ///< beat's patch format, with CRC-32s of source, target and patch
    Ips,    ///< the classic ROM patch: records of bytes at offsets below 16 MiB
};

/// "vcdiff", "bps" or "ips".
const char* formatName(PatchFormat format);

/// The format a name (as formatName gives it, in either case) stands for.
std::optional<PatchFormat> parsePatchFormat(std::string_view name);

} // namespace patch
