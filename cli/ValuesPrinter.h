#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"
#include "cli/Output.h"
#include "text/TextEncoding.h"
#include "dump/ValueReadings.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

/// One file's column of the values table: its heading (the path) and its
/// readings.
struct ValuesColumn {
    std::string heading;
    std::vector<dump::Reading> readings;
};

/// The values table, lines ended by LF: the given first line, a line of
/// column headings ("reading" and each column's heading), then one line per
/// reading: its label and each column's value, aligned on the cells a
/// terminal gives them. With two columns each line after the first starts
/// with a mark column: "*" where the two values differ, else a space.
std::string valuesTable(const std::string& firstLine, const std::vector<ValuesColumn>& columns);

/// What --values prints: the readings of the bytes at offset in each file
/// (FILE2's at offset + shift) as a table whose first line names the offset,
/// the byte order and the text encoding. Throws std::out_of_range with a
/// one-line message when the offset lies at or past the end of every file
/// (a file that has ended where another has not shows its readings as "—"),
/// and platform::IoError when a file cannot be read. With json, JSON Lines
/// instead (see valuesJson).
void printValues(Output& out, const std::vector<InputFile>& files, std::int64_t offset, std::int64_t shift,
                 dump::ByteOrder order, const text::TextEncoding& encoding, bool json = false);

/// The readings as JSON Lines: one object a reading, its key ("u32",
/// "filetime") and each file's value as the table writes it (null where a
/// file has ended), with two files whether they differ; then a summary with
/// the offsets, the byte order, the text encoding and, with two files, how
/// many readings differ.
///   {"type":"value","reading":"u16","value1":"513","value2":"514","differs":true}
///   {"type":"summary","offset1":32,"offset2":32,"byte_order":"little","text_encoding":"CP932","differing":1}
std::string valuesJson(const std::int64_t offsets[2], const std::vector<ValuesColumn>& columns, dump::ByteOrder order,
                       const text::TextEncoding& encoding);

} // namespace cli
