/*
 * Maps patch formats to their short names and back; parsing compares against the names that
 * formatName itself gives, so the two stay in step.
 */
#include "patch/PatchFormat.h"

// --- System ----------------------------------------------------------------
#include <cctype>
#include <string>

namespace patch {

const char* formatName(PatchFormat format)
{
    switch (format) {
    case PatchFormat::Vcdiff: return "vcdiff";
    case PatchFormat::Bps: return "bps";
    case PatchFormat::Ips: return "ips";
    }
    // Reached only by a value outside the enum, such as one from a cast.
    return "?";
}

std::optional<PatchFormat> parsePatchFormat(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (PatchFormat f : {PatchFormat::Vcdiff, PatchFormat::Bps, PatchFormat::Ips})
        if (lower == formatName(f))
            return f;
    return std::nullopt;
}

} // namespace patch
