#include "TempDir.h"
#include "compare/BlockReader.h"
#include "compare/Finder.h"
#include "compare/Pattern.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using compare::Finder;
using compare::ScanStatus;
using testing_support::TempDir;

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;

/// Bytes at an offset of a file made for a case.
struct Placed {
    std::int64_t at;
    std::string bytes;
};

struct FindCase {
    const char* name;
    std::int64_t size;
    std::vector<Placed> placed;
    std::string pattern;
    bool ignoreCase;
    std::vector<std::int64_t> matches; ///< every match, in file order
    /// Bytes: the file is random noise under the placed bytes; any other
    /// layout: dots, so that only the placed bytes make characters.
    compare::CharacterLayout layout = compare::CharacterLayout::Bytes;
};

/// Random bytes without `avoid`, so the noise itself can never hold a
/// pattern that starts with it.
std::string noise(std::int64_t n, char avoid)
{
    std::mt19937 gen(static_cast<unsigned>(n));
    std::string s(static_cast<std::size_t>(n), '\0');
    for (char& c : s) {
        do
            c = static_cast<char>(gen() & 0xff);
        while (c == avoid || (avoid >= 'a' && avoid <= 'z' && c == avoid - 32));
    }
    return s;
}

const std::string kDead = "\xDE\xAD\xBE\xEF";
const std::string kNihongo = "\x93\xFA\x96\x7B\x8C\xEA"; // 日本語 in code page 932
const std::string kA = "\x83\x41";  // ア
const std::string kDi = "\x83\x61"; // ヂ

const std::vector<FindCase> kCases = {
    {"AtOffsetZero", 100, {{0, kDead}}, kDead, false, {0}},
    {"EndingOnTheLastByte", 100, {{96, kDead}}, kDead, false, {96}},
    {"OneByteAtTheLastByte", 100, {{99, "\xDE"}}, "\xDE", false, {99}},
    {"Across64KiBEdge", 200 * KiB, {{64 * KiB - 2, kDead}, {128 * KiB - 1, kDead}}, kDead, false,
     {64 * KiB - 2, 128 * KiB - 1}},
    {"Across1MiBEdge", MiB + 100, {{MiB - 3, kDead}, {MiB + 96, kDead}}, kDead, false, {MiB - 3, MiB + 96}},
    {"OverlappingEachFound", 64, {{5, "ABABAB"}, {20, "AAAA"}}, "ABAB", false, {5, 7}},
    {"OverlappingRunOfOneLetter", 64, {{20, "AAAA"}}, "AA", false, {20, 21, 22}},
    {"LongerThanTheFile", 3, {{0, "\xDE\xAD\xBE"}}, kDead, false, {}},
    {"AbsentPattern", 5000, {}, kDead, false, {}},
    {"ShiftJisTextInNoise", 10 * KiB, {{1000, kNihongo}, {9 * KiB, kNihongo}}, kNihongo, false, {1000, 9 * KiB}},
    {"AsciiWithoutCase", 300, {{10, "HeLLo"}, {100, "hello"}, {200, "HELLO"}}, "hello", true, {10, 100, 200}},
    {"AsciiWithCase", 300, {{10, "HeLLo"}, {100, "hello"}, {200, "HELLO"}}, "hello", false, {100}},
    // Folding touches ASCII letters only: $C8 is not 'H' + $80's lower case.
    {"FoldingLeavesOtherBytes", 300, {{10, "\xC8x"}, {50, "\xE8x"}}, "\xC8X", true, {10}},
    // Hex bytes are bytes: a match may begin at any of them.
    {"BytesMatchInsideCharacters", 64, {{10, kA}, {20, kDi}}, "A", false, {11}},
};

/// first, first + step, ... up to last.
std::vector<std::int64_t> every(std::int64_t first, std::int64_t last, std::int64_t step)
{
    std::vector<std::int64_t> v;
    for (std::int64_t at = first; at <= last; at += step)
        v.push_back(at);
    return v;
}

const std::string kLeads(201, '\x81'); // a run of lead bytes: they pair up from the first
constexpr auto kSjis = compare::CharacterLayout::ShiftJis;

