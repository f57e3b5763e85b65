// --diff --align: the hunk lines, the summary, the statuses, and how the
// option goes with the others.
#include "CliRun.h"
#include "TempDir.h"
#include "compare/DiffLine.h"
#include "cli/Run.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

/// "41 42 43" for up to 8 bytes of s from at, " ..." when n is more.
std::string hexOf(const std::string& s, std::size_t at, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 8); ++i) {
        // Holds a space, two digits and the terminator. The cast to unsigned char keeps a byte
        // such as 0xFF from widening to a negative int and printing more than two digits.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", static_cast<unsigned char>(s[at + i]));
        out += buf;
    }
    return n > 8 ? out + " ..." : out;
}

// Builds a hunk by hand, without a scan. The length stands apart from the side texts, which are
// only the first bytes: a hunk of 10 bytes is given with 8 of them. An empty side means that the
// file has no bytes in the hunk.
compare::Hunk hunk(compare::HunkKind kind, std::int64_t at1, std::int64_t at2, std::int64_t length, const std::string& one,
                   const std::string& two)
{
    compare::Hunk h{kind, {at1, at2}, length, {}};
    for (int f = 0; f < 2; ++f) {
        const std::string& side = f == 0 ? one : two;
        // The copy checks no bounds, so a side must fit the head's array.
        h.head.count[f] = static_cast<int>(side.size());
        std::copy(side.begin(), side.end(), h.head.bytes[f]);
    }
    return h;
}

