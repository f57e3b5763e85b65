/*
 * Turns the aligner's hunks into output lines as they are found: each is formatted straight into
 * the output's buffer and tallied by kind, and the tallies become the closing summary. The files
 * and the output are held by reference, so they must outlive the printer. Whether the files differ
 * is simply whether one hunk arrived.
 */
#include "cli/AlignPrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/DiffText.h"
#include "cli/JsonLines.h"
#include "compare/BlockReader.h"
#include "compare/DiffLine.h"
#include "platform/Errors.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <string>

namespace cli {

AlignPrinter::AlignPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift, bool json)
    : out_(out), file1_(file1), file2_(file2), json_(json),
      aligner_(file1.fd(), file1.size(), file2.fd(), file2.size())
{
    aligner_.nameFiles(file1.path(), file2.path());
    aligner_.setShift(shift);
}

bool AlignPrinter::report(bool firstOnly)
{
    std::int64_t hunks[3] = {0, 0, 0};
    std::int64_t bytes[3] = {0, 0, 0};
    bool any = false;
    // Space for the longer of the two formats plus the newline. The writers get no bound to check
    // against, so a format that grows must raise its constant too.
    const std::size_t room = std::max(compare::kMaxHunkLine, kMaxHunkJson) + 1;
    aligner_.forEachHunk([&](const compare::Hunk& hunk) {
        char* p = out_.reserve(room);
        p = json_ ? writeHunkJson(p, hunk) : compare::writeHunkLine(p, hunk);
        *p++ = '\n';
        out_.commitTo(p);
        any = true;
        // The kind's numeric value is the index, so it must stay within 0 to 2 and in the order of
        // the words in summary(): changed, inserted, deleted.
        ++hunks[static_cast<int>(hunk.kind)];
        bytes[static_cast<int>(hunk.kind)] += hunk.length;
        // A closed output has nobody left to tell; the answer is known.
        return !firstOnly && out_.open();
    });
    if (!firstOnly)
        summary(hunks, bytes);
    return any;
}

void AlignPrinter::summary(const std::int64_t hunks[3], const std::int64_t bytes[3])
{
    if (json_) {
        out_.append(hunkSummaryJson(hunks, bytes, file1_.size(), file2_.size()) + "\n");
        return;
    }
    if (hunks[0] + hunks[1] + hunks[2] == 0) {
        out_.append("identical; length " + platform::decimalText(file1_.size()) + "\n");
        return;
    }
    std::string line;
    const char* const kinds[] = {" changed (", " inserted (", " deleted ("};
    for (int k = 0; k < 3; ++k)
        line += (k > 0 ? ", " : "") + platform::decimalText(hunks[k]) + kinds[k] + counted(bytes[k], "byte") + ")";
    out_.append(line + "; lengths " + platform::decimalText(file1_.size()) + " and " +
                platform::decimalText(file2_.size()) + "\n");
}

} // namespace cli
