// Odd inputs to the headless mode: pseudo-files (against each other, against
// a copy, agreeing with cmp), one file through links or held by a window,
// names like Qt's options after "--", names code page 932 cannot hold,
// standard output closed or full, and files that shrink while printed.
#include "CliRun.h"
#include "TempDir.h"
#include "dump/ValueReadings.h"
#include "cli/DiffPrinter.h"
#include "cli/PagePrinter.h"
#include "platform/Errors.h"
#include "platform/FileHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using cli_test::quoted;
using testing_support::TempDir;

using testing_support::contentOf;

namespace {


/// The exit status of cmp on the two paths. (Not cmp -s: it trusts the
/// sizes the system states, and a pseudo-file states 0.)
int cmpStatus(const std::string& a, const std::string& b)
{
    const auto r = cli_test::shell("cmp " + quoted(a) + " " + quoted(b) + " >/dev/null 2>&1; echo $?");
    return r.out == "0\n" ? 0 : r.out == "1\n" ? 1 : 2;
}

std::string headless() { return DUOSCOPE_HEADLESS_BIN; }

} // namespace

TEST(OddInputs, DiffOfFilesAgreesWithCmp)
{
    TempDir dir;
    const std::string version = contentOf("/proc/version");
    ASSERT_FALSE(version.empty());
    const std::string copy = dir.write("version.copy", version);
    const std::string path = dir.write("plain.bin", "abc");
    const std::string hard = dir.path() + "/hard";
    const std::string soft = dir.path() + "/soft";
    ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
    ASSERT_EQ(::symlink(path.c_str(), soft.c_str()), 0);
    struct Case {
        const char* name;
        std::string a, b;
        const char* summary; ///< the last line's start
    };
    const Case cases[] = {
        {"two pseudo-files", "/proc/cpuinfo", "/proc/version", "runs, "},
        {"pseudo-file and its copy", "/proc/version", copy, "identical; length "},
        {"copy and pseudo-file", copy, "/proc/version", "identical; length "},
        {"pseudo-file and itself", "/proc/version", "/proc/version", "identical; length "},
        {"a file and its hard link", path, hard, "identical; length 3"},
        {"a file and a symbolic link to it", soft, path, "identical; length 3"},
    };
    for (const Case& c : cases) {
        const auto r = cli_test::run({"--diff", c.a, c.b});
        EXPECT_EQ(r.status, cmpStatus(c.a, c.b)) << c.name << ": " << r.out << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << c.name << ": " << r.out;
    }
    const auto same = cli_test::run({"--diff", "/proc/version", copy});
    EXPECT_EQ(same.out, "identical; length " + std::to_string(version.size()) + "\n");
}

TEST(OddInputs, PseudoFilesPrintAndCountWhatTheyHold)
{
    const std::string version = contentOf("/proc/version");
    const std::string filesystems = contentOf("/proc/filesystems");
    const std::size_t n = std::min(version.size(), filesystems.size());
    std::int64_t differing = static_cast<std::int64_t>(std::max(version.size(), filesystems.size()) - n);
    for (std::size_t i = 0; i < n; ++i)
        differing += version[i] != filesystems[i] ? 1 : 0;
    const auto count = cli_test::run({"--diff", "--count", "/proc/version", "/proc/filesystems"});
    EXPECT_EQ(count.status, 1);
    EXPECT_EQ(count.out, std::to_string(differing) + "\n");

    const auto print = cli_test::run({"--print", "/proc/version"});
    EXPECT_EQ(print.status, 0);
    EXPECT_NE(print.out.find("\r\n 0000000: " + [&] {
        static const char* hex = "0123456789ABCDEF";
        std::string cells;
        for (int i = 0; i < 4; ++i)
            cells += std::string{hex[(version[i] >> 4) & 15], hex[version[i] & 15], ' '};
        return cells;
    }()),
              std::string::npos)
        << print.out;

    const auto big = cli_test::run({"--print", "/proc/self/pagemap"});
    EXPECT_EQ(big.status, 2);
    EXPECT_NE(big.err.find("cannot open '/proc/self/pagemap': "), std::string::npos) << big.err;
    EXPECT_NE(big.err.find("64 MiB"), std::string::npos) << big.err;
}

