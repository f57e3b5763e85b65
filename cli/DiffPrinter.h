#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/DiffText.h"
#include "cli/InputFile.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace cli {

/// Reports the difference runs of two files, found by compare::DiffScan.
///
/// A run line: the start address in hexadecimal (at least 7 digits, as the
/// pages print it), two spaces, the length in decimal, two spaces, up to
/// kShown bytes of each file from the start, " | " between them; "..." when
/// the run goes on past them, "EOF" where a file ends inside them.
/// The summary: "2 runs, 9 bytes differ; lengths A and B", or
/// "identical; length A".
class DiffPrinter {
public:
    static constexpr int kShown = kShownBytes;

    /// shift: FILE2's byte at offset + shift is compared with FILE1's byte
    /// at offset; offsets reported are FILE1's.
    DiffPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift = 0);

    /// Writes the report and returns whether the files differ. Throws
    /// platform::IoError when a file cannot be read.
    bool report(DiffReport kind);

    /// The line of one run (without its line end) with its first bytes.
    static std::string runLine(const compare::DiffRun& run, const compare::RunHead& head);

private:
    bool runs(bool firstOnly);

    Output& out_;
    const InputFile& file1_;
    const InputFile& file2_;
    compare::DiffScan scan_;
};

} // namespace cli
