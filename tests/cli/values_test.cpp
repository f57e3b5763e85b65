// --values: the readings table, its options and its exit statuses.
#include "CliRun.h"
#include "TempDir.h"
#include "cli/Options.h"
#include "cli/ValuesPrinter.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

const std::string kDash = "\xE2\x80\x94";

/// One line of the table: its mark ("*", " " or "" without marks) and its
/// cells, split where two or more spaces stand between them.
struct Line {
    std::string mark;
    std::vector<std::string> cells;
};

/// The table's lines after the first, by the reading's label.
std::map<std::string, Line> rowsOf(const std::string& table, bool marks)
{
    std::map<std::string, Line> rows;
    std::size_t start = table.find('\n') + 1;
    while (start < table.size()) {
        const std::size_t end = table.find('\n', start);
        std::string text = table.substr(start, end - start);
        start = end + 1;
        Line line;
        if (marks) {
            line.mark = text.substr(0, 1);
            text = text.substr(2);
        }
        static const std::regex gap(" {2,}");
        for (std::sregex_token_iterator it(text.begin(), text.end(), gap, -1), stop; it != stop; ++it)
            line.cells.push_back(*it);
        rows[line.cells.at(0)] = line;
    }
    return rows;
}

} // namespace

// Two files that differ in their eighth byte, one of them two bytes
// shorter; every value worked out by hand.
TEST(Values, TableOfTwoFilesMarksTheDifferingRows)
{
    const std::vector<std::uint8_t> a = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<std::uint8_t> b = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
    const text::TextCodec& codec = text::defaultTextEncoding().codec;
    const std::string table = cli::valuesTable(
        "offset 0000000, little endian, text CP932",
        {{"a", dump::readValues(a, dump::ByteOrder::Little, codec)},
         {"b", dump::readValues(b, dump::ByteOrder::Little, codec)}});
    // The label column is as wide as "Unix time 32", the first value column
    // as its widest value, the FILETIME.
    auto row = [](const char* mark, std::string label, std::string first, const std::string& second) {
        label.resize(12, ' ');
        first.resize(28, ' ');
        return std::string(mark) + " " + label + "  " + first + "  " + second + "\n";
    };
    const std::string want = "offset 0000000, little endian, text CP932\n" + row(" ", "reading", "a", "b") +
                             row(" ", "uint8", "1", "1") + row(" ", "int8", "1", "1") +
                             row(" ", "uint16", "1", "1") + row(" ", "int16", "1", "1") +
                             row(" ", "uint32", "1", "1") + row(" ", "int32", "1", "1") +
                             row("*", "uint64", "1", "9223372036854775809") +
                             row("*", "int64", "1", "-9223372036854775807") +
                             row(" ", "binary32", "1e-45 (subnormal)", "1e-45 (subnormal)") +
                             row("*", "binary64", "5e-324 (subnormal)", "-5e-324 (subnormal)") +
                             row(" ", "hex", "01", "01") + row(" ", "binary", "00000001", "00000001") +
                             row(" ", "character", "U+0001", "U+0001") +
                             row(" ", "Unix time 32", "1970-01-01T00:00:01Z", "1970-01-01T00:00:01Z") +
                             row("*", "Unix time 64", "1970-01-01T00:00:01Z", "out of range (before year 1)") +
                             row("*", "FILETIME", "1601-01-01T00:00:00.0000001Z", "out of range (after year 9999)") +
                             row(" ", "MS-DOS date", "invalid (month 0)", "invalid (month 0)") +
                             row(" ", "ULEB128", "1 (1 byte)", "1 (1 byte)") +
                             row(" ", "SLEB128", "1 (1 byte)", "1 (1 byte)");
    EXPECT_EQ(table, want);
}