// A pseudo-file that refuses to be read (/proc/kmsg: EAGAIN for root, EPERM
// for others): whichever mode and side meets it, the message names it.
TEST(OddInputs, EveryReadErrorNamesThePath)
{
    if (::access("/proc/kmsg", F_OK) != 0)
        GTEST_SKIP() << "no /proc/kmsg here";
    TempDir dir;
    const std::string plain = dir.write("plain.bin", "abc");
    const std::vector<std::string> runs[] = {
        {"--print", "/proc/kmsg"},
        {"--diff", "/proc/kmsg", plain},
        {"--diff", plain, "/proc/kmsg"},
        {"--diff", "--align", plain, "/proc/kmsg"},
        {"--find", "ab", "/proc/kmsg"},
    };
    for (const auto& args : runs) {
        const auto r = cli_test::run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.err.rfind("duoscope: cannot open '/proc/kmsg': ", 0), 0u) << r.err;
    }
}

TEST(OddInputs, AFileAWindowHoldsCanBeRead)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", "abcd");
    const std::string b = dir.write("b.bin", "abXd");
    platform::FileHandle slot1, slot2; // as a window holds them
    ASSERT_TRUE(slot1.open(a));
    ASSERT_TRUE(slot2.open(b));
    const auto r = cli_test::run({"--diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "0000002  1  63 | 58\n1 run, 1 byte differs; lengths 4 and 4\n");
}

TEST(OddInputs, NamesLikeQtOptionsAfterTheDoubleDash)
{
    TempDir dir;
    dir.write("-reverse", "ab");
    dir.write("-style", "ac");
    const auto r = cli_test::shell("cd " + quoted(dir.path()) + " && " + quoted(headless())
                                   + " --diff -- -reverse -style 2>&1; echo \"status $?\"");
    EXPECT_EQ(r.out, "0000001  1  62 | 63\n1 run, 1 byte differs; lengths 2 and 2\nstatus 1\n");
}

// Names are shown whole where the output can hold them, and with "?" for
// what code page 932 lacks.
TEST(OddInputs, NamesInPrintedPages)
{
    TempDir dir;
    struct Case {
        std::string name;
        std::string utf8;  ///< the name in the first line, UTF-8 output
        std::string cp932; ///< and in code page 932 output
    };
    const Case cases[] = {
        {"Größe ä.bin", "Größe ä.bin", "Gr??e ?.bin"},
        {"caf\xC3\xA9.bin", "café.bin", "caf?.bin"},
        {"\x83\x66\x81\x5B\x83\x5E.bin", "データ.bin", "\x83\x66\x81\x5B\x83\x5E.bin"},
        {"a\xFD" "b.bin", "a\uFFFDb.bin", "a?b.bin"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, "x");
        const auto utf8 = cli_test::run({"--print", path});
        EXPECT_EQ(utf8.out.substr(0, utf8.out.find("\r\n")), dir.path() + "/" + c.utf8) << c.utf8;
        const auto cp932 = cli_test::run({"--print", "--encoding=cp932", path});
        EXPECT_EQ(cp932.out.substr(0, cp932.out.find("\r\n")), dir.path() + "/" + c.cp932) << c.utf8;
    }
}

// A control character in a name would split the line it is printed in (or
// drive the terminal): it is written out, in the first line of a page, the
// heading of a --values column and in a message alike. A backslash stays, as in Shift_JIS names.
TEST(OddInputs, ControlCharactersInNamesAreWrittenOut)
{
    TempDir dir;
    struct Case {
        std::string name;
        std::string inPage;    ///< in a page's first line: UTF-8
        std::string inMessage; ///< messages keep the name's own bytes
    };
    const Case cases[] = {
        {"a\nb.bin", "a\\nb.bin", "a\\nb.bin"},
        {"tab\there\r.bin", "tab\\there\\r.bin", "tab\\there\\r.bin"},
        {"esc\x1B[31m\x7F.bin", "esc\\x1B[31m\\x7F.bin", "esc\\x1B[31m\\x7F.bin"},
        {"\x83\x5C\\.bin", "\xE3\x82\xBD\\.bin", "\x83\x5C\\.bin"}, // ソ and a backslash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inPage);
        const std::string path = dir.write(c.name, "x");
        const auto page = cli_test::run({"--print", path});
        EXPECT_EQ(page.status, 0) << page.err;
        EXPECT_EQ(page.out.substr(0, page.out.find("\r\n")), dir.path() + "/" + c.inPage);
        const auto values = cli_test::run({"--values", "0", path});
        EXPECT_EQ(values.status, 0) << values.err;
        EXPECT_EQ(std::count(values.out.begin(), values.out.end(), '\n'), static_cast<std::ptrdiff_t>(2 + dump::kReadingCount)) << values.out;
        const std::size_t second = values.out.find('\n') + 1;
        EXPECT_EQ(values.out.substr(second, values.out.find('\n', second) - second),
                  "reading       " + dir.path() + "/" + c.inPage); // "reading" in the label column, 12 cells wide
        const auto missing = cli_test::run({"--diff", path, path + ".gone"});
        EXPECT_EQ(missing.status, 2);
        EXPECT_EQ(missing.err, "duoscope: cannot open '" + dir.path() + "/" + c.inMessage
                                   + ".gone': No such file or directory\n");
    }
}

TEST(OddInputs, StandardOutputClosedOrFull)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string b = dir.write("b.bin", "abd");
    struct Case {
        const char* name;
        const char* redirect;
        const char* message;
    };
    const Case cases[] = {
        {"closed", ">&-", "duoscope: standard output is closed; give it a file or a pipe to write to"},
        {"full", ">/dev/full", "duoscope: cannot write the output: No space left on device"},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "full" && ::access("/dev/full", W_OK) != 0)
            continue;
        for (const std::string& args : {"--print " + quoted(a), "--diff " + quoted(a) + " " + quoted(b), std::string("--help")}) {
            const auto s = cli_test::shell("bash -c " + quoted(quoted(headless()) + " " + args + " " + c.redirect
                                                               + " 2>" + quoted(dir.path() + "/err")
                                                               + "; echo $?"));
            EXPECT_EQ(s.out, "2\n") << c.name << ": " << args;
            EXPECT_EQ(contentOf(dir.path() + "/err"), std::string(c.message) + "\n") << c.name << ": " << args;
        }
    }
}

