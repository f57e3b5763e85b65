/*
 * Checks how the first bytes at an offset are read as numbers, times, LEB128 and a character, and
 * how the readings of two files are compared. The table tests hand their cases to expectAll, which
 * goes through read: hex to bytes, readValues over them, then one reading picked by its id and
 * compared as exact text. The later tests call readValues directly, because they look at the list
 * as a whole: its size and order, what it shows when the bytes run out, and which rows
 * compareReadings marks. Wording, digits and units are thus part of what is pinned, not just the
 * numeric value.
 */
#include "text/TextEncoding.h"
#include "dump/ValueReadings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace dump;
using text::defaultTextEncoding;
using text::findTextEncoding;
using text::TextCodec;

namespace {

constexpr auto LE = ByteOrder::Little;
constexpr auto BE = ByteOrder::Big;
// The em dash U+2014 in UTF-8, which stands for a reading whose bytes run past the end of the
// data.
const std::string kDash = "\xE2\x80\x94";

/// "01 02 FF" as bytes.
std::vector<std::uint8_t> bytesOf(const std::string& hex)
{
    // Extraction splits on white space, so an empty string gives no bytes, which is a file that
    // has ended. A token that is not hex makes std::stoul throw, and one above FF keeps only its
    // low byte.
    std::vector<std::uint8_t> out;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair)
        out.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return out;
}

// Searches by id rather than by index, so the table tests do not lean on the order of the list;
// that order has a test of its own. An id that is absent comes back as text no case expects, and
// the comparison then fails with a readable message.
std::string valueOf(const std::vector<Reading>& readings, ReadingId id)
{
    for (const Reading& r : readings)
        if (r.id == id)
            return r.value;
    return "(missing)";
}

// Computes the whole list of readings and keeps one. The encoding matters to the character
// reading; its name must be one that findTextEncoding knows, as the result is dereferenced at
// once.
std::string read(const std::string& hex, ByteOrder order, ReadingId id, const char* encoding = "CP932")
{
    const std::vector<std::uint8_t> bytes = bytesOf(hex);
    return valueOf(readValues(bytes, order, text::findTextEncoding(encoding)->codec), id);
}

/// The file's bytes from the offset, the byte order, the reading and what it
/// must say, each worked out by hand from the format's definition.
struct Case {
    // Hex pairs as they stand in the file, whatever the byte order of the case: "01 02" is 513
    // read little-endian and 258 read big-endian.
    const char* bytes;
    ByteOrder order;
    ReadingId id;
    std::string want;
};

// Uses EXPECT, not ASSERT, so one wrong case does not hide those after it.
void expectAll(const std::vector<Case>& cases, const char* encoding = "CP932")
{
    for (const Case& c : cases) {
        // The cases share a single EXPECT line, so the trace is what tells which bytes, order and
        // reading failed.
        SCOPED_TRACE(std::string(c.bytes) + (c.order == LE ? " LE " : " BE ") +
                     std::string(readingInfo(c.id).key));
        EXPECT_EQ(read(c.bytes, c.order, c.id, encoding), c.want);
    }
}

} // namespace

// Sign edges show whether the width and the sign extension are right: FF 7F is 0x7FFF = 32767
// little-endian but 0xFF7F = -129 big-endian. Hex and binary keep their leading zeros, so 05 gives
// "05" and "00000101".
TEST(ValueReadings, IntegersInBothOrdersAtTheirSignEdges)
{
    using enum ReadingId;
    expectAll({
        {"FF", LE, U8, "255"},
        {"FF", LE, S8, "-1"},
        {"7F", LE, S8, "127"},
        {"80", LE, S8, "-128"},
        {"01 02", LE, U16, "513"},
        {"01 02", BE, U16, "258"},
        {"FF 7F", LE, S16, "32767"},
        {"FF 7F", BE, S16, "-129"},
        {"00 80", LE, S16, "-32768"},
        {"80 00", BE, S16, "-32768"},
        {"78 56 34 12", LE, U32, "305419896"},
        {"78 56 34 12", BE, U32, "2018915346"},
        {"FF FF FF FF", LE, U32, "4294967295"},
        {"FF FF FF FF", LE, S32, "-1"},
        {"00 00 00 80", LE, S32, "-2147483648"},
        {"FF FF FF 7F", LE, S32, "2147483647"},
        {"7F FF FF FF", BE, S32, "2147483647"},
        {"FF FF FF FF FF FF FF FF", LE, U64, "18446744073709551615"},
        {"FF FF FF FF FF FF FF FF", BE, S64, "-1"},
        {"00 00 00 00 00 00 00 80", LE, S64, "-9223372036854775808"},
        {"7F FF FF FF FF FF FF FF", BE, S64, "9223372036854775807"},
        {"08 07 06 05 04 03 02 01", LE, U64, "72623859790382856"},  // 0x0102030405060708
        {"08 07 06 05 04 03 02 01", BE, U64, "578437695752307201"}, // 0x0807060504030201
        {"C8", LE, Hex, "C8"},
        {"05", LE, Hex, "05"},
        {"C8", LE, Binary, "11001000"},
        {"05", LE, Binary, "00000101"},
    });
}