/// Shift_JIS texts: a match begins where a character does, and case is
/// folded only in letters that are characters of their own.
const std::vector<FindCase> kShiftJisCases = {
    // 'ア' is $83 $41 and 'ヂ' $83 $61: their second bytes are no letters.
    {"KanaIsNotItsNeighbourWithoutCase", 64, {{20, kDi}}, kA, true, {}, kSjis},
    {"KanaStillFindsItselfWithoutCase", 64, {{10, kDi}, {20, kA}}, kA, true, {20}, kSjis},
    {"KanaWithCase", 64, {{10, kDi}, {20, kA}}, kA, false, {20}, kSjis},
    {"LetterIsNoSecondByte", 64, {{10, kA + "a"}, {30, "A"}}, "A", false, {30}, kSjis},
    {"LetterIsNoSecondByteWithoutCase", 64, {{10, kA + "a"}, {30, kDi + "A"}}, "a", true, {12, 32}, kSjis},
    {"LettersBesideKanjiFoldedAlone", 64, {{10, "\x93\xFA\x96\x7B" "AbC" "\x8C\xEA"}}, "\x96\x7B" "abc", true, {12}, kSjis},
    {"LowerCasePatternBesideKana", 64, {{10, kA + "x" + kDi}}, "X\x83\x61", true, {12}, kSjis},
    // 201 lead bytes: the last one pairs with the 'A' after it; 200 pair
    // up among themselves and leave it a character.
    {"OddRunOfLeadBytes", 300, {{50, kLeads + "A"}}, "A", false, {}, kSjis},
    {"EvenRunOfLeadBytes", 300, {{50, kLeads.substr(1) + "A"}}, "A", false, {250}, kSjis},
    {"PairsInARunOfLeadBytes", 300, {{50, kLeads.substr(1) + "A"}}, "\x81\x81", false, every(50, 248, 2), kSjis},
    // A lead byte before a byte that can be no trail byte is a character alone.
    {"LeadByteWithoutTrail", 64, {{10, "\x83" "A"}, {20, "\x83" "\x20" "A"}}, "A", false, {22}, kSjis},
    {"AcrossABlockEdge", MiB + 100, {{MiB - 1, kA}, {MiB + 10, kDi + "a"}}, kA, true, {MiB - 1}, kSjis},
};


/// One file opened for reading, closed at the end.
struct OpenFile {
    TempDir dir;
    int fd = -1;
    std::int64_t length = 0;

    explicit OpenFile(const std::string& bytes) : length(static_cast<std::int64_t>(bytes.size()))
    {
        fd = ::open(dir.write("f", bytes).c_str(), O_RDONLY);
        if (fd < 0)
            throw std::runtime_error("cannot open the test file");
    }
    ~OpenFile() { ::close(fd); }
};

std::string build(const FindCase& c)
{
    std::string s = c.layout == compare::CharacterLayout::Bytes ? noise(c.size, c.pattern[0])
                                                                : std::string(static_cast<std::size_t>(c.size), '.');
    for (const Placed& p : c.placed)
        s.replace(static_cast<std::size_t>(p.at), p.bytes.size(), p.bytes);
    return s;
}

