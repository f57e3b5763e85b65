#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"
#include "compare/DiffScan.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>

namespace compare {

/// The text lines that list differences, written straight into a caller's
/// buffer: no allocation per line, so millions of lines cost no more than
/// their digits. They live here, beside the scans, so that the headless
/// listings and anything the window copies as text read alike.
///
/// A run line: the start address in hexadecimal (at least 7 digits, as the
/// pages print it), two spaces, the length in decimal, two spaces, up to
/// kShownBytes of each file from the start, " | " between them; "..." when
/// the run goes on past them, "EOF" where a file ends inside them:
///   "0000120  3  41 42 43 | 61 62 63"
///
/// A hunk line: its kind as a word padded to 8 ("changed ", "inserted",
/// "deleted "), then two spaces before each of: file 1's offset and file 2's
/// offset in hexadecimal (at least 7 digits), the length in decimal, and the
/// sides as a run line shows them, "-" for the side that holds none:
///   "inserted  0000400  0000400  3  - | 01 02 03"
///
/// Neither line carries a line end.

/// Bytes shown of each side: what the scans gather.
constexpr int kShownBytes = RunHead::kBytes;

/// Room one side takes at most: kShownBytes pairs with spaces, then " ...".
constexpr std::size_t kMaxSide = 3 * kShownBytes - 1 + 4;
/// Room a line takes at most (the widest offsets and lengths), plus one
/// byte of slack the writers may touch past the line's end.
constexpr std::size_t kMaxRunLine = 16 + 2 + 19 + 2 + kMaxSide + 3 + kMaxSide + 1;
constexpr std::size_t kMaxHunkLine = 8 + 2 + 16 + 2 + 16 + 2 + 19 + 2 + kMaxSide + 3 + kMaxSide + 1;

/// Writes the line of one run at out (kMaxRunLine bytes of room); returns
/// the end of the line.
char* writeRunLine(char* out, const DiffRun& run, const RunHead& head);
/// Writes the line of one hunk at out (kMaxHunkLine bytes of room).
char* writeHunkLine(char* out, const Hunk& hunk);

/// The same lines as strings, where a line or two is wanted.
std::string runLine(const DiffRun& run, const RunHead& head);
std::string hunkLine(const Hunk& hunk);

/// Writes the side of a difference of `length` bytes of which the file
/// holds `count` bytes from its start (room: kMaxSide + 1): "41 42 43",
/// then " ..." when the difference is longer than what is shown, or " EOF"
/// where the file ends inside it ("EOF" alone when it holds none).
char* writeSide(char* out, const std::uint8_t* bytes, int count, std::int64_t length);

/// Signed decimal, as %d prints it (at most 20 bytes).
char* writeDecimal(char* out, std::int64_t value);

} // namespace compare