// For a NaN the top fraction bit tells quiet from signalling, and the payload is the fraction
// without that bit. 0x7FC00001 has bit 22 set, hence quiet with payload 0x1; 0x7F800001 has it
// clear, hence signalling with the same payload. In binary64 the quiet bit is bit 51, so
// 0x7FF4000000000000 is signalling and its payload is bit 50 alone. The sign is kept for zeros and
// NaNs too.
TEST(ValueReadings, FloatsWithTheFewestDigitsThatReadBack)
{
    using enum ReadingId;
    expectAll({
        {"00 00 80 3F", LE, Binary32, "1"},
        {"3F 80 00 00", BE, Binary32, "1"},
        {"CD CC CC 3D", LE, Binary32, "0.1"},
        {"DB 0F 49 40", LE, Binary32, "3.1415927"},
        {"FF FF 7F 7F", LE, Binary32, "3.4028235e+38"},
        {"00 00 00 00", LE, Binary32, "0"},
        {"00 00 00 80", LE, Binary32, "-0"},
        {"80 00 00 00", BE, Binary32, "-0"},
        {"00 00 80 7F", LE, Binary32, "+infinity"},
        {"FF 80 00 00", BE, Binary32, "-infinity"},
        {"FF FF 7F 00", LE, Binary32, "1.1754942e-38 (subnormal)"}, // largest subnormal, (2^23-1)*2^-149
        {"01 00 00 00", LE, Binary32, "1e-45 (subnormal)"},         // 2^-149
        {"00 00 80 00", LE, Binary32, "1.1754944e-38"},             // smallest normal, 2^-126
        {"01 00 C0 7F", LE, Binary32, "NaN (quiet, payload 0x1)"},
        {"01 00 80 7F", LE, Binary32, "NaN (signalling, payload 0x1)"},
        {"00 00 C0 FF", LE, Binary32, "-NaN (quiet, payload 0x0)"},
        {"7F FF FF FF", BE, Binary32, "NaN (quiet, payload 0x3FFFFF)"},
        // The fewest significant digits that read back (the shortest d-digit
        // rounding that converts to the same binary32), never more digits
        // than those: 0x4F7FC000 is exactly 4290772992, its neighbours 256
        // away, so seven digits name it and the ten of the integer would
        // claim more.
        {"00 C0 7F 4F", LE, Binary32, "4.290773e+09"},
        {"A3 79 EB 4C", LE, Binary32, "1.2345679e+08"}, // exactly 123456792
        {"00 00 80 4B", LE, Binary32, "16777216"},      // 2^24: all eight digits count
        {"00 00 C8 42", LE, Binary32, "100"},
        {"20 BC BE 4C", LE, Binary32, "1e+08"},         // exactly 100000000; shorter so
        {"00 00 00 00 00 00 F0 3F", LE, Binary64, "1"},
        {"3F B9 99 99 99 99 99 9A", BE, Binary64, "0.1"},
        {"00 00 00 00 00 00 00 80", LE, Binary64, "-0"},
        {"FF FF FF FF FF FF EF 7F", LE, Binary64, "1.7976931348623157e+308"},
        {"FF FF FF FF FF FF 0F 00", LE, Binary64, "2.225073858507201e-308 (subnormal)"}, // (2^52-1)*2^-1074
        {"01 00 00 00 00 00 00 00", LE, Binary64, "5e-324 (subnormal)"},
        {"00 00 00 00 00 00 F0 FF", LE, Binary64, "-infinity"},
        {"7F F8 00 00 00 00 00 01", BE, Binary64, "NaN (quiet, payload 0x1)"},
        {"00 00 00 00 00 00 F4 7F", LE, Binary64, "NaN (signalling, payload 0x4000000000000)"},
        {"FF FF FF FF FF FF FF FF", LE, Binary64, "-NaN (quiet, payload 0x7FFFFFFFFFFFF)"},
        // As Python's repr of the float writes them.
        {"00 00 00 00 00 00 B0 43", LE, Binary64, "1.152921504606847e+18"}, // 2^60 = 1152921504606846976
        {"92 D5 4D 06 CF F0 80 44", LE, Binary64, "1e+22"},
        {"00 00 00 00 00 F8 EF 41", LE, Binary64, "4290772992"},
    });
}

