// --print against the window: the same files opened in the viewer, moved to
// the same offset, give the clipboard text the printed pages must equal.
#include "CliRun.h"
#include "Cp932Reference.h"
#include "FakeFrontend.h"
#include "TempDir.h"
#include "platform/Cp932.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

using testing_support::bytes;
using testing_support::FakeFrontend;
using testing_support::TempDir;

namespace {

/// The window's clipboard text for each open file's page at offset: the
/// files go into the slots in order (two files: comparison mode, the lower
/// file moved by shift).
std::vector<std::string> windowExports(const std::vector<std::string>& paths, std::int64_t offset,
                                       std::int64_t shift = 0)
{
    FakeFrontend ui;
    viewer::Viewer v{ui};
    v.state().lineHeight = 20;
    v.state().panelHeight = 360;
    for (std::size_t s = 0; s < paths.size(); ++s)
        v.openInto(static_cast<int>(s), paths[s]);
    v.moveTo(offset);
    if (shift != 0)
        v.shiftBy(shift);
    std::vector<std::string> out;
    for (std::size_t s = 0; s < paths.size(); ++s)
        out.push_back(v.clipboardText(static_cast<int>(s)));
    v.closeFiles(); // the slots hold their files locked; let the printer in
    return out;
}

/// The window's pages at offset, offset + $100, ... (pages of them), each
/// file's page in turn, in the printer's encoding.
std::string windowPages(const std::vector<std::string>& paths, std::int64_t offset, int pages, bool utf8,
                        std::int64_t shift = 0)
{
    std::string all;
    for (int k = 0; k < pages; ++k)
        for (const std::string& e : windowExports(paths, offset + 256 * k, shift))
            all += utf8 ? testing_support::exportUtf8(e) : testing_support::exportCp932(e);
    return all;
}

/// Bytes that exercise the text column: Shift_JIS pairs (valid and not),
/// half-width katakana, control bytes, and plain text, in a fixed order.
std::string mixedBytes(std::size_t n, unsigned seed)
{
    static const int kInteresting[] = {0x00, 0x0A, 0x0D, 0x09, 0x1B, 0x7F, 0x80, 0x81, 0x82, 0x85, 0x9F,
                                       0xA0, 0xB1, 0xDF, 0xE0, 0xEB, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF, 0x40,
                                       0x5C, 0x7E, 0xA1, 0xA2, 0x41, 0x61};
    std::mt19937 rng(seed);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = rng();
        s.push_back(static_cast<char>((r & 3) == 0 ? static_cast<int>((r >> 8) & 0xFF)
                                                   : kInteresting[(r >> 8) % std::size(kInteresting)]));
    }
    return s;
}

std::string stripColours(const std::string& s)
{
    return std::regex_replace(s, std::regex("\x1b\\[[0-9;]*m"), "");
}