// A wide character and the dash take the cells a terminal gives them, so
// the next column stays straight.
TEST(Values, ColumnsLineUpOnTerminalCells)
{
    const std::vector<std::uint8_t> kana = {0x82, 0xA0};
    const text::TextCodec& codec = text::defaultTextEncoding().codec;
    const std::string table = cli::valuesTable(
        "x", {{"a", dump::readValues(kana, dump::ByteOrder::Little, codec)}, {"b", dump::readValues({}, dump::ByteOrder::Little, codec)}});
    // Column a is as wide as its widest value, "— (truncated after 2 bytes)"
    // (27 cells, the dash one); "あ U+3042" takes 9 cells, the kana two.
    const std::size_t at = table.find("character");
    ASSERT_NE(at, std::string::npos);
    const std::string line = table.substr(at - 2, table.find('\n', at) - (at - 2));
    EXPECT_EQ(line, "* character     \xE3\x81\x82 U+3042" + std::string(18, ' ') + "  " + kDash);
}

TEST(Values, RunReadsTheFilesWithTheChosenOrderAndEncoding)
{
    TempDir dir;
    const std::string utf8 = dir.write("utf8.bin", "\xE3\x81\x82\x01");
    const std::string other = dir.write("other.bin", std::string("\xE3\x81\x82\x02\x00", 5));

    const cli_test::Result little = cli_test::run({"--values", "1", "--text-encoding=UTF-8", utf8});
    EXPECT_EQ(little.status, 0) << little.err;
    EXPECT_EQ(little.err, "");
    EXPECT_EQ(little.out.substr(0, little.out.find('\n')), "offset 0000001, little endian, text UTF-8");
    auto rows = rowsOf(little.out, false);
    EXPECT_EQ(rows["reading"].cells.at(1), utf8);
    EXPECT_EQ(rows["uint16"].cells.at(1), "33409"); // 0x8281
    EXPECT_EQ(rows["uint32"].cells.at(1), kDash);  // three bytes left
    EXPECT_EQ(rows["character"].cells.at(1), "no character");

    const cli_test::Result big = cli_test::run({"--values", "$0", "--big-endian", "--text-encoding", "utf-8", utf8});
    EXPECT_EQ(big.status, 0) << big.err;
    rows = rowsOf(big.out, false);
    EXPECT_EQ(rows["uint16"].cells.at(1), "58241"); // 0xE381
    EXPECT_EQ(rows["uint32"].cells.at(1), "3816915457"); // 0xE3818201
    EXPECT_EQ(rows["character"].cells.at(1), "\xE3\x81\x82 U+3042");
    EXPECT_NE(big.out.find("big endian"), std::string::npos);

    // Two files: a column each, marks where they differ; the shift reads
    // FILE2 further on.
    const cli_test::Result two = cli_test::run({"--values", "0x3", utf8, other});
    EXPECT_EQ(two.status, 0) << two.err;
    rows = rowsOf(two.out, true);
    EXPECT_EQ(rows["uint8"].cells, (std::vector<std::string>{"uint8", "1", "2"}));
    EXPECT_EQ(rows["uint8"].mark, "*");
    EXPECT_EQ(rows["uint16"].cells, (std::vector<std::string>{"uint16", kDash, "2"}));
    EXPECT_EQ(rows["uint32"].cells, (std::vector<std::string>{"uint32", kDash, kDash}));
    EXPECT_EQ(rows["uint32"].mark, " ");
    const cli_test::Result shifted = cli_test::run({"--values", "3", "--shift", "-2", utf8, other});
    EXPECT_EQ(shifted.status, 0) << shifted.err;
    EXPECT_EQ(shifted.out.substr(0, shifted.out.find('\n')), "offset 0000003 (FILE2 0000001), little endian, text CP932");
    EXPECT_EQ(rowsOf(shifted.out, true)["hex"].cells, (std::vector<std::string>{"hex", "01", "81"}));
}

