#include "cli/AlignPrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/DiffText.h"
#include "platform/Errors.h"
#include "platform/HexText.h"

namespace cli {

namespace {

using compare::HunkKind;

void appendHunkSide(std::string& line, const compare::Hunk& hunk, int f)
{
    const bool none = hunk.kind == (f == 0 ? HunkKind::Inserted : HunkKind::Deleted);
    if (none)
        line += '-';
    else
        appendSide(line, hunk.head.bytes[f], hunk.head.count[f], hunk.length);
}

} // namespace

AlignPrinter::AlignPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift)
    : out_(out), file1_(file1), file2_(file2), aligner_(file1.fd(), file1.size(), file2.fd(), file2.size())
{
    aligner_.nameFiles(platform::fileLabel(file1.path()), platform::fileLabel(file2.path()));
    aligner_.setShift(shift);
}

std::string AlignPrinter::hunkLine(const compare::Hunk& hunk)
{
    static const char* const kWords[] = {"changed ", "inserted", "deleted "};
    std::string line = kWords[static_cast<int>(hunk.kind)];
    for (const std::int64_t at : hunk.at) {
        line += "  ";
        line += platform::hexText(static_cast<std::uint64_t>(at), 7);
    }
    line += "  ";
    line += platform::decimalText(hunk.length);
    line += "  ";
    appendHunkSide(line, hunk, 0);
    line += " | ";
    appendHunkSide(line, hunk, 1);
    return line;
}

bool AlignPrinter::report(bool firstOnly)
{
    std::int64_t hunks[3] = {0, 0, 0};
    std::int64_t bytes[3] = {0, 0, 0};
    bool any = false;
    aligner_.forEachHunk([&](const compare::Hunk& hunk) {
        out_.append(hunkLine(hunk));
        out_.append("\n");
        any = true;
        ++hunks[static_cast<int>(hunk.kind)];
        bytes[static_cast<int>(hunk.kind)] += hunk.length;
        // A closed output has nobody left to tell; the answer is known.
        return !firstOnly && out_.open();
    });
    if (firstOnly)
        return any;
    if (!any) {
        out_.append("identical; length " + platform::decimalText(file1_.size()) + "\n");
        return false;
    }
    std::string summary;
    const char* const kinds[] = {" changed (", " inserted (", " deleted ("};
    for (int k = 0; k < 3; ++k)
        summary += (k > 0 ? ", " : "") + platform::decimalText(hunks[k]) + kinds[k] + counted(bytes[k], "byte") + ")";
    out_.append(summary + "; lengths " + platform::decimalText(file1_.size()) + " and " +
                platform::decimalText(file2_.size()) + "\n");
    return true;
}

} // namespace cli
