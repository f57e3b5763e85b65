/*
 * Turns two command-line requests into calls on the patch code: one builds a patch from two files,
 * the other applies a patch to a file. Both open their inputs first, refuse a target that is one
 * of them, and write named targets inside a platform::saveStreamed callback. A patch::PatchError
 * is rethrown as a runtime_error naming the format or the files, while other exceptions pass
 * through unchanged. The JSON summary is appended only after the writing has succeeded.
 */
#include "cli/PatchCommand.h"

// --- Project ---------------------------------------------------------------
#include "cli/ErrorText.h"
#include "cli/InputFile.h"
#include "cli/JsonLines.h"
#include "patch/FileSink.h"
#include "patch/PatchApplier.h"
#include "patch/PatchError.h"
#include "patch/PatchWriter.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "platform/SafeSave.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <stdexcept>
#include <unistd.h>

namespace cli {

namespace {

/// Standard output, through the headless mode's own buffer.
class OutputSink : public patch::ByteSink {
public:
    explicit OutputSink(Output& out) : out_(out) {}
    void write(const std::uint8_t* data, std::size_t n) override
    {
        out_.append(std::string_view(reinterpret_cast<const char*>(data), n));
    }

private:
    Output& out_;
};

// number is the file's one-based place among the operands, so FILE1 is 1 when making a patch but 2
// when applying one, where the patch comes first.
patch::FileBytes bytesOf(const InputFile& f, int number)
{
    return patch::FileBytes{f.fd(), f.size(), f.path(), number};
}

/// Refuses to write over one of the files read: the result would be built
/// from a file it is replacing.
void refuseSame(const std::string& target, const InputFile& file, const char* role)
{
    // Compares file ids, not path text, so another spelling of the same file is caught too. A
    // target without an id passes.
    const auto id = platform::fileIdOf(target);
    if (id && id == platform::fileIdOf(file.path()))
        throw std::runtime_error("cannot write " + quotedName(target) + ": it is " + role + " (" +
                                 quotedName(file.path()) + "); give another name");
}

} // namespace

int makePatch(const Options& o, Output& out, const compare::Progress& progress)
{
    // Dereferenced unchecked: o.patchFormat must already be a name that parsePatchFormat accepts.
    const patch::PatchFormat format = *patch::parsePatchFormat(o.patchFormat);
    if (!o.output && ::isatty(out.fd()) == 1)
        throw std::runtime_error("--patch: standard output is a terminal, and a patch is binary; give -o PATCH or "
                                 "redirect it (see duoscope --help)");
    const InputFile file1(o.files[0]);
    const InputFile file2(o.files[1]);
    patch::AlignedPatchRun run;
    run.progress = progress;
    run.checksums = o.json;
    // Filled inside the callback or the else branch; a failure throws past the dereferences below.
    std::optional<patch::PatchSummary> summary;
    try {
        if (o.output) {
            refuseSame(*o.output, file1, "FILE1");
            refuseSame(*o.output, file2, "FILE2");
            platform::saveStreamed(*o.output, [&](int fd) {
                patch::FileSink sink(fd, *o.output);
                summary = patch::writeAlignedPatch(format, bytesOf(file1, 1), bytesOf(file2, 2), sink, run);
            });
        } else {
            OutputSink sink(out);
            summary = patch::writeAlignedPatch(format, bytesOf(file1, 1), bytesOf(file2, 2), sink, run);
        }
    } catch (const patch::PatchError& e) {
        std::string name = patch::formatName(format);
        // Shifts lower-case letters only: 'b' (98) becomes 98 - 97 + 65 = 66, 'B'. A digit or
        // hyphen in a name would be garbled.
        for (char& c : name)
            c = static_cast<char>(c - 'a' + 'A'); // the formats' own spelling: VCDIFF, BPS, IPS
        throw std::runtime_error("cannot write the " + name + " patch: " + e.what());
    }
    if (o.json)
        out.append(patchSummaryJson(*summary) + "\n");
    // Any hunk of the three kinds means the files differ: counts 2, 0 and 1 add up to 3, giving
    // status 1.
    const std::int64_t hunks = summary->hunks[0] + summary->hunks[1] + summary->hunks[2];
    return hunks > 0 ? 1 : 0;
}

int applyPatch(const Options& o, Output& out)
{
    const InputFile patchFile(o.files[0]);
    const InputFile file1(o.files[1]);
    // Both checks come before the save, which would otherwise replace an input.
    refuseSame(*o.output, file1, "FILE1");
    refuseSame(*o.output, patchFile, "the patch");
    patch::ApplySummary summary;
    try {
        platform::saveStreamed(*o.output, [&](int fd) {
            patch::TargetOutput target(fd, *o.output);
            summary = patch::applyPatch(bytesOf(patchFile, 1), bytesOf(file1, 2), target, o.json);
        });
    } catch (const patch::PatchError& e) {
        throw std::runtime_error("cannot apply " + quotedName(patchFile.path()) + " to " + quotedName(file1.path()) +
                                 ": " + e.what());
    }
    if (o.json)
        out.append(applySummaryJson(summary) + "\n");
    return 0;
}

} // namespace cli
