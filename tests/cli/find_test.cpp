// --find against a naive search written here: every offset where the
// pattern's bytes stand, overlapping ones included.
#include "CliRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

// Gives the exact text that --find should print: one line per match, the offset in upper-case hex
// with at least seven digits. The start moves on by one byte after a match, so "aa" in "aaa" gives
// 0000000 and 0000001. With no match the result is empty, which the caller also reads as exit
// status 1.
std::string naiveOffsets(const std::string& data, const std::string& pattern, bool ignoreCase)
{
    // std::tolower is defined only for EOF and the values of an unsigned char, so a byte such as
    // \xff has to be cast before the call.
    auto same = [ignoreCase](char a, char b) {
        return ignoreCase ? std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b))
                          : a == b;
    };
    std::string out;
    // Adding on the left keeps the test right when the pattern is longer than the data. A
    // subtraction of the two unsigned sizes would wrap round to a huge bound.
    for (std::size_t i = 0; i + pattern.size() <= data.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && same(data[i + k], pattern[k]))
            ++k;
        if (k == pattern.size()) {
            char line[32];
            std::snprintf(line, sizeof line, "%07zX\n", i);
            out += line;
        }
    }
    return out;
}

// Writes bytes in the form --hex takes, so "aA" becomes "61 41 " with a trailing space. The two
// digits, the space and the terminator just fill the four-byte buffer. Without the cast a negative
// char would print as ffffffff and be cut short.
std::string hexOf(const std::string& bytes)
{
    std::string s;
    char two[4];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02x ", static_cast<unsigned char>(c));
        s += two;
    }
    return s;
}

