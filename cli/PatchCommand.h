#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/Options.h"
#include "cli/Output.h"
#include "compare/ScanResults.h"

namespace cli {

/// --patch FORMAT FILE1 FILE2 [-o PATCH]: writes the patch that turns FILE1
/// into FILE2 (to PATCH through a safe save, else to standard output, which
/// must not be a terminal), and with --json a summary line. Returns 0 when
/// the files are the same, 1 when they differ; throws for trouble (the
/// message names the file).
int makePatch(const Options& options, Output& out, const compare::Progress& progress);

/// --apply PATCH FILE1 -o OUT: applies PATCH to FILE1 into OUT through a
/// safe save (no OUT, and no temporary file, after any failure), and with
/// --json a summary line. Returns 0; throws for trouble.
int applyPatch(const Options& options, Output& out);

} // namespace cli
