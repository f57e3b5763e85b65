#pragma once

// --- Project ---------------------------------------------------------------
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dump {

/// How bytes of a number of more than one byte are ordered in the file.
enum class ByteOrder : std::uint8_t { Little, Big };

/// Every reading of the bytes at an offset, in the order they are listed.
/// The numbers are stable: a row keeps its reading's number wherever the
/// readings are shown or written.
enum class ReadingId : std::uint8_t {
    U8, S8, U16, S16, U32, S32, U64, S64,
    Binary32, Binary64,
    Hex, Binary,
    Character,
    UnixTime32, UnixTime64, FileTime, DosDateTime,
    Uleb128, Sleb128,
};
inline constexpr std::size_t kReadingCount = 19;

/// What a reading is.
struct ReadingInfo {
    ReadingId id;
    std::string_view key;   ///< short ASCII name that never changes: "u16", "filetime"
    std::string_view label; ///< English name, as the headless table heads its row
    int bytes;              ///< bytes it reads; 0 when they depend on the bytes (character, LEB128)
    bool ordered;           ///< read in the chosen byte order
};

/// Every reading's description, indexed by its id.
const std::array<ReadingInfo, kReadingCount>& readingInfos();
inline const ReadingInfo& readingInfo(ReadingId id) { return readingInfos()[static_cast<std::size_t>(id)]; }

/// The most bytes any reading looks at: a LEB128 of ten bytes.
inline constexpr int kReadingBytes = 10;

/// What a reading shows when it would run past the end of the file: "—"
/// (U+2014) in UTF-8.
inline constexpr std::string_view kPastEnd = "\xE2\x80\x94";

/// One reading's value as text (UTF-8).
struct Reading {
    ReadingId id;
    std::string value;
};

/// Every reading of the bytes at an offset, one per ReadingId in their order.
///
/// bytes are the file's bytes from the offset on: kReadingBytes of them, or
/// fewer exactly where the file ends first (none at or past its end); bytes
/// past kReadingBytes are not looked at. A reading that needs more bytes
/// than there are is kPastEnd. codec is the text column's encoding, which
/// the character reading decodes.
///
/// The texts:
///  - integers in decimal, 16 bits and more in the given byte order;
///  - binary32 and binary64 with the fewest significant digits that read
///    back to the same value, written out ("0.1", "100", "16777216") unless
///    scientific notation is shorter ("1e+22") or writing it out would show
///    digits past those ("4.290773e+09", not 4290772992); "-0", "1e-45 (subnormal)",
///    "+infinity", "-infinity", "NaN (quiet, payload 0x1)", a set sign bit
///    as "-NaN ...";
///  - the first byte as two hex digits ("C8") and as eight binary ones;
///  - the character whose bytes begin at the offset, as itself and its code
///    point ("あ U+3042"), the code point alone for one that draws nothing
///    ("U+000A"), "no character" when the bytes there begin none,
///    kPastEnd when the file ends inside it;
///  - Unix time (signed seconds since 1970) and Windows FILETIME (100 ns
///    ticks since 1601) as UTC in ISO 8601, "1970-01-01T00:00:00Z", FILETIME
///    with seven digits of fraction when it has one; "out of range (...)"
///    outside the years 0001-9999;
///  - MS-DOS date and time (a 32-bit value, the date in its upper half, as
///    FAT and ZIP store it) in local ISO 8601 without a zone,
///    "2004-02-29T12:34:56", or "invalid (month 13)" naming the first field
///    that cannot be;
///  - LEB128 in decimal with its length, "624485 (3 bytes)"; "— (truncated
///    after N bytes)" when the file ends before its last byte, "too long
///    (more than 10 bytes)", "out of range (more than 64 bits)".
std::vector<Reading> readValues(std::span<const std::uint8_t> bytes, ByteOrder order, const text::TextCodec& codec);

/// One row of a side-by-side view: a reading in the upper and in the lower
/// file.
struct ReadingRow {
    ReadingId id;
    std::string upper;
    std::string lower;
    bool differs = false; ///< the two values are not the same text
};

/// The two files' readings row by row, in the readings' order. Both lists
/// come from readValues; a reading missing from one side counts as "".
std::vector<ReadingRow> compareReadings(const std::vector<Reading>& upper, const std::vector<Reading>& lower);

} // namespace dump
