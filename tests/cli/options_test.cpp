/*
 * Checks how command lines are read, from single numbers up to whole runs of the program. The
 * first tests call the parsing functions directly: the choice between window and headless mode,
 * hexadecimal addresses, signed shifts, then parseOptions with good and bad argument lists. A
 * parse gives either options or an error text that starts with the option at fault, and the tests
 * look at one or the other. The Run tests, and the end of the test on the largest offset, go
 * through cli_test::run instead and check exit status, standard output and standard error. The
 * tests share no state, so their order does not matter.
 */
#include "cli/Options.h"
#include "CliRun.h"
#include "TempDir.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using cli::DiffReport;
using cli::Mode;

namespace {

using Args = std::vector<std::string>;

// The arguments alone decide. A word starting with two dashes selects headless mode even if it is
// unknown, so a mistyped option gets a message instead of a window. Single-dash words other than
// -h stay with the window, where Qt's own options such as -platform belong, and nothing after a
// bare -- counts.
TEST(WantsHeadless, OnlyLongOptionsOrDashHLeaveTheWindow)
{
    struct Case {
        Args args;
        bool headless;
    };
    const Case cases[] = {
        {{}, false},
        {{"a.bin"}, false},
        {{"a.bin", "b.bin"}, false},
        {{"-platform", "offscreen", "a.bin"}, false},
        {{"-", "a.bin"}, false},
        {{"--", "--print", "a.bin"}, false},
        {{"--print", "a.bin"}, true},
        {{"a.bin", "--diff", "b.bin"}, true},
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--version"}, true},
        {{"--nonsense", "a.bin"}, true},
    };
    for (const Case& c : cases) {
        // Only labels a failed case with its arguments; the case without arguments gives an empty
        // label.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(cli::wantsHeadless(c.args), c.headless) << joined;
    }
}

// The whole text must be hexadecimal digits after at most one prefix, $ or 0x in either case.
// Signs, spaces, stray letters and a prefix with no digits are refused rather than read in part.
TEST(ParseAddress, HexWithOptionalPrefix)
{
    struct Case {
        const char* text;
        // No value means the text is refused, which keeps a bad address apart from the valid
        // address 0.
        std::optional<std::int64_t> value;
    };
    // The limit is on the value, not on the number of digits: 20 digits with leading zeros pass,
    // while the 16 digits 8000000000000000 are one too many for a signed 64-bit offset.
    // 10000000000000000 is 2 to the 64th and would wrap to 0 in 64 bits, and FFFFFFFFFFFFFFFF
    // would turn into -1, so both must be caught instead of converted.
    const Case cases[] = {
        {"0", 0},
        {"1a00", 0x1A00},
        {"$1A00", 0x1A00},
        {"0x1A00", 0x1A00},
        {"0X1a00", 0x1A00},
        {"7FFFFFFFFFFFFFFE", 0x7FFFFFFFFFFFFFFE},
        // The largest offset a file can have is an address too.
        {"7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF},
        {"$7fffffffffffffff", 0x7FFFFFFFFFFFFFFF},
        {"0x00007FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF},
        {"8000000000000000", std::nullopt},
        {"100000000", 0x100000000},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12G", std::nullopt},
        {"-10", std::nullopt},
        {"+10", std::nullopt},
        {" 10", std::nullopt},
        {"10000000000000000", std::nullopt},
        {"FFFFFFFFFFFFFFFF", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::parseAddress(c.text), c.value) << "'" << c.text << "'";
}

// A shift is one optional sign followed by the same forms an address takes, so -10 is minus 16 and
// +$1A is 26.
TEST(ParseShift, SignedHex)
{
    EXPECT_EQ(cli::parseShift("3"), 3);
    EXPECT_EQ(cli::parseShift("-10"), -0x10);
    EXPECT_EQ(cli::parseShift("+$1A"), 0x1A);
    EXPECT_EQ(cli::parseShift("-0x100"), -0x100);
    // Only one sign is taken off; what is left has to be an address, and neither -1 nor an empty
    // text is one.
    EXPECT_EQ(cli::parseShift("--1"), std::nullopt);
    EXPECT_EQ(cli::parseShift("-"), std::nullopt);
    EXPECT_EQ(cli::parseShift("3g"), std::nullopt);
    EXPECT_EQ(cli::parseShift("-7FFFFFFFFFFFFFFE"), -0x7FFFFFFFFFFFFFFE);
    EXPECT_EQ(cli::parseShift("-7FFFFFFFFFFFFFFF"), -0x7FFFFFFFFFFFFFFF);
    EXPECT_EQ(cli::parseShift("+7FFFFFFFFFFFFFFF"), 0x7FFFFFFFFFFFFFFF);
    // This value would fit in a signed 64-bit number, but is refused all the same. The range is
    // therefore the same on both sides of zero, and negating an accepted shift cannot overflow.
    EXPECT_EQ(cli::parseShift("-8000000000000000"), std::nullopt);
}

/// The messages name the bound that is taken, and the bound itself works.
TEST(ParseOptions, TheLargestOffsetAndShiftAreSaidAndTaken)
{
    // The whole text is compared, so the bound named in the message cannot drift from the one the
    // parser applies, which the checks below try out.
    EXPECT_EQ(cli::parseOptions({"--print", "--offset", "8000000000000000", "a"}).error,
              "--offset: '8000000000000000' is not a hexadecimal address from 0 to 7FFFFFFFFFFFFFFF (such as 1A00, $1A00 "
              "or 0x1A00)");
    EXPECT_EQ(cli::parseOptions({"--diff", "--shift", "-8000000000000000", "a", "b"}).error,
              "--shift: '-8000000000000000' is not a signed hexadecimal shift of at most 7FFFFFFFFFFFFFFF either way "
              "(such as 3, -10, +$1A or -0x100)");
    EXPECT_EQ(cli::parseOptions({"--print", "--offset", "7FFFFFFFFFFFFFFF", "a"}).options.offset, INT64_MAX);
    EXPECT_EQ(cli::parseOptions({"--diff", "--shift", "-7FFFFFFFFFFFFFFF", "a", "b"}).options.shift, -INT64_MAX);
    // Each value is allowed by itself, but FILE2 would start at their sum, one more than a 64-bit
    // offset can hold. The parser has to refuse the pair before anything adds them up.
    EXPECT_NE(cli::parseOptions({"--print", "--offset", "7FFFFFFFFFFFFFFF", "--shift", "1", "a", "b"}).error.find(
                  "past the largest offset"),
              std::string::npos);
    // The sum here is exactly 7FFFFFFFFFFFFFFF, the last one that fits.
    EXPECT_TRUE(cli::parseOptions({"--print", "--offset", "7FFFFFFFFFFFFF00", "--shift", "FF", "a", "b"}).ok());

    // From here the same bounds go through the program, where reading, comparing and aligning have
    // to cope with them without overflowing.
    testing_support::TempDir dir;
    const std::string a = dir.write("a.bin", "abcdefgh"), b = dir.write("b.bin", "abcdefgX");
    const cli_test::Result page = cli_test::run({"--print", "--offset", "7FFFFFFFFFFFFFFF", a});
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.substr(0, page.out.find("\r\n")), a); // a page past the end, empty
    // Offset 0 of the first file is set against 7FFFFFFFFFFFFFFF in the second, far past its end,
    // so all 8 bytes face EOF although the files share their first seven.
    const cli_test::Result diff = cli_test::run({"--diff", "--shift", "7FFFFFFFFFFFFFFF", a, b});
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.out, "0000000  8  61 62 63 64 65 66 67 68 | EOF\n1 run, 8 bytes differ; lengths 8 and 8\n");
    // The shift leaves no offset where both files have a byte, so alignment pairs nothing: the
    // first file is reported as deleted whole and the second as inserted whole.
    const cli_test::Result align = cli_test::run({"--diff", "--align", "--shift", "-7FFFFFFFFFFFFFFF", a, b});
    EXPECT_EQ(align.status, 1) << align.err;
    EXPECT_EQ(align.out, "deleted   0000000  0000000  8  61 62 63 64 65 66 67 68 | -\n"
                         "inserted  0000008  0000000  8  - | 61 62 63 64 65 66 67 58\n"
                         "0 changed (0 bytes), 1 inserted (8 bytes), 1 deleted (8 bytes); lengths 8 and 8\n");
}

// Covers the freedoms of the command line: values given as the next word or after =, options
// before or after the files, and the defaults where nothing is said.
TEST(ParseOptions, GoodCommandLines)
{
    auto p = cli::parseOptions({"--print", "--offset", "$100", "--pages", "3", "--encoding=cp932", "--color=never",
                                "a", "b"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.mode, Mode::Print);
    // Addresses are hexadecimal with or without a prefix, so $100 is 256; the page count beside it
    // is decimal.
    EXPECT_EQ(p.options.offset, 0x100);
    EXPECT_EQ(p.options.pages, 3);
    EXPECT_EQ(p.options.encoding, cli::Encoding::Cp932);
    EXPECT_EQ(p.options.colour, cli::ColourWhen::Never);
    EXPECT_EQ(p.options.files, (Args{"a", "b"}));
    EXPECT_EQ(p.options.textEncoding, "CP932") << "Shift_JIS unless asked";

    // iconv's names and aliases, in any case, become the one name.
    for (const auto& [given, name] : std::vector<std::pair<std::string, std::string>>{
             {"UTF-16LE", "UTF-16LE"}, {"utf8", "UTF-8"}, {"eucjp", "EUC-JP"}, {"cp1252", "WINDOWS-1252"},
             {"us-ascii", "ASCII"}, {"Shift_JIS", "CP932"}, {"utf-16be", "UTF-16BE"}}) {
        // Every parse starts from fresh options, so a name accepted in one round cannot carry over
        // into the next.
        p = cli::parseOptions({"--print", "--text-encoding", given, "a"});
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(p.options.textEncoding, name) << given;
    }

    p = cli::parseOptions({"a", "--pages=all", "--print"});
    ASSERT_TRUE(p.ok()) << p.error;
    // All pages is held as the absence of a count, so no number has to stand for it.
    EXPECT_FALSE(p.options.pages.has_value());
    EXPECT_EQ(p.options.files, (Args{"a"}));

    // After the bare -- even words with dashes are files, so --b is not reported as an unknown
    // option.
    p = cli::parseOptions({"--diff", "--count", "--", "-a", "--b"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.mode, Mode::Diff);
    EXPECT_EQ(p.options.report, DiffReport::Count);
    EXPECT_EQ(p.options.files, (Args{"-a", "--b"}));

    // --hex comes before the --find it belongs to, so whether options go together can be judged
    // only once the whole line is read. The pattern is kept as typed, space included.
    p = cli::parseOptions({"--hex", "--find", "de ad", "--ignore-case", "a"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.mode, Mode::Find);
    EXPECT_EQ(p.options.pattern, "de ad");
    EXPECT_TRUE(p.options.hexPattern);
    EXPECT_TRUE(p.options.ignoreCase);
    EXPECT_EQ(p.options.files, (Args{"a"}));

    // --quiet and --no-progress both switch off the progress line and leave --json alone; the
    // plain --print further down shows that progress is on by default.
    p = cli::parseOptions({"--diff", "--json", "--quiet", "a", "b"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.json);
    EXPECT_FALSE(p.options.progress);
    p = cli::parseOptions({"--find", "x", "--json", "--no-progress", "a"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.json);
    EXPECT_FALSE(p.options.progress);
    p = cli::parseOptions({"--print", "--quiet", "a"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.options.json);
    EXPECT_FALSE(p.options.progress);
    EXPECT_TRUE(cli::parseOptions({"--print", "a"}).options.progress) << "progress unless asked";

    // A request for help wins over the mode given before it and over the unknown option after it,
    // so a user with a faulty command line still gets the help.
    EXPECT_EQ(cli::parseOptions({"--print", "--help", "--bogus"}).options.mode, Mode::Help);
    EXPECT_EQ(cli::parseOptions({"--version"}).options.mode, Mode::Version);
}

// Covers unknown options, missing or unwanted values, wrong file counts, options that do not go
// together and values out of range.
TEST(ParseOptions, BadCommandLinesSayWhatIsWrong)
{
    struct Case {
        Args args;
        // Matched anywhere in the message, so a case can leave out the examples and hints that
        // follow.
        const char* says; ///< part of the message
    };
    // When two modes or two reports are given, the later one is blamed: --print --diff complains
    // about --diff. In the last case offset 2 with shift -3 would start FILE2 at -1, so the two
    // are refused together although each is fine alone.
    const Case cases[] = {
        {{"--bogus", "a"}, "--bogus: unknown option"},
        {{"--print"}, "--print: takes one or two files, 0 given"},
        {{"--print", "a", "b", "c"}, "--print: takes one or two files, 3 given"},
        {{"--diff", "a"}, "--diff: takes two files, 1 given"},
        {{"--print", "--diff", "a", "b"}, "--diff: give one of --print, --diff, --find, --values, --patch and --apply"},
        {{"--find", "AB", "--diff", "a", "b"}, "--diff: give one of --print, --diff, --find, --values, --patch and --apply"},
        {{"--find", "AB"}, "--find: takes one file, 0 given"},
        {{"--find", "AB", "a", "b"}, "--find: takes one file, 2 given"},
        {{"--find"}, "--find: needs a value"},
        {{"--find", "AB", "--count", "a"}, "--count: does not go with --find"},
        {{"--print", "--hex", "a"}, "--hex: goes with --find"},
        {{"--diff", "--ignore-case", "a", "b"}, "--ignore-case: goes with --find"},
        {{"--diff", "--count", "--first", "a", "b"}, "--first: give either --count or --first"},
        {{"--print", "--offset"}, "--offset: needs a value"},
        {{"--print", "--offset", "xyz", "a"}, "--offset: 'xyz' is not a hexadecimal address"},
        {{"--print", "--pages", "0", "a"}, "--pages: '0' is neither a count"},
        {{"--print", "--pages=-2", "a"}, "'-2' is neither a count"},
        {{"--print", "--encoding=latin1", "a"}, "'latin1' is not one of utf-8, cp932"},
        {{"--print", "--color=sometimes", "a"}, "'sometimes' is not one of auto, always, never"},
        {{"--print", "--text-encoding=UTF-16", "a"},
         "'UTF-16' is not one of CP932, UTF-8, EUC-JP, UTF-16LE, UTF-16BE, WINDOWS-1252, ASCII"},
        {{"--print", "--text-encoding"}, "--text-encoding: needs a value"},
        {{"--diff", "--text-encoding=UTF-8", "a", "b"}, "--text-encoding: goes with --print"},
        {{"--print", "--count", "a"}, "--count: goes with --diff"},
        {{"--diff", "--pages", "2", "a", "b"}, "--pages: goes with --print"},
        {{"--print=yes", "a"}, "--print: takes no value"},
        {{"--offset", "10", "a"}, "--offset: give --print, --diff, --find, --values, --patch or --apply"},
        {{"--diff", "--shift", "x", "a", "b"}, "'x' is not a signed hexadecimal shift"},
        {{"--print", "--shift", "3", "a"}, "--shift: moves FILE2 against FILE1; give two files"},
        {{"--print", "--json", "a"}, "--json: goes with --diff, --find, --values, --patch or --apply, not with --print"},
        {{"--diff", "--json=yes", "a", "b"}, "--json: takes no value"},
        {{"--diff", "--quiet=1", "a", "b"}, "--quiet: takes no value"},
        {{"--print", "--offset", "2", "--shift", "-3", "a", "b"}, "before its first byte"},
    };
    for (const Case& c : cases) {
        const auto p = cli::parseOptions(c.args);
        EXPECT_FALSE(p.ok()) << c.says;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << "got: " << p.error;
        // Every message starts with the option it is about.
        EXPECT_EQ(p.error.rfind("-", 0), 0u) << p.error;
    }
}

// The same kinds of error seen from outside: the parser's text has to arrive behind the program's
// name, with nothing on standard output.
TEST(Run, BadOptionsGiveStatusTwoAndOneLineOnStandardError)
{
    for (const Args& args : {Args{"--bogus"}, Args{"--print"}, Args{"--diff", "a"}, Args{"--pages", "x"}}) {
        const cli_test::Result r = cli_test::run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("duoscope: ", 0), 0u) << r.err;
        // The first newline must also be the last character. For an empty text both sides would be
        // the same huge value, so it is the prefix check above that makes sure something was said.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// Mentioning an option is not enough: each one listed here must appear in a command that a reader
// can copy. A new option is covered only once it is added to this list.
TEST(Run, HelpNamesEveryOptionWithAnExample)
{
    const cli_test::Result r = cli_test::run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* option : {"--print", "--diff", "--offset", "--pages", "--encoding", "--text-encoding", "--color", "--count",
                               "--first", "--align", "--shift", "--find", "--hex", "--ignore-case", "--json", "--quiet",
                               "--values", "--big-endian", "--help", "--version"}) {
        // An example line that runs duoscope with the option.
        bool withExample = false;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const auto eg = line.find("e.g. duoscope ");
            // The option counts only after the e.g. marker and as a whole word: a space in front
            // and a space or = behind, so --text-encoding does not pass for --encoding. The space
            // added to the line lets an option at its very end match.
            withExample = withExample || (eg != std::string::npos && (line + " ").find(std::string(" ") + option + " ", eg) != std::string::npos) ||
                          (eg != std::string::npos && line.find(std::string(" ") + option + "=", eg) != std::string::npos);
        }
        EXPECT_TRUE(withExample) << option;
    }
    // The short form must give the same text, byte for byte.
    EXPECT_EQ(cli_test::run({"-h"}).out, r.out);
    // --find searches a text as the bytes of --text-encoding's encoding.
    EXPECT_NE(r.out.find("--find PATTERN [--hex] [--ignore-case] [--text-encoding=NAME]\n"), std::string::npos);
    EXPECT_NE(r.out.find("e.g. duoscope --find 'Error' --text-encoding=UTF-16LE"), std::string::npos);
    // The names come from the program's own table, so an encoding added there without a word in
    // the help fails here.
    for (const text::TextEncoding& e : text::textEncodings())
        EXPECT_NE(r.out.find(e.name), std::string::npos) << "--help lists " << e.name;
}

TEST(Run, VersionFirstLine)
{
    const cli_test::Result r = cli_test::run({"--version"});
    EXPECT_EQ(r.status, 0);
    // Only the first line is fixed; more may follow it. The number is written out here, so it has
    // to be changed together with the program's version.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "duoscope 1.2.0") << "the version whole, as the package names it";
}

} // namespace
