#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <utility>

namespace cli {

/// Reports the difference runs of two files, found by compare::DiffScan:
/// a line per run (compare::writeRunLine, or an object of JSON Lines), then
/// the summary: "2 runs, 9 bytes differ; lengths A and B", or
/// "identical; length A". --count writes only the number of differing
/// bytes, --first only the first run's line.
class DiffPrinter {
public:
    /// shift: FILE2's byte at offset + shift is compared with FILE1's byte
    /// at offset; offsets reported are FILE1's. json: JSON Lines instead of
    /// text (cli/JsonLines.h).
    DiffPrinter(Output& out, const InputFile& file1, const InputFile& file2, std::int64_t shift = 0,
                bool json = false);

    /// Called once per block read, with the bytes of each file behind.
    void setProgress(compare::DiffScan::Progress progress) { scan_.setProgress(std::move(progress)); }

    /// Writes the report and returns whether the files differ. Throws
    /// platform::IoError when a file cannot be read.
    bool report(DiffReport kind);

private:
    bool runs(bool firstOnly);
    void summary(std::int64_t runs, std::int64_t bytes);

    Output& out_;
    const InputFile& file1_;
    const InputFile& file2_;
    bool json_;
    compare::DiffScan scan_;
};

} // namespace cli