struct PrintCase {
    const char* name;
    std::string content;
    std::vector<std::string> options; ///< before the file
    std::int64_t offset;              ///< of the first page
    int pages;                        ///< pages the window shows for it
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

std::vector<PrintCase> printCases()
{
    const std::string example = std::string(0x120, 'x') + bytes({0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x0D, 0x0A, 0x00,
                                                                 0x82, 0xA0, 0x41, 0x09, 0xB1, 0xFF, 0x7F, 0x82,
                                                                 0xA0, 0x82, 0xA2, 0x78, 0x79, 0x7A});
    return {
        {"worked example at $120", example, {"--offset", "$120"}, 0x120, 1},
        {"first page by default", example, {}, 0, 1},
        {"offset written 0x", example, {"--offset=0x11F"}, 0x11F, 1},
        {"offset plain hex, lower case", example, {"--offset", "a"}, 0xA, 1},
        {"empty file", "", {}, 0, 1},
        {"empty file, all pages", "", {"--pages", "all"}, 0, 1},
        {"past the end: one empty page", "abc", {"--offset", "1000", "--pages", "3"}, 0x1000, 1},
        {"exactly one page", std::string(256, 'A'), {"--pages", "all"}, 0, 1},
        {"one page and one byte", std::string(257, 'A'), {"--pages", "all"}, 0, 2},
        {"600 bytes, all pages", mixedBytes(600, 1), {"--pages", "all"}, 0, 3},
        {"600 bytes, two of three pages", mixedBytes(600, 2), {"--pages", "2"}, 0, 2},
        {"600 bytes, ten pages asked, three exist", mixedBytes(600, 3), {"--pages", "10"}, 0, 3},
        {"unaligned start, all pages", mixedBytes(1000, 4), {"--offset", "$3", "--pages", "all"}, 3, 4},
        {"rows ending on lead bytes", std::string(15, 'a') + bytes({0x82, 0xA0, 0x82, 0xA2}) +
                                          std::string(12, 'b') + bytes({0xE0, 0x40, 0x82}),
         {}, 0, 1},
        {"Shift_JIS and katakana, 40 pages", mixedBytes(10000, 5), {"--pages", "all"}, 0, 40},
        // Pairs the converter refuses: each is one U+FFFD, and the byte
        // after it is read as the page shows it.
        {"refused pairs regroup", bytes({0x85, 0x82, 0xA0, 0x41, 0xEB, 0x40, 0x42, 0x85, 0xB1, 0xA0, 0x82, 0xA0,
                                         0x86, 0x9F, 0x82, 0x86, 0x81}),
         {}, 0, 1},
    };
}

class PrintMatchesWindow : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintMatchesWindow, InBothEncodings)
{
    const PrintCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("data.bin", c.content);
    for (const bool utf8 : {true, false}) {
        std::vector<std::string> args = {"--print"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (!utf8)
            args.push_back("--encoding=cp932");
        args.push_back(path);
        const cli_test::Result r = cli_test::run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, windowPages({path}, c.offset, c.pages, utf8)) << (utf8 ? "utf-8" : "cp932");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintMatchesWindow, ::testing::ValuesIn(printCases()),
                         [](const auto& info) { return cli_test::testName(info.param.name); });

TEST(PrintText, EachCharacterIsDecodedOnItsOwn)
{
    // A pair that code page 932 does not map is one replacement mark and
    // never takes the next character with it; a print byte without a
    // character ($A0) is one mark too. (The space keeps the pair out of the
    // row's first cell.)
    const std::string kMark = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string data;
        std::string text;
    } const cases[] = {
        {"unmapped pair, then a character", bytes({0x20, 0x85, 0xFA, 0x82, 0xA0}), " " + kMark + "あ"},
        {"unmapped pair whose second byte is a lead byte", bytes({0x20, 0x85, 0x82, 0xA0, 0x41}),
         " " + kMark + kMark + "A"},
        {"lone $A0 among katakana", bytes({0xB1, 0xA0, 0xB2}), "ｱ" + kMark + "ｲ"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("x.bin", c.data);
        const cli_test::Result r = cli_test::run({"--print", path});
        const std::string line = r.out.substr(r.out.find(" 0000000:"));
        EXPECT_EQ(line.substr(59, c.text.size() + 1), c.text + " ") << c.name;
    }
}

TEST(PrintText, Utf8IsEachCharacterOfTheCp932PrintDecodedByTheConverter)
{
    // Pages crowded with what makes the text column hard to decode:
    // refused pairs whose second byte starts pairs of its own ($85 $82, $EB
    // $E0), valid pairs, half-width katakana, $A0 (refused alone), rows that
    // end on lead bytes; every row position meets each of them.
    static const int kBytes[] = {0x85, 0x86, 0xEB, 0xEF, 0xFC, 0x82, 0x81, 0x88, 0x9F, 0xE0, 0xA0,
                                 0xA1, 0xB1, 0xDF, 0x40, 0x5C, 0x7E, 0x41, 0x20, 0x00, 0x0A, 0xFF};
    std::mt19937 rng(85);
    std::string content;
    for (int i = 0; i < 64 * 1024; ++i) {
        const unsigned r = rng();
        content.push_back(static_cast<char>(r % 5 == 0 ? (r >> 8) & 0xFF : kBytes[(r >> 8) % std::size(kBytes)]));
    }
    TempDir dir;
    const std::string path = dir.write("hard.bin", content);
    for (const char* offset : {"0", "7"}) {
        const cli_test::Result raw = cli_test::run({"--print", "--pages", "all", "--encoding=cp932", "--offset",
                                                    offset, path});
        const cli_test::Result utf8 = cli_test::run({"--print", "--pages", "all", "--offset", offset, path});
        ASSERT_EQ(raw.status, 0) << raw.err;
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_GT(raw.out.size(), content.size() * 4) << "every page printed";
        EXPECT_TRUE(utf8.out == testing_support::characterwiseUtf8(raw.out)) << "offset " << offset;
    }
}

/// The text column of a printed row: what follows the hex cells and the gap.
std::string textColumnOf(const std::string& out, const char* address)
{
    const std::size_t at = out.find(address);
    const std::string line = out.substr(at, out.find("\r\n", at) - at);
    return line.substr(59);
}

TEST(PrintText, OtherEncodingsReadTheirOwnText)
{
    struct Case {
        const char* encoding;
        std::string data;
        const char* text; ///< the first row's text column in UTF-8
    } const cases[] = {
        {"UTF-16LE", bytes({0xFF, 0xFE, 'H', 0, 'i', 0, 0x42, 0x30, 0x44, 0x30, 0x0A, 0}), ".Hiあい."},
        {"UTF-16BE", bytes({0x65, 0xE5, 0x67, 0x2C}), "日本"},
        {"utf-8", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC" + bytes({0}), "café 日本."},
        {"EUC-JP", bytes({0xC6, 0xFC, 0xCB, 0xDC, 0x8E, 0xB1}), "日本ｱ"},
        {"cp1252", bytes({0x93, 'x', 0x94, 0x80, 0x81}), "“x”€."},
        {"ASCII", bytes({'o', 'k', 0xE9, 0x09}), "ok.."},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("t.bin", c.data);
        const cli_test::Result r = cli_test::run({"--print", "--text-encoding", c.encoding, path});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = textColumnOf(r.out, " 0000000:");
        EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text) << c.encoding;
        EXPECT_EQ(text.find_first_not_of(' ', std::string(c.text).size()), std::string::npos) << c.encoding;
    }
}

TEST(PrintText, CodePage932OutputOfAnotherEncodingHoldsItsCharacters)
{
    // The same page as UTF-8 text, printed in code page 932: the characters
    // CP932 has become its bytes, the others "?".
    TempDir dir;
    const std::string path = dir.write("u.txt", "\xE6\x97\xA5 \xC3\xA9 A");
    const cli_test::Result r = cli_test::run({"--print", "--text-encoding=UTF-8", "--encoding=cp932", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(textColumnOf(r.out, " 0000000:").substr(0, 6), "\x93\xFA ? A");
    EXPECT_EQ(r.out.substr(r.out.find("\r\n\r\n") + 4, 12), " ADDRESS: +0");
}

TEST(PrintText, NamingShiftJisChangesNothing)
{
    TempDir dir;
    const std::string path = dir.write("s.bin", mixedBytes(5000, 9));
    for (const char* encoding : {"--encoding=cp932", "--encoding=utf-8"}) {
        const cli_test::Result plain = cli_test::run({"--print", "--pages=all", encoding, path});
        const cli_test::Result named =
            cli_test::run({"--print", "--pages=all", encoding, "--text-encoding=Shift_JIS", path});
        EXPECT_TRUE(plain.out == named.out) << encoding;
    }
}

TEST(PrintTwoFiles, EachOffsetGivesFileOneThenFileTwoAsTheComparisonShowsThem)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", mixedBytes(700, 6));
    std::string bContent = mixedBytes(700, 6);
    bContent[5] ^= 0x21;
    bContent.resize(300); // ends on the second page; its third page is empty
    const std::string b = dir.write("b.bin", bContent);
    for (const bool utf8 : {true, false}) {
        std::vector<std::string> args = {"--print", "--pages", "all", a, b};
        if (!utf8)
            args.insert(args.begin() + 1, "--encoding=cp932");
        const cli_test::Result r = cli_test::run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, windowPages({a, b}, 0, 3, utf8));
    }
    // The longer file decides how far "all" goes, whichever slot it is in.
    const cli_test::Result swapped = cli_test::run({"--print", "--pages", "all", b, a});
    EXPECT_EQ(swapped.out, windowPages({b, a}, 0, 3, true));
}

TEST(PrintTwoFiles, AShiftPrintsFileTwosPageAtItsOwnOffsetAsTheWindowDoes)
{
    TempDir dir;
    const std::string content = mixedBytes(700, 8);
    const std::string a = dir.write("a.bin", content);
    std::string inserted = "XYZ" + content;
    inserted[0x150] ^= 0x11;
    const std::string b = dir.write("b.bin", inserted);
    // FILE2 three bytes ahead: both hold 700 bytes from there, three pages.
    cli_test::Result r = cli_test::run({"--print", "--pages", "all", "--shift", "3", a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, windowPages({a, b}, 0, 3, true, 3));
    // The other way round: FILE2 three bytes behind, from the first offset it allows.
    r = cli_test::run({"--print", "--pages", "all", "--offset", "3", "--shift=-3", b, a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, windowPages({b, a}, 3, 3, true, -3));
    // Coloured, the cells compare page against page: lined up, the first page has no red cell.
    const auto reds = [](const std::string& s) {
        std::size_t n = 0;
        for (std::size_t at = s.find("\x1b[31m"); at != std::string::npos; at = s.find("\x1b[31m", at + 1))
            ++n;
        return n;
    };
    const cli_test::Result lined = cli_test::run({"--print", "--color=always", "--shift", "3", a, b});
    const cli_test::Result unshifted = cli_test::run({"--print", "--color=always", a, b});
    EXPECT_EQ(stripColours(lined.out), windowPages({a, b}, 0, 1, true, 3));
    EXPECT_EQ(reds(lined.out), 0u);
    EXPECT_GT(reds(unshifted.out), 0u);
}

TEST(PrintPaths, ShiftJisAndUndecodableNamesAreShownAsTheWindowShowsThem)
{
    TempDir dir;
    // "テスト.bin" in Shift_JIS, and a name that is neither UTF-8 nor CP932.
    for (const std::string& name : {std::string("\x83\x65\x83\x58\x83\x67.bin"), std::string("\xFF\xFE\x80.bin"),
                                     std::string("\xE6\x97\xA5\xE6\x9C\xAC.bin")}) {
        const std::string path = dir.write(name, "abc");
        const cli_test::Result utf8 = cli_test::run({"--print", path});
        EXPECT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_EQ(utf8.out, windowPages({path}, 0, 1, true));
        const cli_test::Result raw = cli_test::run({"--print", "--encoding", "cp932", path});
        EXPECT_EQ(raw.out, windowPages({path}, 0, 1, false));
    }
    const std::string sj = dir.path() + "/\x83\x65\x83\x58\x83\x67.bin";
    const cli_test::Result r = cli_test::run({"--print", sj});
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), dir.path() + "/テスト.bin");
}

TEST(PrintAddresses, EightDigitsFromAddress10000000)
{
    TempDir dir;
    const std::string path = dir.sparse("big.bin", 0x10000010, 0x0FFFFFF8, "ABCDEFGHIJKLMNOPQRSTUVWX");
    const cli_test::Result r = cli_test::run({"--print", "--offset", "FFFFFF0", path});
    EXPECT_EQ(r.out, windowPages({path}, 0x0FFFFFF0, 1, true));
    EXPECT_NE(r.out.find("\r\n 10000000: 49 4A 4B 4C"), std::string::npos) << r.out;
}

TEST(PrintAddresses, NineDigitsBeyondFourGiB)
{
    TempDir dir;
    const std::int64_t at = (std::int64_t{1} << 32) - 8;
    const std::string path = dir.sparse("huge.bin", at + 24, at, "ABCDEFGHIJKLMNOPQRSTUVWX");
    const cli_test::Result r = cli_test::run({"--print", "--offset", "FFFFFFF8", "--pages", "all", path});
    EXPECT_EQ(r.out, windowPages({path}, at, 1, true));
    EXPECT_NE(r.out.find("\r\n 100000008: 51 52 53 54"), std::string::npos) << r.out;
}

// --- Colours ---------------------------------------------------------------

TEST(PrintColours, NeverInAFileAndStrippedTheyLeaveThePlainText)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", mixedBytes(600, 7));
    std::string other = mixedBytes(600, 7);
    for (std::size_t i = 0; i < other.size(); i += 37)
        other[i] ^= 0x5A;
    const std::string b = dir.write("b.bin", other.substr(0, 500));

