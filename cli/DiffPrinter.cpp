#include "cli/DiffPrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/DiffText.h"
#include "platform/Errors.h"
#include "platform/HexText.h"

namespace cli {

DiffPrinter::DiffPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift)
    : out_(out), file1_(file1), file2_(file2), scan_(file1.fd(), file1.size(), file2.fd(), file2.size())
{
    scan_.nameFiles(platform::fileLabel(file1.path()), platform::fileLabel(file2.path()));
    scan_.setShift(shift);
}

std::string DiffPrinter::runLine(const compare::DiffRun& run, const compare::RunHead& head)
{
    std::string line = platform::hexText(static_cast<std::uint64_t>(run.start), 7);
    line += "  ";
    line += platform::decimalText(run.length);
    line += "  ";
    appendSide(line, head.bytes[0], head.count[0], run.length);
    line += " | ";
    appendSide(line, head.bytes[1], head.count[1], run.length);
    return line;
}

bool DiffPrinter::report(DiffReport kind)
{
    if (kind == DiffReport::Count) {
        const compare::DiffCount c = scan_.count();
        out_.append(platform::decimalText(c.differing) + "\n");
        return c.differing != 0;
    }
    return runs(kind == DiffReport::First);
}

bool DiffPrinter::runs(bool firstOnly)
{
    std::int64_t runs = 0;
    std::int64_t bytes = 0;
    scan_.forEachRun(0, [&](const compare::DiffRun& run, const compare::RunHead& head) {
        out_.append(runLine(run, head));
        out_.append("\n");
        ++runs;
        bytes += run.length;
        // A closed output has nobody left to tell; the answer is known.
        return !firstOnly && out_.open();
    });
    if (!firstOnly) {
        if (runs == 0)
            out_.append("identical; length " + platform::decimalText(file1_.size()) + "\n");
        else
            out_.append(counted(runs, "run") + ", " + counted(bytes, "byte") + " differ" + (bytes == 1 ? "s" : "") +
                        "; lengths " + platform::decimalText(file1_.size()) + " and " +
                        platform::decimalText(file2_.size()) + "\n");
    }
    return runs != 0;
}

} // namespace cli
