/*
 * Picks a patch format from a file name and builds the task that writes the patch. patchTask
 * checks the pair and copies the table's hunks up front; the task then holds its own files, hunks
 * and target, and reads nothing from the viewer's state. Inside the task, cancelling and failing
 * both leave the save by an exception, which is then turned into a PatchOutcome.
 */
#include "viewer/PatchExport.h"

// --- Project ---------------------------------------------------------------
#include "patch/FileSink.h"
#include "patch/PatchWriter.h"
#include "platform/FileProbe.h"
#include "platform/SafeSave.h"
#include "viewer/AlignmentTable.h"
#include "viewer/DumpState.h"
#include "viewer/ReopenedPair.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace viewer {

std::optional<patch::PatchFormat> patchFormatOfName(const std::string& path)
{
    // Finds the last dot or slash: in "a.d/file" that is the slash, so a dot in a directory's name
    // gives no format.
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return std::nullopt;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "vcdiff" || ext == "xdelta" || ext == "vcd")
        return patch::PatchFormat::Vcdiff;
    return patch::parsePatchFormat(ext == "bps" || ext == "ips" ? ext : std::string());
}

std::optional<Task<PatchOutcome>> patchTask(const DumpState& state, const AlignmentTable* table,
                                            patch::PatchFormat format, const std::string& target)
{
    auto files = ReopenedPair::of(state);
    if (!files)
        return std::nullopt;
    // Writing the patch over a file it is made from would lose it.
    if (const auto id = platform::fileIdOf(target);
        id && (*id == state.panel[0].handle.id() || *id == state.panel[1].handle.id()))
        return std::nullopt;
    // The table's hunks, taken now: the task may outlive the window's table.
    std::shared_ptr<std::vector<compare::Hunk>> hunks;
    // A table still growing, or made for other lengths, is passed over, and the task aligns the
    // pair itself.
    if (table && table->complete() && table->length(0) == files->length(0) && table->length(1) == files->length(1)) {
        hunks = std::make_shared<std::vector<compare::Hunk>>();
        hunks->reserve(table->size());
        for (std::size_t i = 0; i < table->size(); ++i)
            hunks->push_back(table->hunk(i));
    }
    Task<PatchOutcome> task;
    task.run = [files, hunks, format, target](const std::atomic<bool>& cancel, const Progress& progress) {
        PatchOutcome outcome;
        outcome.path = target;
        const patch::FileBytes one{files->source(0), files->length(0), files->path(0), 1};
        const patch::FileBytes two{files->source(1), files->length(1), files->path(1), 2};
        try {
            platform::saveStreamed(target, [&](int fd) {
                patch::FileSink sink(fd, target);
                if (hunks) {
                    patch::PatchWriter writer(format, one, two, sink);
                    for (std::size_t i = 0; i < hunks->size(); ++i) {
                        // Cancelling throws, so that the save is broken off rather than completed;
                        // the error's code tells it from a real failure in the handler below.
                        if (cancel.load(std::memory_order_relaxed))
                            throw platform::IoError::cannotWrite(target, platform::kErrorSaveCancelled);
                        writer.add((*hunks)[i]);
                        // Progress is counted in hunks and told at 0, 4096, 8192 and so on.
                        if (progress && i % 4096 == 0)
                            progress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(hunks->size()));
                    }
                    outcome.summary = writer.finish();
                } else {
                    outcome.summary = patch::writeAlignedPatch(format, one, two, sink, {progress, &cancel, false});
                    if (!outcome.summary) // cancelled: nothing may be left of it
                        throw platform::IoError::cannotWrite(target, platform::kErrorSaveCancelled);
                }
            });
        } catch (const platform::IoError& e) {
            // The summary may already be set when a later step of the save fails. A cancelled task
            // returns neither summary nor failure.
            outcome.summary.reset();
            if (e.code() != platform::kErrorSaveCancelled)
                outcome.failure = std::current_exception();
        } catch (const std::exception&) {
            outcome.summary.reset();
            outcome.failure = std::current_exception();
        }
        return outcome;
    };
    return task;
}

} // namespace viewer