TEST(AlignLines, OneWordPerKindThenOffsetsLengthAndBytes)
{
    using K = compare::HunkKind;
    struct Case {
        compare::Hunk hunk;
        const char* line;
    };
    // The word fills ten columns, the offsets are hex of at least seven digits and grow to nine
    // for 0x123456789, and the length is decimal. The dots follow the length, not the bytes held:
    // 3 has none, 10 and 70000 have them.
    const Case cases[] = {
        {hunk(K::Changed, 0x120, 0x120, 3, "ABC", "abc"), "changed   0000120  0000120  3  41 42 43 | 61 62 63"},
        {hunk(K::Inserted, 0x400, 0x400, 3, "", "\x01\x02\x03"), "inserted  0000400  0000400  3  - | 01 02 03"},
        {hunk(K::Deleted, 0x900, 0x903, 2, "\r\n", ""), "deleted   0000900  0000903  2  0D 0A | -"},
        {hunk(K::Changed, 0, 3, 10, "01234567", "ABCDEFGH"),
         "changed   0000000  0000003  10  30 31 32 33 34 35 36 37 ... | 41 42 43 44 45 46 47 48 ..."},
        {hunk(K::Inserted, 0x123456789, 0x12345678A, 70000, "", "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8"),
         "inserted  123456789  12345678A  70000  - | FF FE FD FC FB FA F9 F8 ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare::hunkLine(c.hunk), c.line);
}

/// The files that the examples of --help describe: 4096 printable bytes
/// (varied: in a run of one byte an insertion is as cheap as a change, and
/// the change is preferred); "ABC" at $120 becomes "abc", 01 02 03 go in
/// before $400, CR LF at $900 go.
std::pair<std::string, std::string> helpExampleFiles(TempDir& dir)
{
    std::string a = cli_test::randomBytes(4096, 3);
    // Maps a byte to 0x20 through 0x7E, as 0x5F is 95 values. No control byte is left, so the CR
    // LF and the 01 02 03 put in below match nothing around them.
    for (char& c : a)
        c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5F);
    a.replace(0x120, 3, "ABC");
    a.replace(0x900, 2, "\r\n");
    std::string b = a;
    b.replace(0x120, 3, "abc");
    // The erasure comes before the insertion, which moves what follows 0x400 by 3. Done after it,
    // the CR LF would be at 0x903, the offset that the deleted hunk shows for the new file. The
    // length ends at 4096 - 2 + 3 = 4097.
    b.erase(0x900, 2);
    b.insert(0x400, "\x01\x02\x03");
    return {dir.write("old.bin", a), dir.write("new.bin", b)};
}

TEST(DiffAlign, PrintsWhatTheHelpShows)
{
    TempDir dir;
    const auto [a, b] = helpExampleFiles(dir);
    const cli_test::Result r = cli_test::run({"--diff", "--align", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string want = "changed   0000120  0000120  3  41 42 43 | 61 62 63\n"
                             "inserted  0000400  0000400  3  - | 01 02 03\n"
                             "deleted   0000900  0000903  2  0D 0A | -\n"
                             "1 changed (3 bytes), 1 inserted (3 bytes), 1 deleted (2 bytes); lengths 4096 and 4097\n";
    EXPECT_EQ(r.out, want);
    const std::string help = cli_test::run({"--help"}).out;
    std::string unwrapped; // the help's lines joined, indentation dropped
    for (std::size_t i = 0; i < help.size(); ++i) {
        // A line break and the indentation after it become one space, so an example wrapped over
        // two help lines is still found; spaces inside a line stay.
        if (help[i] == '\n') {
            unwrapped += ' ';
            while (i + 1 < help.size() && help[i + 1] == ' ')
                ++i;
        } else {
            unwrapped += help[i];
        }
    }
    // Takes the expected lines one by one, the summary too, without their newline. The help must
    // hold each in double quotes, so a change to the format fails here until the help follows.
    for (std::size_t from = 0, end; (end = want.find('\n', from)) != std::string::npos; from = end + 1)
        EXPECT_NE(unwrapped.find('"' + want.substr(from, end - from) + '"'), std::string::npos) << want.substr(from, end - from);

    const cli_test::Result first = cli_test::run({"--diff", "--align", "--first", a, b});
    EXPECT_EQ(first.status, 1);
    // Only the first hunk's line with its newline, and no summary.
    EXPECT_EQ(first.out, want.substr(0, want.find('\n') + 1));
}

/// Two 8 MiB files: four changes, then 3 bytes inserted near the middle,
/// then a Shift_JIS string of 10 bytes changed.
TEST(DiffAlign, FourChangesAnInsertionAndAChangedString)
{
    TempDir dir;
    const std::string a = [] {
        std::string s = cli_test::randomBytes(std::size_t{8} << 20, 42);
        // The literal is split because a hex escape takes in all hex digits that follow: the last
        // one would otherwise swallow 1234.
        s.replace(0x500000, 10, "\x83\x65\x83\x58\x83\x67" "1234"); // テスト1234
        return s;
    }();
    std::string b = a;
    // Complementing a byte makes sure it differs, whatever the random data holds there.
    const std::size_t changes[] = {0x100005, 0x200077, 0x2F0000, 0x3A0010};
    for (std::size_t at : changes)
        b[at] = static_cast<char>(~b[at]);
    for (std::size_t i = 0x200078; i < 0x20007B; ++i)
        b[i] = static_cast<char>(~a[i]); // the second change is 4 bytes
    // The two strings differ at each of their ten positions, so this is one hunk of 10. It is done
    // before the insertion, while both files still share offsets; the insertion then moves it to
    // 0x500003.
    b.replace(0x500000, 10, "\x8E\x8E\x8C\xB1\x92\x86" "5678"); // 試験中5678
    // The first byte differs from the one it pushes back, so the insertion cannot be placed one
    // byte later with the same result.
    const std::string inserted = {static_cast<char>(~a[0x400000]), '\x01', '\x02'};
    b.insert(0x400000, inserted);
    const std::string pa = dir.write("a.bin", a), pb = dir.write("b.bin", b);

    const cli_test::Result r = cli_test::run({"--diff", "--align", pa, pb});
    EXPECT_EQ(r.status, 1) << r.err;
    // The texts at1 and at2 are the printed offsets, from1 and from2 the places the bytes are read
    // from; both must name the same place.
    auto changedLine = [&](const char* at1, const char* at2, std::size_t from1, std::size_t from2, std::size_t n) {
        return std::string("changed   ") + at1 + "  " + at2 + "  " + std::to_string(n) + "  " + hexOf(a, from1, n) + " | " +
               hexOf(b, from2, n) + "\n";
    };
    // Changes before 0x400000 have equal offsets in both files. The totals are 1 + 4 + 1 + 1 + 10
    // = 17 changed bytes, and 8388608 + 3 = 8388611.
    const std::string want = changedLine("0100005", "0100005", 0x100005, 0x100005, 1) +
                             changedLine("0200077", "0200077", 0x200077, 0x200077, 4) +
                             changedLine("02F0000", "02F0000", 0x2F0000, 0x2F0000, 1) +
                             changedLine("03A0010", "03A0010", 0x3A0010, 0x3A0010, 1) +
                             "inserted  0400000  0400000  3  - | " + hexOf(inserted, 0, 3) + "\n" +
                             "changed   0500000  0500003  10  83 65 83 58 83 67 31 32 ... | 8E 8E 8C B1 92 86 35 36 ...\n"
                             "5 changed (17 bytes), 1 inserted (3 bytes), 0 deleted (0 bytes); lengths 8388608 and 8388611\n";
    EXPECT_EQ(r.out, want);
}

TEST(DiffAlign, IdenticalFilesTailsAndAStartingShift)
{
    TempDir dir;
    // 3000 is 0xBB8, the offset where a tail begins.
    const std::string content = cli_test::randomBytes(3000, 7);
    const std::string a = dir.write("a", content);
    const std::string same = dir.write("same", content);
    const std::string longer = dir.write("longer", content + "tail");
    const std::string behind = dir.write("behind", "XYZ" + content);
    const std::string empty = dir.write("empty", "");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // An insertion's offset in the first file is where the bytes would go, so a tail stands at
    // that file's end. A starting shift of 3 or -3 does not hide the leading bytes: they are
    // reported as with no shift. With --first, identical files print nothing at all.
    const Case cases[] = {
        {{a, same}, 0, "identical; length 3000\n"},
        {{empty, empty}, 0, "identical; length 0\n"},
        {{a, longer}, 1,
         "inserted  0000BB8  0000BB8  4  - | 74 61 69 6C\n0 changed (0 bytes), 1 inserted (4 bytes), 0 deleted (0 bytes); "
         "lengths 3000 and 3004\n"},
        {{longer, a}, 1,
         "deleted   0000BB8  0000BB8  4  74 61 69 6C | -\n0 changed (0 bytes), 0 inserted (0 bytes), 1 deleted (4 bytes); "
         "lengths 3004 and 3000\n"},
        {{empty, a}, 1,
         "inserted  0000000  0000000  3000  - | " + hexOf(content, 0, 3000) +
             "\n0 changed (0 bytes), 1 inserted (3000 bytes), 0 deleted (0 bytes); lengths 0 and 3000\n"},
        {{a, behind}, 1,
         "inserted  0000000  0000000  3  - | 58 59 5A\n0 changed (0 bytes), 1 inserted (3 bytes), 0 deleted (0 bytes); "
         "lengths 3000 and 3003\n"},
        {{"--shift", "3", a, behind}, 1,
         "inserted  0000000  0000000  3  - | 58 59 5A\n0 changed (0 bytes), 1 inserted (3 bytes), 0 deleted (0 bytes); "
         "lengths 3000 and 3003\n"},
        {{"--shift=-3", behind, a}, 1,
         "deleted   0000000  0000000  3  58 59 5A | -\n0 changed (0 bytes), 0 inserted (0 bytes), 1 deleted (3 bytes); "
         "lengths 3003 and 3000\n"},
        {{"--first", a, same}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--diff", "--align"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const cli_test::Result r = cli_test::run(args);
        EXPECT_EQ(r.status, c.status) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(DiffAlign, OptionsItGoesWithAndNot)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The files a and b are not made here: the wrong options must be reported, not missing files.
    // The order of --align and --count makes no difference to the message.
    const Case cases[] = {
        {{"--diff", "--align", "--count", "a", "b"}, "--align: give either --align or --count, not both"},
        {{"--count", "--diff", "--align", "a", "b"}, "--align: give either --align or --count, not both"},
        {{"--print", "--align", "a"}, "--align: goes with --diff, not with --print"},
        {{"--find", "x", "--align", "a"}, "--align: does not go with --find"},
        {{"--diff", "--align=yes", "a", "b"}, "--align: takes no value"},
        {{"--diff", "--align", "a"}, "--diff: takes two files, 1 given"},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("duoscope: ") + c.says + " (see duoscope --help)\n");
    }
}

TEST(DiffAlign, UnusableFilesGiveStatusTwoAndCannotOpen)
{
    TempDir dir;
    const std::string good = dir.write("good.bin", "abc");
    const std::pair<std::string, std::string> cases[] = {
        {dir.path() + "/missing.bin", "No such file or directory"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& [bad, reason] : cases) {
        const std::string message = "cannot open '" + bad + "': " + reason;
        // The bad file comes second, then first, as the message must name it from either place and
        // no hunk may be printed before it.
        for (const auto& args : {std::vector<std::string>{"--diff", "--align", good, bad},
                                 std::vector<std::string>{"--diff", "--align", bad, good}}) {
            const cli_test::Result r = cli_test::run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "duoscope: " + message + "\n");
        }
    }
}

} // namespace
