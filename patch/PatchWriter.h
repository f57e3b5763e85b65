#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/ScanResults.h"
#include "patch/ByteSink.h"
#include "patch/FileBytes.h"
#include "patch/PatchFormat.h"
#include "patch/PatchOutput.h"
#include "patch/PatchSummary.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <memory>

namespace patch {

class PatchEncoder;

/// Writes a patch that turns file 1 into file 2, told the hunks that
/// compare::Aligner finds (the same as --diff --align lists, or the rows of
/// the window's alignment table) in file order:
///
///     patch::PatchWriter writer(patch::PatchFormat::Bps, file1, file2, sink);
///     for (const compare::Hunk& h : hunks)
///         writer.add(h);
///     const patch::PatchSummary s = writer.finish();
///
/// Between hunks, and after the last, the files are equal: those bytes are
/// copied from file 1. The hunks' bytes are read from the files, so only
/// their offsets and lengths matter. Memory stays at a few MiB whatever the
/// files. Reads throw platform::IoError naming the file; a format that
/// cannot hold the pair (IPS past 16 MiB) throws PatchError from the
/// constructor, before anything is written; hunks that do not fit the
/// files throw std::invalid_argument. The sink's own errors pass through.
class PatchWriter {
public:
    PatchWriter(PatchFormat format, FileBytes file1, FileBytes file2, ByteSink& sink);
    ~PatchWriter();
    PatchWriter(const PatchWriter&) = delete;
    PatchWriter& operator=(const PatchWriter&) = delete;

    /// The next hunk; its offsets must not go back.
    void add(const compare::Hunk& hunk);
    /// Writes the rest of the patch and hands everything to the sink.
    /// checksums: also the CRC-32s of both files (BPS always has them).
    PatchSummary finish(bool checksums = false);

private:
    void copyTo(std::int64_t at1, std::int64_t at2);

    PatchFormat format_;
    FileBytes file1_;
    FileBytes file2_;
    PatchOutput out_;
    std::unique_ptr<PatchEncoder> encoder_;
    std::int64_t at1_ = 0; ///< how far file 1 is described
    std::int64_t at2_ = 0; ///< how far file 2 is described
    PatchSummary summary_;
};

/// How writeAlignedPatch runs its aligner.
struct AlignedPatchRun {
    compare::Progress progress;                ///< as Aligner::setProgress
    const std::atomic<bool>* cancel = nullptr; ///< as Aligner::setCancelFlag
    bool checksums = false;                    ///< as PatchWriter::finish
};

/// Lines the files up with compare::Aligner (as --diff --align does) and
/// writes the patch of its hunks to sink. Returns nothing when cancelled
/// (the sink then holds a partial patch, to be thrown away).
std::optional<PatchSummary> writeAlignedPatch(PatchFormat format, const FileBytes& file1, const FileBytes& file2,
                                              ByteSink& sink, const AlignedPatchRun& run = {});

} // namespace patch
