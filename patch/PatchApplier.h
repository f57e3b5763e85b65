#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchSummary.h"
#include "patch/TargetOutput.h"

namespace patch {

/// Applies the patch in patchFile to source, writing the result to out:
/// VCDIFF, BPS or IPS, told apart by the patch's first bytes. Throws
/// PatchError for a patch that is not one of them, damaged, cut short, for
/// another source, or reaching past a file's end, and for what the decoders
/// do not support (each names it); platform::IoError for read and write
/// errors. out then holds a partial result, to be thrown away.
/// outputCrc: also the output's CRC-32 (BPS gives it anyway).
ApplySummary applyPatch(const FileBytes& patchFile, const FileBytes& source, TargetOutput& out,
                        bool outputCrc = false);

} // namespace patch
