#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/DiffScan.h"
#include "patch/PatchSummary.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

/// The listings of --json: JSON Lines, one object a line, every object with
/// a "type". Offsets and lengths are numbers; bytes are strings of upper-case
/// hex pairs (the first bytes each side holds, at most 8, as the text lines
/// show them); the last line is the summary.
///   {"type":"run","offset":288,"length":3,"bytes1":"414243","bytes2":"616263"}
///   {"type":"hunk","kind":"inserted","offset1":1024,"offset2":1024,"length":3,"bytes1":"","bytes2":"010203"}
///   {"type":"match","offset":8000}
///   {"type":"summary",...}
/// The writers put one object, without its line end, into a caller's buffer
/// of the stated room.

constexpr std::size_t kMaxRunJson = 160;
constexpr std::size_t kMaxHunkJson = 224;
constexpr std::size_t kMaxMatchJson = 64;

char* writeRunJson(char* out, const compare::DiffRun& run, const compare::RunHead& head);
char* writeHunkJson(char* out, const compare::Hunk& hunk);
char* writeMatchJson(char* out, std::int64_t offset);

/// The summary of --diff: the runs and bytes that differ (bytes counting the
/// longer file's tail) and both lengths.
std::string runSummaryJson(std::int64_t runs, std::int64_t bytes, std::int64_t length1, std::int64_t length2);
/// The summary of --diff --count: as --diff's, without the runs.
std::string countSummaryJson(std::int64_t bytes, std::int64_t length1, std::int64_t length2);
/// The summary of --diff --align: hunks and bytes of each kind, indexed by
/// compare::HunkKind.
std::string hunkSummaryJson(const std::int64_t hunks[3], const std::int64_t bytes[3], std::int64_t length1,
                            std::int64_t length2);
/// The summary of --patch: --align's, with "format" after "type", then
/// "patch_length", "patch_crc32" and the files' "crc32_1" and "crc32_2"
/// (CRC-32s as 8 upper-case hex digits in a string).
std::string patchSummaryJson(const patch::PatchSummary& summary);
/// The summary of --apply: "format", "patch_length", "steps" (VCDIFF
/// windows, BPS actions, IPS records), "checked" (crc32, adler32 or none),
/// the output's "crc32_2", "length1" and "length2" (the output's).
std::string applySummaryJson(const patch::ApplySummary& summary);
/// The summary of --find: the matches, the bytes searched for, the file's length.
std::string findSummaryJson(std::int64_t matches, const std::string& pattern, std::int64_t length);

/// text as a JSON string, quotes included: quotes, backslashes and control
/// characters escaped (a control character as \u00XX), everything else
/// (UTF-8) as it is.
std::string jsonString(std::string_view text);

} // namespace cli