// Limits are tested on both sides, one unit apart: 253402300799 seconds is the last second of year
// 9999, and one more is out of range. Unix times are signed, so 0x80000000 falls in 1901, while a
// FILETIME is unsigned, so eight FF bytes lie after year 9999 and not before 1601. A DOS worked
// example: date 0x305D is 24, 2, 29, giving 2004-02-29, and time 0x645C is 12, 34, 28, giving
// 12:34:56 as seconds are stored halved. DOS values carry no Z, since the format names no time
// zone.
TEST(ValueReadings, TimesInsideAndOutsideTheirRanges)
{
    using enum ReadingId;
    expectAll({
        {"00 00 00 00", LE, UnixTime32, "1970-01-01T00:00:00Z"},
        {"FF FF FF 7F", LE, UnixTime32, "2038-01-19T03:14:07Z"},
        {"80 00 00 00", BE, UnixTime32, "1901-12-13T20:45:52Z"},
        {"FF FF FF FF", LE, UnixTime32, "1969-12-31T23:59:59Z"},
        {"00 00 00 80 00 00 00 00", LE, UnixTime64, "2038-01-19T03:14:08Z"},
        {"7F 41 F4 FF 3A 00 00 00", LE, UnixTime64, "9999-12-31T23:59:59Z"},
        {"80 41 F4 FF 3A 00 00 00", LE, UnixTime64, "out of range (after year 9999)"},
        {"FF FF FF F1 88 6E 09 00", BE, UnixTime64, "0001-01-01T00:00:00Z"},
        {"FF 08 6E 88 F1 FF FF FF", LE, UnixTime64, "out of range (before year 1)"},
        {"00 00 00 00 00 00 00 80", LE, UnixTime64, "out of range (before year 1)"},
        {"FF FF FF FF FF FF FF 7F", LE, UnixTime64, "out of range (after year 9999)"},
        // FILETIME: 100 ns ticks since 1601-01-01, 11644473600 s before 1970.
        {"00 00 00 00 00 00 00 00", LE, FileTime, "1601-01-01T00:00:00Z"},
        {"01 40 E0 FD 3B 37 4F 01", LE, FileTime, "1900-01-01T00:00:00.0000001Z"},
        {"00 80 3E D5 DE B1 9D 01", LE, FileTime, "1970-01-01T00:00:00Z"},
        {"01 9D B1 DE D5 3E 80 00", BE, FileTime, "1970-01-01T00:00:00Z"},
        {"02 2F A0 24 D2 F8 20 00", BE, FileTime, "2100-03-01T12:00:00Z"},
        {"FF 3F C0 D1 5E 5A C8 24", LE, FileTime, "9999-12-31T23:59:59.9999999Z"},
        {"00 40 C0 D1 5E 5A C8 24", LE, FileTime, "out of range (after year 9999)"},
        {"FF FF FF FF FF FF FF FF", LE, FileTime, "out of range (after year 9999)"},
        // MS-DOS: time in the low half (hours 5 bits, minutes 6, seconds/2 5),
        // date in the high half (years since 1980 7 bits, month 4, day 5).
        {"5C 64 5D 30", LE, DosDateTime, "2004-02-29T12:34:56"}, // 0x305D, 0x645C
        {"30 5D 64 5C", BE, DosDateTime, "2004-02-29T12:34:56"},
        {"00 00 21 00", LE, DosDateTime, "1980-01-01T00:00:00"},
        {"7D BF 9F FF", LE, DosDateTime, "2107-12-31T23:59:58"},
        {"00 00 00 00", LE, DosDateTime, "invalid (month 0)"},
        {"00 00 A1 01", LE, DosDateTime, "invalid (month 13)"},
        {"00 00 5D 32", LE, DosDateTime, "invalid (day 29 of 2005-02)"},
        {"00 00 9F 30", LE, DosDateTime, "invalid (day 31 of 2004-04)"},
        {"00 C0 5D 30", LE, DosDateTime, "invalid (hour 24)"},
        {"80 07 5D 30", LE, DosDateTime, "invalid (minute 60)"},
        {"1E 00 5D 30", LE, DosDateTime, "invalid (second 60)"},
    });
}