// A file that shrinks after it was measured: the message names it by path
// and says why, whichever of the two it is.
TEST(OddInputs, AReadErrorNamesThePathAndTheReason)
{
    for (int shrinking : {0, 1}) {
        TempDir dir;
        const std::string path[2] = {dir.write("first.bin", std::string(100, 'a')),
                                     dir.write("second.bin", std::string(100, 'b'))};
        const cli::InputFile a(path[0]), b(path[1]);
        ASSERT_EQ(::truncate(path[shrinking].c_str(), 10), 0);
        cli::Output out(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        try {
            cli::DiffPrinter(out, a, b).report(cli::DiffReport::Count);
            ADD_FAILURE() << "no error";
        } catch (const platform::IoError& e) {
            EXPECT_EQ(std::string(e.what()), "File \"" + path[shrinking] + "\" read error: unexpected end of file");
        }
        ::close(out.fd());
    }
}

// --print on a file that shrinks after it was measured: the pages it still
// holds are printed, then the printer stops with the file's name instead of
// printing empty pages up to the old length. Reading one page at a time
// puts the truncation between two pages' reads.
TEST(OddInputs, PrintStopsWhereAFileShrank)
{
    struct Case {
        const char* name;
        int files;       // 1: --print a; 2: --print a b
        int shrinking;   // which file shrinks
        int newLength;   // bytes it keeps of its 1024
        int fullPages;   // pages printed before the error
    };
    const Case cases[] = {
        {"one file, cut inside page 1", 1, 0, 300, 1},
        {"one file, cut to nothing", 1, 0, 0, 0},
        {"first of two, cut at page 2", 2, 0, 512, 2},
        {"second of two, cut inside page 3", 2, 1, 800, 3},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path[2] = {dir.write("first.bin", std::string(1024, 'a')),
                                     dir.write("second.bin", std::string(1024, 'b'))};
        std::vector<cli::InputFile> files;
        for (int f = 0; f < c.files; ++f)
            files.emplace_back(path[f]);
        ASSERT_EQ(::truncate(path[c.shrinking].c_str(), c.newLength), 0);
        const std::string outPath = dir.path() + "/out";
        const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        {
            cli::Output out(fd);
            cli::PagePrinter printer(out, cli::PageStyle{});
            printer.blockSize = cli::PagePrinter::kPageSize;
            try {
                printer.print(files, 0, std::nullopt);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const platform::IoError& e) {
                EXPECT_EQ(std::string(e.what()), "File \"" + path[c.shrinking] + "\" read error: unexpected end of file")
                    << c.name;
            }
            out.flush();
        }
        ::close(fd);
        // Every printed page starts with its file's path line.
        const std::string printed = contentOf(outPath);
        std::size_t heads = 0;
        for (std::size_t at = printed.find(path[0]); at != std::string::npos; at = printed.find(path[0], at + 1))
            ++heads;
        EXPECT_EQ(heads, static_cast<std::size_t>(c.fullPages)) << c.name;
    }
}

// The real program: the reader of its output truncates the file after the
// first bytes, while the printer is still inside the first MiB it read, so
// the next block meets the new end. Status 2, the path in the message, and
// no more than that first MiB's pages (about 5 MB; the whole file's would
// be about 40 MB).
TEST(OddInputs, PrintOfAFileTruncatedWhileItRunsEndsWithStatus2)
{
    TempDir dir;
    const std::string big = dir.write("big.bin", std::string(std::size_t{8} << 20, 'x'));
    const std::string err = dir.path() + "/err";
    const auto s = cli_test::shell(
        "bash -c " + quoted("set -o pipefail; " + quoted(headless()) + " --print --pages all " + quoted(big) + " 2>"
                            + quoted(err) + " | { head -c 100000 >/dev/null; truncate -s 0 " + quoted(big)
                            + "; wc -c; }; echo \" $?\""));
    long long printed = -1;
    int status = -1;
    ASSERT_EQ(std::sscanf(s.out.c_str(), "%lld %d", &printed, &status), 2) << s.out;
    EXPECT_EQ(status, 2);
    EXPECT_LT(printed, 8LL << 20);
    EXPECT_EQ(contentOf(err), "duoscope: cannot read '" + big + "': unexpected end of file\n");
}

// --find likewise: its reader truncates the file while the first MiB's
// matches are still being written, so the next block meets the new end.
TEST(OddInputs, FindInAFileTruncatedWhileItRunsEndsWithStatus2)
{
    TempDir dir;
    const std::string big = dir.write("big.bin", std::string(std::size_t{8} << 20, 'x'));
    const std::string err = dir.path() + "/err";
    const auto s = cli_test::shell(
        "bash -c " + quoted("set -o pipefail; " + quoted(headless()) + " --find x " + quoted(big) + " 2>" + quoted(err)
                            + " | { head -c 100000 >/dev/null; truncate -s 0 " + quoted(big)
                            + "; wc -l; }; echo \" $?\""));
    long long lines = -1;
    int status = -1;
    ASSERT_EQ(std::sscanf(s.out.c_str(), "%lld %d", &lines, &status), 2) << s.out;
    EXPECT_EQ(status, 2);
    EXPECT_LT(lines, 8LL << 20);
    EXPECT_EQ(contentOf(err), "duoscope: cannot read '" + big + "': unexpected end of file\n");
}
