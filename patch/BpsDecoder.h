#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchReader.h"
#include "patch/PatchSummary.h"
#include "patch/TargetOutput.h"

namespace patch {

/// Applies a BPS patch, checking before anything is written that the
/// patch's own CRC-32 holds and that the source has the length and CRC-32
/// the patch names, then every action's reach, and after the last action
/// the target's length and CRC-32.
class BpsDecoder {
public:
    BpsDecoder(PatchReader& patch, const FileBytes& patchFile, const FileBytes& source, TargetOutput& out);

    ApplySummary apply();

private:
    PatchReader& patch_;
    const FileBytes& patchFile_;
    const FileBytes& source_;
    TargetOutput& out_;
};

} // namespace patch