TEST(Find, AgreesWithANaiveSearchOnRandomFiles)
{
    TempDir dir;
    // The fixed seed makes every run draw the same files and patterns, so a failing round can be
    // repeated. Adding or reordering a draw changes all that follow.
    std::mt19937 gen(7);
    // Few distinct bytes, so short patterns match often and overlap.
    const std::string alphabet("aAbB\x00\xff", 6);
    for (int round = 0; round < 40; ++round) {
        // The first 20 rounds use 0 to 299 bytes, so empty files can occur. The others are at
        // least 1 MiB long, so that a match can lie across the 1 MiB mark.
        const std::size_t size = round < 20 ? gen() % 300 : (1u << 20) + gen() % 70000;
        std::string data(size, '\0');
        for (char& c : data)
            c = alphabet[gen() % 6];
        // One to five bytes, never none, because an empty pattern is refused with status 2. It may
        // be longer than a small file, and then no match is expected.
        std::string pattern(1 + gen() % 5, '\0');
        for (char& c : pattern)
            c = alphabet[gen() % 6];
        const bool ignoreCase = round % 3 == 0;
        const std::string path = dir.write("r" + std::to_string(round), data);
        // The pattern goes as hex digits because it may hold a zero byte, which no command-line
        // argument can carry. Hex is also matched at any byte, as the naive search does.
        std::vector<std::string> args = {"--find", hexOf(pattern), "--hex", path};
        if (ignoreCase)
            args.push_back("--ignore-case");
        const cli_test::Result r = cli_test::run(args);
        const std::string expected = naiveOffsets(data, pattern, ignoreCase);
        SCOPED_TRACE("round " + std::to_string(round) + " pattern " + hexOf(pattern));
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.status, expected.empty() ? 1 : 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST(Find, TextIsSearchedAsItsShiftJisBytes)
{
    TempDir dir;
    // The pattern's four bytes stand at offset 2 and, after 6 + 32 bytes, at 38, which is 0x26.
    const std::string path = dir.write("t", std::string("\x01\x02\x93\xFA\x96\x7B", 6) + std::string(0x20, 'x') + "\x93\xFA\x96\x7B");
    const cli_test::Result r = cli_test::run({"--find", "日本", path});
    EXPECT_EQ(r.out, "0000002\n0000026\n");
    EXPECT_EQ(r.status, 0);
    // The same two characters in the other order: all their bytes are in the file, but never in
    // this sequence.
    const cli_test::Result none = cli_test::run({"--find", "本日", path});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.status, 1);
}

// A text's match begins where a character does, and --ignore-case folds
// only letters that are characters of their own, never the second byte of
// a Shift_JIS character or a byte of a UTF-16 unit; hex bytes stay bytes.
TEST(Find, TextMatchesLineUpWithCharacters)
{
    TempDir dir;
    // ア is 83 41 and ヂ is 83 61, so folding byte by byte would wrongly find the one in the other.
    const std::string di = dir.write("di", "\x83\x61");                         // ヂ alone
    // The offsets are ア 0, a 2, 日 3, A 5, B 6, C 7 and 語 8. The byte 41 at offset 1 belongs to ア,
    // so only a hex search reports it. The literal is split because a hex escape would take in a
    // following "a" or "A" as another digit.
    const std::string mixed = dir.write("mixed", "\x83\x41" "a\x93\xFA" "ABC\x8C\xEA"); // アa日ABC語
    const std::string utf16 = dir.write("utf16", std::string("\x41\x01\x61\x00", 4)); // Ł a
    // Two whole units at offsets 0 and 2, then a single byte left over. The explicit length keeps
    // the zero bytes, the first of which would otherwise end the string at once.
    const std::string odd = dir.write("odd", std::string("\x00\x41\x00\x41\x00", 5));
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"--find", "ア", "--ignore-case", di}, ""},
        {{"--find", "ア", di}, ""},
        {{"--find", "ヂ", "--ignore-case", di}, "0000000\n"},
        {{"--find", "a", "--ignore-case", mixed}, "0000002\n0000005\n"},
        {{"--find", "A", mixed}, "0000005\n"},
        {{"--find", "日abc", "--ignore-case", mixed}, "0000003\n"},
        {{"--find", "41", "--hex", mixed}, "0000001\n0000005\n"},
        {{"--find", "61", "--hex", "--ignore-case", mixed}, "0000001\n0000002\n0000005\n"},
        {{"--find", "A", "--ignore-case", "--text-encoding=UTF-16LE", utf16}, "0000002\n"},
        {{"--find", "š", "--ignore-case", "--text-encoding=UTF-16LE", utf16}, ""}, // $61 $01 is no 'a'
        {{"--find", "A", "--text-encoding=UTF-16LE", odd}, ""}, // U+4100 U+4100: its $41 $00 at odd offsets is no 'A'
        {{"--find", "\xE4\x84\x80", "--text-encoding=UTF-16LE", odd}, "0000000\n0000002\n"}, // U+4100
    };
    for (const Case& c : cases) {
        // With only three arguments the third is the path, so it is added to the label only when
        // it is an option.
        SCOPED_TRACE(c.args[1] + (c.args.size() > 3 ? " " + c.args[2] : ""));
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, c.out.empty() ? 1 : 0) << r.err;
    }
}

TEST(Find, TroubleIsStatusTwoWithOneLine)
{
    TempDir dir;
    const std::string path = dir.write("t", "abc");
    struct Case {
        std::vector<std::string> args;
        // Part of the error line, not all of it.
        const char* says;
    };
    const Case cases[] = {
        {{"--find", "ABC", "--hex", path}, "--find: hex bytes are pairs of digits"},
        {{"--find", "zz", "--hex", path}, "--find: 'z' is not a hex digit"},
        {{"--find", "", path}, "--find: the pattern is empty"},
        {{"--find", "€", path}, "--find: '€' cannot be written in CP932"},
        {{"--find", "a\xFF", path}, "--find: the text is not valid UTF-8: byte 2 is \\xFF"},
        {{"--find", "DE \x1B", "--hex", path}, "--find: '\\x1B' is not a hex digit"},
        {{"--find", "ab", dir.path() + "/missing"}, "missing"},
        {{"--find", "ab", dir.path()}, dir.path().c_str()},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first newline must be the last character, which means exactly one finished line. An
        // empty string would pass here, as both sides would be npos, but the search for the
        // expected words above has already failed it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // The offending bytes must appear only in escaped form: a raw \x1B could start a terminal
        // sequence and a raw \xFF is not valid UTF-8.
        EXPECT_EQ(r.err.find_first_of("\xFF\x1B"), std::string::npos) << "raw bytes in: " << r.err;
    }
}

} // namespace