class FindTable : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTable, ForwardsBackwardsAndListedWithEveryBlockSize)
{
    const FindCase& c = GetParam();
    const OpenFile f(build(c));
    for (const std::size_t block : {std::size_t{5}, std::size_t{4096}, std::size_t(64 * KiB), Finder::kDefaultBlock}) {
        if (block < 4096 && c.size > 64 * KiB)
            continue; // byte-sized blocks over a megabyte add time, not cases
        SCOPED_TRACE("block " + std::to_string(block));
        Finder finder(f.fd, f.length, c.pattern, compare::FindRules{c.ignoreCase, c.layout}, block);

        std::vector<std::int64_t> listed;
        EXPECT_EQ(finder.forEach(0, [&](std::int64_t at) {
            listed.push_back(at);
            return true;
        }), ScanStatus::Found);
        EXPECT_EQ(listed, c.matches);

        // Stepping with next from just after each match, and prev from each
        // match, walks the same list both ways.
        std::vector<std::int64_t> forwards;
        for (auto r = finder.next(0); r.found(); r = finder.next(r.offset + 1))
            forwards.push_back(r.offset);
        EXPECT_EQ(forwards, c.matches);
        std::vector<std::int64_t> backwards;
        for (auto r = finder.prev(f.length + 5); r.found(); r = finder.prev(r.offset))
            backwards.insert(backwards.begin(), r.offset);
        EXPECT_EQ(backwards, c.matches);
        EXPECT_EQ(finder.next(f.length).status, ScanStatus::NoRun);
        EXPECT_EQ(finder.prev(0).status, ScanStatus::NoRun);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(ShiftJis, FindTable, ::testing::ValuesIn(kShiftJisCases),
                         [](const auto& info) { return info.param.name; });

/// Every match of a Shift_JIS text, found character by character: the file
/// split into characters from its first byte (a lead byte and a trail byte
/// after it are one), the pattern compared at each character's first byte,
/// letters that are characters of their own in either case.
std::vector<std::int64_t> shiftJisMatches(const std::string& file, const std::string& pattern, bool ignoreCase)
{
    const auto lead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    const auto trail = [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
    const auto pairAt = [&](const std::string& t, std::size_t i) {
        return i + 1 < t.size() && lead(static_cast<unsigned char>(t[i])) && trail(static_cast<unsigned char>(t[i + 1]));
    };
    std::vector<bool> alone(pattern.size(), false); // the pattern's bytes that are characters of their own
    for (std::size_t i = 0; i < pattern.size(); i += pairAt(pattern, i) ? 2 : 1)
        alone[i] = !pairAt(pattern, i);
    std::vector<std::int64_t> found;
    for (std::size_t p = 0; p < file.size(); p += pairAt(file, p) ? 2 : 1) {
        if (p + pattern.size() > file.size())
            break;
        bool same = true;
        for (std::size_t j = 0; j < pattern.size() && same; ++j) {
            const char a = file[p + j];
            const char b = pattern[j];
            same = a == b || (ignoreCase && alone[j] && std::isalpha(static_cast<unsigned char>(b)) && (a ^ 0x20) == b);
        }
        if (same)
            found.push_back(static_cast<std::int64_t>(p));
    }
    return found;
}

/// Random files of a few bytes that make runs of lead bytes, pairs and
/// letters, against the search character by character: every match listed,
/// and next and prev from random places, with blocks of every size.
TEST(Finder, ShiftJisAgreesWithASearchCharacterByCharacter)
{
    std::mt19937 gen(29);
    const std::string bytes = "\x81\x83\xE0" "AaBb ";
    const std::vector<std::string> characters = {"A", "a", "b", " ", kA, kDi, "\x81\x81", "\x83\x81", "\xE0" "A"};
    for (int round = 0; round < 60; ++round) {
        std::string data(1 + gen() % (round < 40 ? 200 : 9000), '\0');
        for (char& c : data)
            c = bytes[gen() % bytes.size()];
        std::string pattern;
        for (std::size_t k = 1 + gen() % 3; k > 0; --k)
            pattern += characters[gen() % characters.size()];
        const bool ignoreCase = round % 2 == 0;
        const std::vector<std::int64_t> want = shiftJisMatches(data, pattern, ignoreCase);
        const OpenFile f(data);
        for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            for (const int threads : {1, 2}) {
                SCOPED_TRACE("round " + std::to_string(round) + ", block " + std::to_string(block) + ", threads " +
                             std::to_string(threads));
                Finder finder(f.fd, f.length, pattern, compare::FindRules{ignoreCase, compare::CharacterLayout::ShiftJis}, block);
                // A helper reading stripes of three blocks ahead, where the file is long enough.
                finder.setThreads(threads, 3 * static_cast<std::int64_t>(block));
                std::vector<std::int64_t> listed;
                finder.forEach(0, [&](std::int64_t at) {
                    listed.push_back(at);
                    return true;
                });
                EXPECT_EQ(listed, want);
                for (int probe = 0; probe < 5; ++probe) {
                    const auto at = static_cast<std::int64_t>(gen() % (data.size() + 1));
                    const auto after = std::lower_bound(want.begin(), want.end(), at);
                    EXPECT_EQ(finder.next(at).offset, after == want.end() ? -1 : *after) << "next from " << at;
                    EXPECT_EQ(finder.prev(at).offset, after == want.begin() ? -1 : *(after - 1)) << "prev before " << at;
                }
            }
        }
    }
}

TEST(Finder, AnEmptyPatternIsRefused)
{
    const OpenFile f("abc");
    EXPECT_THROW(Finder(f.fd, f.length, ""), std::invalid_argument);
}

TEST(Finder, PrevFromInsideAMatchFindsTheOneBefore)
{
    const OpenFile f("xxABxxABxx");
    Finder finder(f.fd, f.length, "AB");
    EXPECT_EQ(finder.prev(7).offset, 6);  // starts before 7
    EXPECT_EQ(finder.prev(6).offset, 2);  // the one at 6 does not start before 6
    EXPECT_EQ(finder.next(3).offset, 6);  // the one at 2 does not start at 3 or later
}

TEST(Finder, CancelledSearchesReportNothingAndProgressReachesTheTotal)
{
    const OpenFile f(std::string(64 * KiB, 'x') + "AB");
    Finder finder(f.fd, f.length, "AB", false, 4096);
    std::vector<std::int64_t> done;
    finder.setProgress([&](std::int64_t d, std::int64_t total) {
        EXPECT_LE(d, total);
        done.push_back(d);
    });
    EXPECT_EQ(finder.next(0).offset, 64 * KiB);
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), 64 * KiB); // the last block before the match's
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    std::atomic<bool> cancel{true};
    finder.setCancelFlag(&cancel);
    EXPECT_TRUE(finder.next(0).cancelled());
    EXPECT_EQ(finder.next(0).offset, -1);
    EXPECT_TRUE(finder.prev(f.length).cancelled());
    EXPECT_EQ(finder.forEach(0, [](std::int64_t) { return true; }), ScanStatus::Cancelled);
}

