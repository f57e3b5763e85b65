#include "patch/PatchApplier.h"

// --- Project ---------------------------------------------------------------
#include "patch/BpsDecoder.h"
#include "patch/IpsDecoder.h"
#include "patch/PatchError.h"
#include "patch/PatchReader.h"
#include "patch/VcdiffDecoder.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace patch {

namespace {

std::string startText(const std::uint8_t* b, std::int64_t n)
{
    std::string s;
    for (std::int64_t i = 0; i < n; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", b[i]);
        s += buf;
    }
    return s;
}

} // namespace

ApplySummary applyPatch(const FileBytes& patchFile, const FileBytes& source, TargetOutput& out, bool outputCrc)
{
    if (patchFile.length == 0)
        throw PatchError("the patch is empty");
    std::uint8_t head[5] = {};
    const std::int64_t have = std::min<std::int64_t>(patchFile.length, 5);
    patchFile.read(0, head, have);
    PatchReader reader(patchFile);
    ApplySummary s;
    if (have >= 3 && head[0] == 0xD6 && head[1] == 0xC3 && head[2] == 0xC4)
        s = VcdiffDecoder(reader, source, out).apply();
    else if (have >= 4 && std::memcmp(head, "BPS1", 4) == 0)
        s = BpsDecoder(reader, patchFile, source, out).apply();
    else if (have >= 5 && std::memcmp(head, "PATCH", 5) == 0)
        s = IpsDecoder(reader, source, out).apply();
    else
        throw PatchError("not a VCDIFF, BPS or IPS patch (it starts with " + startText(head, have) + ")");
    out.flush();
    s.patchLength = patchFile.length;
    s.length1 = source.length;
    if (outputCrc && s.format != PatchFormat::Bps)
        s.crc2 = out.crcOfAll();
    return s;
}

} // namespace patch
