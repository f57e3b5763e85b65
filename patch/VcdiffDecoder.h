#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchReader.h"
#include "patch/PatchSummary.h"
#include "patch/TargetOutput.h"

namespace patch {

/// Applies a VCDIFF patch (RFC 3284) with the default code table, as
/// xdelta3 writes it with -S none: an application header is passed over,
/// windows may copy from a segment of the source (VCD_SOURCE) or of the
/// output so far (VCD_TARGET), and xdelta3's Adler-32 of a window's bytes
/// (its VCD_ADLER32 bit) is checked. Secondary compression, compressed
/// sections and an application-defined code table are refused by name, as
/// is every bit the format does not define.
class VcdiffDecoder {
public:
    VcdiffDecoder(PatchReader& patch, const FileBytes& source, TargetOutput& out);

    ApplySummary apply();

private:
    void header();
    void window(std::int64_t number);

    PatchReader& patch_;
    const FileBytes& source_;
    TargetOutput& out_;
    bool allChecked_ = true;
};

} // namespace patch