/// A file that shrank after it was measured: every direction stops with a
/// read error naming it, whether what is gone was data or all of the file
/// (then there is no data left to probe for holes either).
TEST(Finder, AFileThatShrankIsAReadError)
{
    for (const std::int64_t kept : {std::int64_t{100000}, std::int64_t{0}}) {
        SCOPED_TRACE(kept);
        TempDir dir;
        const std::string path = dir.write("f", std::string(3 * MiB, 'x'));
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::truncate(path.c_str(), kept), 0);
        Finder finder(fd, 3 * MiB, "AB", false, 64 * KiB);
        finder.nameFile(path);
        const std::string message = "File \"" + path + "\" read error: unexpected end of file";
        const auto expectReadError = [&](const auto& search) {
            try {
                search();
                ADD_FAILURE() << "no error";
            } catch (const platform::IoError& e) {
                EXPECT_EQ(e.what(), message);
            }
        };
        expectReadError([&] { finder.forEach(0, [](std::int64_t) { return true; }); });
        expectReadError([&] { finder.next(0); });
        expectReadError([&] { finder.prev(3 * MiB); });
        ::close(fd);
    }
}

/// How many bytes this process has read so far (/proc/self/io), or -1.
std::int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = -1;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

/// A hole reads as zeros: a pattern with another byte cannot match inside
/// one, so the search passes over holes unread; it still finds matches that
/// start in a hole and end in data. A pattern of zeros matches in holes.
TEST(FinderHoles, PassesOverHolesUnlessThePatternIsZeros)
{
    constexpr std::int64_t size = 256 * MiB;
    constexpr std::int64_t data = 200 * MiB; // a page edge: the byte before it lies in a hole
    TempDir dir;
    const std::string path = dir.sparse("f", size, data, std::string("AB\0\0CD", 6));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Case {
        std::string pattern;
        std::vector<std::int64_t> first; ///< the first matches
        std::int64_t last;               ///< the last match
    };
    const Case cases[] = {
        {"AB", {data}, data},
        {std::string("\0A", 2), {data - 1}, data - 1},
        {std::string("B\0\0C", 4), {data + 1}, data + 1},
        {std::string("\0\0", 2), {0, 1, 2}, size - 2},
    };
    for (const std::size_t block : {std::size_t{4096}, Finder::kDefaultBlock}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("block " + std::to_string(block) + ", pattern of " + std::to_string(c.pattern.size()));
            Finder finder(fd, size, c.pattern, false, block);
            std::vector<std::int64_t> first;
            finder.forEach(0, [&](std::int64_t at) {
                first.push_back(at);
                return first.size() < c.first.size();
            });
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(finder.prev(size).offset, c.last);
        }
    }
    // Where the file system tells holes apart, a search for a pattern with
    // a byte other than zero reads the data, not the 256 MiB.
    if (::lseek(fd, 0, SEEK_DATA) != data)
        GTEST_SKIP() << "the file system does not report holes";
    const std::int64_t before = bytesRead();
    Finder finder(fd, size, "CD");
    EXPECT_EQ(finder.next(0).offset, data + 4);
    EXPECT_EQ(finder.next(data + 5).status, ScanStatus::NoRun);
    EXPECT_EQ(finder.prev(data).status, ScanStatus::NoRun);
    EXPECT_LT(bytesRead() - before, 8 * MiB);
    ::close(fd);
}

