/*
 * Runs one compare::DiffScan over two open files and writes its findings as text or JSON Lines.
 * report() either asks the scan for a single total or hands over to runs(), which formats each run
 * as the scan delivers it and keeps the tallies that summary() prints. The answer whether the
 * files differ comes from those counts, not from what was written.
 */
#include "cli/DiffPrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/DiffText.h"
#include "cli/JsonLines.h"
#include "cli/ScanThreads.h"
#include "compare/BlockReader.h"
#include "compare/DiffLine.h"
#include "platform/Errors.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace cli {

// The printer keeps references to out and both files, and the scan uses their descriptors, so all
// three must outlive it.
DiffPrinter::DiffPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift, bool json)
    : out_(out), file1_(file1), file2_(file2), json_(json),
      scan_(file1.fd(), file1.size(), file2.fd(), file2.size())
{
    // With the names set, errorText() can quote the path of a file that fails instead of File-1 or
    // File-2.
    scan_.nameFiles(file1.path(), file2.path());
    scan_.setShift(shift);
    scan_.setThreads(scanThreads());
}

bool DiffPrinter::report(DiffReport kind)
{
    if (kind == DiffReport::Count) {
        const compare::DiffCount c = scan_.count();
        out_.append((json_ ? countSummaryJson(c.differing, file1_.size(), file2_.size())
                           : platform::decimalText(c.differing)) +
                    "\n");
        return c.differing != 0;
    }
    return runs(kind == DiffReport::First);
}

bool DiffPrinter::runs(bool firstOnly)
{
    std::int64_t runs = 0;
    std::int64_t bytes = 0;
    // Fits the longer of the two formats plus the newline, so one reservation serves both.
    const std::size_t room = std::max(compare::kMaxRunLine, kMaxRunJson) + 1;
    const bool json = json_;
    scan_.forEachRun(0, [&](const compare::DiffRun& run, const compare::RunHead& head) {
        // Written in place: a line costs its digits, never an allocation.
        char* p = out_.reserve(room);
        p = json ? writeRunJson(p, run, head) : compare::writeRunLine(p, run, head);
        *p++ = '\n';
        out_.commitTo(p);
        ++runs;
        bytes += run.length;
        // A closed output has nobody left to tell; the answer is known.
        return !firstOnly && out_.open();
    });
    if (!firstOnly)
        summary(runs, bytes);
    return runs != 0;
}

// The verb follows the byte count, not the run count: 1 run of 1 byte "differs", 1 run of 3 bytes
// "differ".
void DiffPrinter::summary(std::int64_t runs, std::int64_t bytes)
{
    if (json_)
        out_.append(runSummaryJson(runs, bytes, file1_.size(), file2_.size()) + "\n");
    else if (runs == 0)
        out_.append("identical; length " + platform::decimalText(file1_.size()) + "\n");
    else
        out_.append(counted(runs, "run") + ", " + counted(bytes, "byte") + " differ" + (bytes == 1 ? "s" : "") +
                    "; lengths " + platform::decimalText(file1_.size()) + " and " +
                    platform::decimalText(file2_.size()) + "\n");
}

} // namespace cli
