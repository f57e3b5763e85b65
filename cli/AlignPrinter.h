#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"
#include "cli/Output.h"
#include "compare/Aligner.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace cli {

/// Reports the hunks that turn FILE1 into FILE2, found by compare::Aligner.
///
/// A hunk line: its kind as a word padded to 8 ("changed ", "inserted",
/// "deleted "), then two spaces before each of: FILE1's offset and FILE2's
/// offset in hexadecimal (at least 7 digits), the length in decimal, and up
/// to kShownBytes of each side, " | " between them, "-" for the side that
/// holds none and "..." when the hunk is longer:
///   "inserted  0000400  0000400  3  - | 01 02 03"
/// The summary: "2 changed (9 bytes), 1 inserted (3 bytes), 0 deleted
/// (0 bytes); lengths A and B", or "identical; length A".
class AlignPrinter {
public:
    /// shift: where to start from, as Aligner::setShift takes it.
    AlignPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift = 0);

    /// Writes every hunk and the summary, or only the first hunk; returns
    /// whether the files differ. Throws platform::IoError when a file cannot
    /// be read.
    bool report(bool firstOnly);

    /// The line of one hunk, without its line end.
    static std::string hunkLine(const compare::Hunk& hunk);

private:
    Output& out_;
    const InputFile& file1_;
    const InputFile& file2_;
    compare::Aligner aligner_;
};

} // namespace cli
