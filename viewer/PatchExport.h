#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/PatchFormat.h"
#include "patch/PatchSummary.h"
#include "viewer/Task.h"

// --- System ----------------------------------------------------------------
#include <exception>
#include <optional>
#include <string>

namespace viewer {

class AlignmentTable;
struct DumpState;

/// What writing a patch of the pair did.
struct PatchOutcome {
    std::string path;                      ///< the patch (native bytes)
    std::optional<patch::PatchSummary> summary; ///< none when cancelled or failed
    std::exception_ptr failure;            ///< an IoError, or a patch::PatchError (the format cannot hold the pair)
};

/// The format a patch's file name asks for by its extension (.vcdiff,
/// .xdelta, .vcd, .bps, .ips, in any case); none for another.
std::optional<patch::PatchFormat> patchFormatOfName(const std::string& path);

/// A patch that turns the upper file into the lower one, as they read now
/// (edits included), written safely to target: from the aligned table when
/// it is complete (the hunks shown), else by aligning the pair as
/// --diff --align does (the table's hunks are taken when the task is
/// built). None outside
/// comparison mode, when a file cannot be reopened, or when target is one
/// of the pair's files.
std::optional<Task<PatchOutcome>> patchTask(const DumpState& state, const AlignmentTable* table,
                                            patch::PatchFormat format, const std::string& target);

} // namespace viewer