/// A file of terabytes that is nearly all hole: each hole is passed over in
/// one step (progress is reported once a block, so a walk block by block
/// would report millions of times), and matches that reach into a hole, or
/// lie wholly in one for a pattern of zeros, are still found.
TEST(FinderHoles, AHugeHoleIsOneStep)
{
    constexpr std::int64_t TiB = MiB * MiB;
    constexpr std::int64_t size = 8 * TiB;
    constexpr std::int64_t data = 3 * TiB; // "AB" here, holes on both sides
    TempDir dir;
    std::string path;
    try {
        path = dir.sparse("f", size, data, "AB");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the file system holds no file of 8 TiB";
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    if (::lseek(fd, 0, SEEK_DATA) != data) {
        ::close(fd);
        GTEST_SKIP() << "the file system does not report holes";
    }
    const std::string zeros(2, '\0');
    struct Case {
        std::string pattern;
        std::int64_t from;
        std::vector<std::int64_t> next;  ///< the first matches from `from` on
        std::int64_t prevBefore;         ///< prev from here ...
        std::int64_t prev;               ///< ... finds this
    };
    const Case cases[] = {
        {"AB", 0, {data}, size, data},
        {"B", 0, {data + 1}, size, data + 1},
        {std::string("\0A", 2), 0, {data - 1}, size, data - 1},     // from a hole into data
        {std::string("B\0\0", 3), 0, {data + 1}, size, data + 1}, // from data into a hole
        {zeros, 0, {0, 1, 2}, size, size - 2},
        {zeros, data - 3, {data - 3, data - 2, data + 2}, data + 2, data - 2},
        {std::string("\0\0A", 3), 1, {data - 2}, data - 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern of " + std::to_string(c.pattern.size()) + " from " + std::to_string(c.from));
        Finder finder(fd, size, c.pattern, compare::FindRules{false, compare::CharacterLayout::ShiftJis});
        std::int64_t reports = 0;
        finder.setProgress([&](std::int64_t, std::int64_t) { ++reports; });
        std::vector<std::int64_t> found;
        EXPECT_EQ(finder.forEach(c.from, [&](std::int64_t at) {
            found.push_back(at);
            return found.size() < c.next.size();
        }), ScanStatus::Stopped);
        EXPECT_EQ(found, c.next);
        if (c.next.size() == 1) { // nothing more: the search runs to the end
            EXPECT_EQ(finder.next(c.next[0] + 1).status, ScanStatus::NoRun);
        }
        EXPECT_EQ(finder.prev(c.prevBefore).offset, c.prev);
        EXPECT_LT(reports, 100);
    }
    ::close(fd);
}

struct PatternCase {
    const char* text;
    bool hex;
    std::string bytes;  ///< expected bytes; empty when refused
    const char* error;  ///< a part of the message when refused
};

TEST(Pattern, HexAndTextToBytesOrAClearMessage)
{
    const std::vector<PatternCase> cases = {
        {"DE AD BE EF", true, kDead, ""},
        {"deadbeef", true, kDead, ""},
        {"de ad be ef", true, kDead, ""},
        {"  00ff\t41 ", true, std::string("\x00\xFF\x41", 3), ""},
        {"DEADBEE", true, "", "odd"},
        {"D EAD", true, "", "pairs"},
        {"DE AD XY", true, "", "'X' is not a hex digit"},
        {"0x41", true, "", "'x' is not a hex digit"},
        {"", true, "", "empty"},
        {"   ", true, "", "empty"},
        {"日本語", false, kNihongo, ""},
        {"Abc", false, "Abc", ""},
        {"ｱ", false, "\xB1", ""},                // half-width katakana: one byte
        {"\\~", false, "\\~", ""},               // code page 932 keeps ASCII as it is
        {"", false, "", "empty"},
        {"a€b", false, "", "'€' cannot be written in CP932"},
        {"😀", false, "", "cannot be written"},
        // Bytes that are no UTF-8 are named as such, shown escaped.
        {"ab\xFF", false, "", "the text is not valid UTF-8: byte 3 is \\xFF"},
        {"\xE3\x81", false, "", "not valid UTF-8: byte 1 is \\xE3\\x81"},   // cut short
        {"\xC0\xAF", false, "", "not valid UTF-8: byte 1 is \\xC0"},          // overlong
        {"\xED\xA0\x80", false, "", "not valid UTF-8: byte 1 is \\xED\\xA0\\x80"}, // a surrogate
        {"DE \xFF", true, "", "'\\xFF' is not a hex digit"},
        {"DE \x1B[", true, "", "'\\x1B' is not a hex digit"},
        {"DE あ", true, "", "'あ' is not a hex digit"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.text);
        const compare::Pattern p = c.hex ? compare::hexPattern(c.text) : compare::textPattern(c.text);
        EXPECT_EQ(p.bytes, c.bytes);
        EXPECT_EQ(p.ok(), std::string(c.error).empty());
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        EXPECT_TRUE(std::none_of(p.error.begin(), p.error.end(), [](char ch) { return ch == '\x1B' || ch == '\xFF'; }))
            << "raw bytes in: " << p.error;
    }
}

} // namespace