// Seven bits a byte, lowest group first, until a byte with its top bit clear; the byte order plays
// no part. E5 8E 26 is 101 + 14 * 128 + 38 * 16384 = 624485, and the FF after it is not part of
// the number. Signed values extend bit 6 of the last byte, so 40 is -64. Nine bytes fill 63 bits,
// which leaves one for the tenth: unsigned it may be 00 or 01, signed only 00 or 7F. Padding with
// zero groups is accepted and counted in the length.
TEST(ValueReadings, Leb128OfEveryLengthAndItsFaults)
{
    using enum ReadingId;
    expectAll({
        {"00", LE, Uleb128, "0 (1 byte)"},
        {"7F", LE, Uleb128, "127 (1 byte)"},
        {"7F", LE, Sleb128, "-1 (1 byte)"},
        {"3F", LE, Sleb128, "63 (1 byte)"},
        {"40", LE, Sleb128, "-64 (1 byte)"},
        {"80 01", LE, Uleb128, "128 (2 bytes)"},
        {"E5 8E 26 FF", LE, Uleb128, "624485 (3 bytes)"},
        {"C0 BB 78", BE, Sleb128, "-123456 (3 bytes)"},
        {"FF FF FF FF FF FF FF FF FF 01", LE, Uleb128, "18446744073709551615 (10 bytes)"},
        {"FF FF FF FF FF FF FF FF FF 01", LE, Sleb128, "out of range (more than 64 bits)"},
        {"FF FF FF FF FF FF FF FF FF 02", LE, Uleb128, "out of range (more than 64 bits)"},
        {"80 80 80 80 80 80 80 80 80 7F", LE, Sleb128, "-9223372036854775808 (10 bytes)"},
        {"80 80 80 80 80 80 80 80 80 7F", LE, Uleb128, "out of range (more than 64 bits)"},
        {"FF FF FF FF FF FF FF FF FF 00", LE, Sleb128, "9223372036854775807 (10 bytes)"},
        {"80 80 80 80 80 80 80 80 80 00", LE, Uleb128, "0 (10 bytes)"},
        {"80 80 80 80 80 80 80 80 80 80 00", LE, Uleb128, "too long (more than 10 bytes)"},
        {"80 80", LE, Uleb128, kDash + " (truncated after 2 bytes)"},
        {"FF", LE, Sleb128, kDash + " (truncated after 1 byte)"},
    });
}