// A character the end of the file cuts off runs past it like any other
// reading: a dash in the table, null in JSON; bytes that begin none are
// still said so.
TEST(Values, ACharacterCutOffByTheEndShowsADash)
{
    TempDir dir;
    const std::string cut = dir.write("cut.bin", "A\x82");        // a Shift_JIS lead byte last
    const std::string lone = dir.write("lone.bin", "A\x82\x20");  // a lead byte before no trail byte
    const cli_test::Result table = cli_test::run({"--values", "1", cut, lone});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(rowsOf(table.out, true)["character"].cells, (std::vector<std::string>{"character", kDash, "no character"}));
    const cli_test::Result json = cli_test::run({"--values", "1", "--json", cut, lone});
    EXPECT_NE(json.out.find(R"({"type":"value","reading":"character","value1":null,"value2":"no character","differs":true})"),
              std::string::npos)
        << json.out;
}

TEST(Values, AnOffsetPastTheEndOfEveryFileIsTrouble)
{
    TempDir dir;
    const std::string four = dir.write("four.bin", "ABCD");
    const std::string two = dir.write("two.bin", "AB");
    const std::string empty = dir.write("empty.bin", "");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;                    // in the message
        std::vector<std::string> uint8 = {}; // the uint8 row, when all is well
    };
    const Case cases[] = {
        {{"--values", "3", four}, 0, "", {"uint8", "68"}},
        {{"--values", "4", four}, 2, "offset 0000004 is past the end of \"" + four + "\" (4 bytes)"},
        {{"--values", "7FFFFFFFFFFFFFFE", four}, 2, "offset 7FFFFFFFFFFFFFFE is past the end"},
        {{"--values", "0", empty}, 2, "offset 0000000 is past the end of \"" + empty + "\" (0 bytes)"},
        {{"--values", "2", four, two}, 0, "", {"uint8", "67", kDash}},
        {{"--values", "4", four, two}, 2, "(4 bytes) and of \"" + two + "\" (2 bytes)"},
        {{"--values", "2", "--shift", "-1", four, two}, 0, "", {"uint8", "67", "66"}},
        {{"--values", "4", "--shift", "-1", four, two}, 2, "and 0000003 is past the end of \"" + two + "\""},
        {{"--values", "0", dir.path()}, 2, "Is a directory"},
        {{"--values", "0", dir.path() + "/missing"}, 2, "No such file"},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(rowsOf(r.out, c.uint8.size() == 3)["uint8"].cells, c.uint8) << r.out;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
        }
    }
}

TEST(Values, OptionsThatDoNotBelong)
{
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        const char* says;
    };
    const Case cases[] = {
        {{"--values"}, "--values: needs a value"},
        {{"--values", "xyz", "a"}, "--values: 'xyz' is not a hexadecimal offset"},
        {{"--values", "-1", "a"}, "--values: '-1' is not a hexadecimal offset"},
        {{"--values", "0"}, "--values: takes one or two files, 0 given"},
        {{"--values", "0", "a", "b", "c"}, "--values: takes one or two files, 3 given"},
        {{"--values", "0", "--pages", "2", "a"}, "--pages: does not go with --values"},
        {{"--values", "0", "--encoding=cp932", "a"}, "--encoding: does not go with --values"},
        {{"--values", "0", "--shift", "1", "a"}, "give two files"},
        {{"--values", "1", "--shift", "-2", "a", "b"}, "before its first byte"},
        {{"--values", "0", "--print", "a"}, "not two"},
        {{"--print", "--big-endian", "a"}, "--big-endian: goes with --values"},
        {{"--diff", "--little-endian", "a", "b"}, "--little-endian: goes with --values"},
        {{"--find", "x", "--big-endian", "a"}, "--big-endian: does not go with --find"},
        {{"--values", "0", "--big-endian=yes", "a"}, "--big-endian: takes no value"},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << "got: " << r.err;
    }
    // The last of --big-endian and --little-endian wins.
    const auto p = cli::parseOptions({"--values", "0", "--big-endian", "--little-endian", "a"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.options.bigEndian);
}
