#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchReader.h"
#include "patch/PatchSummary.h"
#include "patch/TargetOutput.h"

namespace patch {

/// Applies an IPS patch: the source, then each record (plain or RLE) written
/// over it in the patch's order, then the cut that three bytes after "EOF"
/// ask for. A record must start within what is written so far (a gap would
/// be bytes no patch gave), and nothing but those three bytes may follow
/// "EOF".
class IpsDecoder {
public:
    IpsDecoder(PatchReader& patch, const FileBytes& source, TargetOutput& out);

    ApplySummary apply();

private:
    PatchReader& patch_;
    const FileBytes& source_;
    TargetOutput& out_;
};

} // namespace patch