// Two failures are kept apart: a dash means the data ended while the bytes could still have become
// a character, "no character" means the bytes present already rule one out. Control characters
// show their code point alone, without the glyph.
TEST(ValueReadings, CharacterAtTheOffsetInTheTextEncoding)
{
    using enum ReadingId;
    expectAll({
                  {"41 42", LE, Character, "A U+0041"},
                  {"82 A0", LE, Character, "\xE3\x81\x82 U+3042"}, // あ
                  {"82 82 A0", LE, Character, "\xEF\xBD\x82 U+FF42"}, // ｂ: the pair begins here
                  {"B1", LE, Character, "\xEF\xBD\xB1 U+FF71"},       // half-width ｱ
                  {"0A", LE, Character, "U+000A"},
                  {"00", LE, Character, "U+0000"},
                  {"82", LE, Character, kDash},             // a lead byte the end of the file cuts off
                  {"81 20", LE, Character, "no character"}, // a lead byte without its trail
                  {"80", LE, Character, "no character"},    // no character begins with $80
              },
              "CP932");
    // E3 81 is a sound start that lacks its third byte, hence the dash. After E0 the second byte
    // must be at least A0, so E0 80 is refused without waiting for a third.
    expectAll({{"E3 81 82", LE, Character, "\xE3\x81\x82 U+3042"},
               {"F0 9F 98 80", LE, Character, "\xF0\x9F\x98\x80 U+1F600"},
               {"E3 81", LE, Character, kDash},         // cut off by the end of the file
               {"F0", LE, Character, kDash},
               {"E0 80", LE, Character, "no character"}, // overlong whatever follows
               {"82 A0", LE, Character, "no character"}},
              "UTF-8");
    // The surrogates D83D DE00 combine as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    expectAll({{"42 30", LE, Character, "\xE3\x81\x82 U+3042"},
               {"3D D8 00 DE", LE, Character, "\xF0\x9F\x98\x80 U+1F600"},
               {"3D D8 00", LE, Character, kDash}, // a high surrogate, its low one cut off
               {"42", LE, Character, kDash},
               {"00 DE 42 30", LE, Character, "no character"}}, // a low surrogate alone
              "UTF-16LE");
    // A4 waits for a second byte; 8F opens a three-byte character, so even two bytes leave it cut
    // off.
    expectAll({{"A4", LE, Character, kDash}, {"8F B0", LE, Character, kDash}}, "EUC-JP");
    // The text encoding decides, not the byte order of the numbers.
    expectAll({{"30 42", LE, Character, "\xE3\x81\x82 U+3042"}}, "UTF-16BE");
    expectAll({{"A4 A2", LE, Character, "\xE3\x81\x82 U+3042"}}, "EUC-JP");
}

// Running out of bytes does not shorten the list: a reading without enough data stays in its place
// with a dash, which is what lets two files be compared row by row.
TEST(ValueReadings, ReadingsThatRunPastTheEndShowADash)
{
    using enum ReadingId;
    const std::vector<Reading> none = readValues({}, LE, text::defaultTextEncoding().codec);
    // ASSERT here, because the loop below would pass on an empty list without checking anything.
    ASSERT_EQ(none.size(), kReadingCount);
    for (const Reading& r : none) {
        SCOPED_TRACE(std::string(readingInfo(r.id).key));
        EXPECT_EQ(r.value, kDash);
    }
    // Three bytes: the 8- and 16-bit readings, the character and LEB128 are
    // there; every reading of four or eight bytes is not.
    const std::vector<std::uint8_t> three = bytesOf("41 01 00");
    const std::vector<Reading> r = readValues(three, BE, text::defaultTextEncoding().codec);
    // Sorted by the bytes a reading needs, not by its kind. LEB128 belongs here because 41 has its
    // top bit clear and ends the number at once. A new reading goes into this list or the next
    // according to its width.
    for (const ReadingId id : {U8, S8, U16, S16, Hex, Binary, Character, Uleb128, Sleb128})
        EXPECT_NE(valueOf(r, id), kDash) << readingInfo(id).key;
    for (const ReadingId id : {U32, S32, U64, S64, Binary32, Binary64, UnixTime32, UnixTime64, FileTime, DosDateTime})
        EXPECT_EQ(valueOf(r, id), kDash) << readingInfo(id).key;
    // Big-endian 41 01 is 0x4101 = 65 * 256 + 1 = 16641.
    EXPECT_EQ(valueOf(r, U16), "16641");
    EXPECT_EQ(valueOf(r, Uleb128), "65 (1 byte)");
}

TEST(ValueReadings, OnlyTheFirstTenBytesAreRead)
{
    // An eleventh byte would end this LEB128; the readings never look there.
    const std::vector<std::uint8_t> eleven = bytesOf("80 80 80 80 80 80 80 80 80 80 00");
    // Ten bytes that all ask for another are reported as too long, not as truncated, although the
    // data does go on.
    EXPECT_EQ(valueOf(readValues(eleven, LE, text::defaultTextEncoding().codec), ReadingId::Uleb128),
              "too long (more than 10 bytes)");
    // The same data without its last byte must give the same list; a difference would mean that
    // some reading looked past kReadingBytes.
    const std::vector<std::uint8_t> ten(eleven.begin(), eleven.begin() + kReadingBytes);
    const auto a = readValues(eleven, LE, text::defaultTextEncoding().codec);
    const auto b = readValues(ten, LE, text::defaultTextEncoding().codec);
    for (std::size_t i = 0; i < kReadingCount; ++i)
        EXPECT_EQ(a[i].value, b[i].value) << readingInfo(a[i].id).key;
}

