#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"
#include "cli/Output.h"
#include "compare/Aligner.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <utility>

namespace cli {

/// Reports the hunks that turn FILE1 into FILE2, found by compare::Aligner:
/// a line per hunk (compare::writeHunkLine, or an object of JSON Lines),
/// then the summary: "2 changed (9 bytes), 1 inserted (3 bytes), 0 deleted
/// (0 bytes); lengths A and B", or "identical; length A".
class AlignPrinter {
public:
    /// shift: where to start from, as Aligner::setShift takes it. json:
    /// JSON Lines instead of text (cli/JsonLines.h).
    AlignPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift = 0,
                 bool json = false);

    /// Called as the files are read, with file 1's bytes behind.
    void setProgress(compare::DiffScan::Progress progress) { aligner_.setProgress(std::move(progress)); }

    /// Writes every hunk and the summary, or only the first hunk; returns
    /// whether the files differ. Throws platform::IoError when a file cannot
    /// be read.
    bool report(bool firstOnly);

private:
    void summary(const std::int64_t hunks[3], const std::int64_t bytes[3]);

    Output& out_;
    const InputFile& file1_;
    const InputFile& file2_;
    bool json_;
    compare::Aligner aligner_;
};

} // namespace cli