    const auto plain = cli_test::run({"--print", "--pages", "all", a, b});
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << "auto: a file is not a terminal";
    const auto never = cli_test::run({"--print", "--color=never", "--pages", "all", a, b});
    EXPECT_EQ(never.out, plain.out);
    for (const char* when : {"--color=always", "--color", "--colour=always"}) {
        const auto coloured = cli_test::run({"--print", when, "--pages", "all", a, b});
        EXPECT_NE(coloured.out.find('\x1b'), std::string::npos) << when;
        EXPECT_EQ(stripColours(coloured.out), plain.out) << when;
    }
    const auto cp932 = cli_test::run({"--print", "--color=always", "--encoding=cp932", a});
    EXPECT_EQ(stripColours(cp932.out), windowPages({a}, 0, 1, false));
}

TEST(PrintColours, DifferingCellsRedEqualOnesPlainTheRestByByteClass)
{
    TempDir dir;
    // Byte 1 differs; bytes 0 and 2 are equal control bytes; bytes 3 to 6
    // exist only in the first file: NUL, LF, a control byte and a letter.
    const std::string a = dir.write("a.bin", bytes({0x01, 0x41, 0x0D, 0x00, 0x0A, 0x1F, 0x42}));
    const std::string b = dir.write("b.bin", bytes({0x01, 0x61, 0x0D}));
    const auto r = cli_test::run({"--print", "--color=always", a, b});
    const std::string blue = "\x1b[34m", red = "\x1b[31m", gray = "\x1b[90m", magenta = "\x1b[35m",
                      plain = "\x1b[0m";
    const std::string row1 = blue + " 0000000:" + plain + " 01" + red + " 41" + plain + " 0D" + gray + " 00" +
                             magenta + " 0A" + red + " 1F" + plain + " 42";
    const std::string row2 = blue + " 0000000:" + plain + " 01" + red + " 61" + plain + " 0D";
    EXPECT_NE(r.out.find(row1 + std::string(9 * 3 + 2, ' ') + ".A....B"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(row2 + std::string(13 * 3 + 2, ' ') + ".a."), std::string::npos) << r.out;

    // One file alone: every cell by its byte's class, as a single panel.
    const auto one = cli_test::run({"--print", "--color=always", a});
    EXPECT_NE(one.out.find(blue + " 0000000:" + red + " 01" + plain + " 41" + magenta + " 0D" + gray + " 00" +
                           magenta + " 0A" + red + " 1F" + plain + " 42"),
              std::string::npos)
        << one.out;
}

TEST(PrintColours, AutoColoursTwoFilesOnATerminalOnly)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string b = dir.write("b.bin", "abd");
    // `script` gives the program a terminal for its standard output.
    const std::string bin = cli_test::quoted(DUOSCOPE_HEADLESS_BIN);
    const auto tty2 = cli_test::shell("script -qec " + cli_test::quoted(bin + " --print " + a + " " + b) +
                                      " /dev/null");
    const auto tty1 = cli_test::shell("script -qec " + cli_test::quoted(bin + " --print " + a) + " /dev/null");
    const auto ttyNever = cli_test::shell(
        "script -qec " + cli_test::quoted(bin + " --print --color=never " + a + " " + b) + " /dev/null");
    if (tty2.status != 0)
        GTEST_SKIP() << "no terminal available through script(1)";
    EXPECT_NE(tty2.out.find("\x1b[31m"), std::string::npos);
    EXPECT_EQ(tty1.out.find("\x1b["), std::string::npos);
    EXPECT_EQ(ttyNever.out.find("\x1b["), std::string::npos);
}

} // namespace