// The numeric value of a ReadingId is its index both in the result and in readingInfos. The
// comparison test below indexes its rows by id and depends on this, so a new id must be put at the
// same position in the enum and in both lists.
TEST(ValueReadings, EveryReadingOnceInItsOrderWithAUniqueKey)
{
    const std::vector<std::uint8_t> bytes = bytesOf("01 02 03 04 05 06 07 08 09 0A");
    const std::vector<Reading> r = readValues(bytes, LE, text::defaultTextEncoding().codec);
    ASSERT_EQ(r.size(), kReadingCount);
    for (std::size_t i = 0; i < kReadingCount; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(r[i].id), i);
        EXPECT_EQ(readingInfos()[i].id, r[i].id);
        // Compares with the earlier entries only, which covers each pair once and never an entry
        // with itself.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(readingInfos()[i].key, readingInfos()[j].key);
            EXPECT_NE(readingInfos()[i].label, readingInfos()[j].label);
        }
    }
}

TEST(ValueReadings, ComparingTwoFilesMarksTheRowsThatDiffer)
{
    using enum ReadingId;
    const text::TextCodec& codec = text::defaultTextEncoding().codec;
    // Only the second byte differs: every reading that covers it differs, the
    // 8-bit ones, the first byte's hex and binary and the character do not.
    const std::vector<std::uint8_t> upper = bytesOf("41 00 21 00 00 00 00 00 00 00");
    // The other bytes are chosen so that one changed byte shows where it should. 41 is ASCII with
    // its top bit clear, so the character and LEB128 stop before the change. The 21 makes the DOS
    // date 0x0021, a valid 1980-01-01; with a zero date both sides would read "invalid (month 0)"
    // and agree despite different times.
    const std::vector<std::uint8_t> lower = bytesOf("41 01 21 00 00 00 00 00 00 00");
    const std::vector<ReadingRow> rows = compareReadings(readValues(upper, LE, codec), readValues(lower, LE, codec));
    ASSERT_EQ(rows.size(), kReadingCount);
    for (const ReadingRow& row : rows) {
        SCOPED_TRACE(std::string(readingInfo(row.id).key));
        // The readings that end within the first byte for this data. LEB128 and the character are
        // here because of the value 41, not because their width is fixed.
        const bool firstByteOnly = row.id == U8 || row.id == S8 || row.id == Hex || row.id == Binary ||
                                   row.id == Character || row.id == Uleb128 || row.id == Sleb128;
        EXPECT_EQ(row.differs, !firstByteOnly);
        // The mark follows the text shown: a row is never marked with two equal values, nor left
        // unmarked with two different ones.
        EXPECT_EQ(row.differs, row.upper != row.lower);
    }
    // 41 00 is 0x0041 = 65 and 41 01 is 0x0141 = 256 + 65 = 321.
    EXPECT_EQ(rows[static_cast<std::size_t>(U16)].upper, "65");
    EXPECT_EQ(rows[static_cast<std::size_t>(U16)].lower, "321");

    // A file that has ended: its "—" differs from the other file's value,
    // and two ended files agree.
    const std::vector<std::uint8_t> shorter = bytesOf("41");
    const auto ended = compareReadings(readValues(upper, LE, codec), readValues(shorter, LE, codec));
    EXPECT_TRUE(ended[static_cast<std::size_t>(U16)].differs);
    EXPECT_EQ(ended[static_cast<std::size_t>(U16)].lower, kDash);
    // The one byte left is the same in both files, so the end of the shorter one marks only
    // readings that need more.
    EXPECT_FALSE(ended[static_cast<std::size_t>(U8)].differs);
    const auto bothEnded = compareReadings(readValues({}, LE, codec), readValues({}, LE, codec));
    for (const ReadingRow& row : bothEnded)
        EXPECT_FALSE(row.differs);
}
