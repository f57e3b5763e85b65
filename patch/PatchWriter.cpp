/*
 * Turns a list of hunks into a patch in any of the three formats. PatchWriter keeps one position
 * in each file and tells its encoder either to copy the equal stretch before a hunk from file 1 or
 * to take a hunk's bytes as literals. The encoder writes through out_, which supplies the patch's
 * length and CRC at the end. writeAlignedPatch feeds the writer straight from the aligner, so
 * hunks are not collected first.
 */
#include "patch/PatchWriter.h"

// --- Project ---------------------------------------------------------------
#include "patch/BpsEncoder.h"
#include "patch/IpsEncoder.h"
#include "patch/VcdiffEncoder.h"

// --- System ----------------------------------------------------------------
#include <stdexcept>

namespace patch {

namespace {

std::unique_ptr<PatchEncoder> encoderFor(PatchFormat format, PatchOutput& out, const FileBytes& file1,
                                         const FileBytes& file2)
{
    switch (format) {
    case PatchFormat::Vcdiff: return std::make_unique<VcdiffEncoder>(out, file1, file2);
    case PatchFormat::Bps: return std::make_unique<BpsEncoder>(out, file1, file2);
    case PatchFormat::Ips: return std::make_unique<IpsEncoder>(out, file1, file2);
    }
    throw std::invalid_argument("unknown patch format");
}

} // namespace

// encoder_ is declared after the files and out_, so these exist when it is made. It gets the
// members, as the parameters have been moved from.
PatchWriter::PatchWriter(PatchFormat format, FileBytes file1, FileBytes file2, ByteSink& sink)
    : format_(format), file1_(std::move(file1)), file2_(std::move(file2)), out_(sink),
      encoder_(encoderFor(format, out_, file1_, file2_))
{
    summary_.format = format;
    summary_.length1 = file1_.length;
    summary_.length2 = file2_.length;
}

// Defined here because the header only declares PatchEncoder, and unique_ptr needs the whole type
// to delete it.
PatchWriter::~PatchWriter() = default;

void PatchWriter::copyTo(std::int64_t at1, std::int64_t at2)
{
    // Equal bytes between hunks keep the shift: as many in each file.
    if (at1 < at1_ || at2 < at2_ || at1 - at1_ != at2 - at2_)
        throw std::invalid_argument("patch: hunks out of order or not lined up");
    // From positions 10 and 12, a hunk at 50 and 52 gives a copy of 40 bytes from offset 10 of
    // file 1.
    encoder_->copy(at1_, at1 - at1_);
    at1_ = at1;
    at2_ = at2;
}

void PatchWriter::add(const compare::Hunk& hunk)
{
    if (hunk.length <= 0)
        return;
    copyTo(hunk.at[0], hunk.at[1]);
    // An inserted hunk uses up no bytes of file 1 and a deleted one makes none of file 2; any
    // other kind does both.
    const bool takes1 = hunk.kind != compare::HunkKind::Inserted;
    const bool gives2 = hunk.kind != compare::HunkKind::Deleted;
    if ((takes1 && at1_ + hunk.length > file1_.length) || (gives2 && at2_ + hunk.length > file2_.length))
        throw std::invalid_argument("patch: a hunk past a file's end");
    if (gives2)
        encoder_->literal(hunk.length);
    // A deleted hunk moves only at1_, and that is all that leaves its bytes out: the next copy
    // starts after them.
    at1_ += takes1 ? hunk.length : 0;
    at2_ += gives2 ? hunk.length : 0;
    ++summary_.hunks[static_cast<int>(hunk.kind)];
    summary_.bytes[static_cast<int>(hunk.kind)] += hunk.length;
}

PatchSummary PatchWriter::finish(bool checksums)
{
    // The tail after the last hunk must be equally long in both files, or this throws.
    copyTo(file1_.length, file2_.length);
    encoder_->finish();
    out_.flush();
    summary_.patchLength = out_.length();
    summary_.patchCrc = out_.crc();
    if (const auto* bps = dynamic_cast<const BpsEncoder*>(encoder_.get())) {
        summary_.crc1 = bps->crc1();
        summary_.crc2 = bps->crc2();
    } else if (checksums) {
        summary_.crc1 = file1_.crc32();
        summary_.crc2 = file2_.crc32();
    }
    return summary_;
}

std::optional<PatchSummary> writeAlignedPatch(PatchFormat format, const FileBytes& file1, const FileBytes& file2,
                                              ByteSink& sink, const AlignedPatchRun& run)
{
    PatchWriter writer(format, file1, file2, sink);
    compare::Aligner aligner(file1.source, file1.length, file2.source, file2.length);
    aligner.nameFiles(file1.path, file2.path);
    if (run.progress)
        aligner.setProgress(run.progress);
    aligner.setCancelFlag(run.cancel);
    const compare::ScanStatus status = aligner.forEachHunk([&](const compare::Hunk& h) {
        writer.add(h);
        return true;
    });
    // Without finish(), what is still in the writer's buffer does not reach the sink either.
    if (status == compare::ScanStatus::Cancelled)
        return std::nullopt;
    return writer.finish(run.checksums);
}

} // namespace patch
