// What the headless mode says on standard error: one line per trouble, in
// the form GNU tools use, each said once; and the text of the progress line.
#include "CliRun.h"
#include "TempDir.h"
#include "cli/ErrorText.h"
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::TempDir;

namespace {

using Args = std::vector<std::string>;

const char* const kSeeHelp = " (see duoscope --help)\n";

TEST(Messages, EveryTroubleIsOneGnuStyleLine)
{
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string missing = dir.path() + "/missing.bin";
    const std::string quote = dir.path() + "/it's.bin";
    struct Case {
        Args args;
        std::string line; ///< all of standard error
    };
    const Case cases[] = {
        // Files: "cannot open 'PATH': REASON", no pointer to --help.
        {{"--diff", a, missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--print", missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--find", "ab", missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--diff", "--align", dir.path(), a}, "duoscope: cannot open '" + dir.path() + "': Is a directory\n"},
        {{"--diff", "--count", a, "/dev/null"}, "duoscope: cannot open '/dev/null': Not a regular file\n"},
        {{"--diff", a, quote}, "duoscope: cannot open '" + dir.path() + "/it'\\''s.bin': No such file or directory\n"},
        // Options: "OPTION: what is wrong (see duoscope --help)", the pointer once.
        {{"--bogus", a}, std::string("duoscope: --bogus: unknown option") + kSeeHelp},
        {{"--count", a, a}, std::string("duoscope: --count: give --print, --diff, --find or --values with it") + kSeeHelp},
        {{"--diff", a}, std::string("duoscope: --diff: takes two files, 1 given") + kSeeHelp},
        {{"--print", "--pages", "0", a}, std::string("duoscope: --pages: '0' is neither a count of 1 or more nor 'all'") + kSeeHelp},
        {{"--diff", "--count", "--first", a, a}, std::string("duoscope: --first: give either --count or --first, not both") + kSeeHelp},
        {{"--print", "--json", a}, std::string("duoscope: --json: goes with --diff, --find or --values, not with --print") + kSeeHelp},
        {{"--print", "--offset"}, std::string("duoscope: --offset: needs a value") + kSeeHelp},
        {{"--diff=x", a, a}, std::string("duoscope: --diff: takes no value") + kSeeHelp},
        {{"--find", "zz", "--hex", a}, std::string("duoscope: --find: 'z' is not a hex digit (hex bytes look like DE AD BE EF)") + kSeeHelp},
        {{"--find", "", a}, std::string("duoscope: --find: the pattern is empty") + kSeeHelp},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.out, "") << c.line;
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.err.find("(see --help)"), std::string::npos) << "the pointer only once: " << r.err;
    }
}

TEST(Messages, UnreadableFileIsCannotOpenWithTheSystemsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string secret = dir.write("secret.bin", "abc");
    ::chmod(secret.c_str(), 0);
    const cli_test::Result r = cli_test::run({"--diff", a, secret});
    EXPECT_EQ(r.err, "duoscope: cannot open '" + secret + "': Permission denied\n");
}

TEST(Messages, ReadErrorsOfTheScansNameTheFile)
{
    const std::vector<std::string> paths = {"a.bin", "b b.bin"};
    EXPECT_EQ(cli::readErrorText("File \"b b.bin\" read error: unexpected end of file", paths),
              "cannot read 'b b.bin': unexpected end of file");
    EXPECT_EQ(cli::readErrorText("File \"a.bin\" read error: Input/output error", paths),
              "cannot read 'a.bin': Input/output error");
    // Anything else is passed on as it is.
    EXPECT_EQ(cli::readErrorText("offset overflow", paths), "offset overflow");
    EXPECT_EQ(cli::openErrorText("x", "something else"), "something else");
}

TEST(Messages, NamesAreQuotedSoAShellTakesThemBack)
{
    EXPECT_EQ(cli::quotedName("a b.bin"), "'a b.bin'");
    EXPECT_EQ(cli::quotedName("it's"), "'it'\\''s'");
    EXPECT_EQ(cli::quotedName(""), "''");
    // The round trip through a shell gives the name back.
    const std::string name = "it's \"odd\" $HOME";
    EXPECT_EQ(cli_test::shell("printf %s " + cli::quotedName(name)).out, name);
}

TEST(ProgressText, BytesRateAndTimeLeft)
{
    struct Case {
        std::int64_t done;
        std::int64_t total;
        double seconds;
        const char* text;
    };
    constexpr std::int64_t kMiB = std::int64_t{1} << 20;
    const Case cases[] = {
        {512 * kMiB, 2048 * kMiB, 2.0, "duoscope: 512 MiB of 2.00 GiB (25%), 256 MiB/s, 0:06 left"},
        {0, 100, 1.5, "duoscope: 0 B of 100 B (0%)"},
        {100, 100, 1.0, "duoscope: 100 B of 100 B (100%), 100 B/s, 0:00 left"},
        {3 * kMiB / 2, 4000 * kMiB, 1.0, "duoscope: 1.50 MiB of 3.91 GiB (0%), 1.50 MiB/s, 44:26 left"},
        {kMiB, 3 * 3600 * kMiB + kMiB, 1.0, "duoscope: 1.00 MiB of 10.5 GiB (0%), 1.00 MiB/s, 3:00:00 left"},
        {200, 100, 1.0, "duoscope: 100 B of 100 B (100%), 100 B/s, 0:00 left"}, // never past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::ProgressLine::text(c.done, c.total, c.seconds, 200), c.text);
    EXPECT_EQ(cli::ProgressLine::text(512 * kMiB, 2048 * kMiB, 2.0, 20), "duoscope: 512 MiB of") << "cut to the width";
}

TEST(ProgressText, SizesInThreeDigits)
{
    EXPECT_EQ(cli::ProgressLine::sizeText(0), "0 B");
    EXPECT_EQ(cli::ProgressLine::sizeText(999), "999 B");
    EXPECT_EQ(cli::ProgressLine::sizeText(1000), "0.98 KiB");
    EXPECT_EQ(cli::ProgressLine::sizeText(1024), "1.00 KiB");
    EXPECT_EQ(cli::ProgressLine::sizeText(10 * 1024), "10.0 KiB");
    EXPECT_EQ(cli::ProgressLine::sizeText(1023.0 * 1024 * 1024 * 1024), "1.00 TiB") << "never four digits";
    EXPECT_EQ(cli::ProgressLine::sizeText(100.0 * (std::int64_t{1} << 40)), "100 TiB");
}

TEST(ProgressLine, OffOrNotATerminalWritesNothing)
{
    std::FILE* f = std::tmpfile();
    {
        cli::ProgressLine off(::fileno(f), false, std::chrono::milliseconds(0));
        off.update(1, 2);
        EXPECT_FALSE(off.shown());
        // A file is no terminal: whatever the caller asked, nothing is shown.
        cli::ProgressLine notTty(::fileno(f), cli::wantProgress(true, ::fileno(f)), std::chrono::milliseconds(0));
        notTty.update(1, 2);
        EXPECT_FALSE(notTty.shown());
    }
    EXPECT_EQ(cli_test::slurp(::fileno(f)), "");
    std::fclose(f);
}

TEST(ProgressLine, DrawnAfterTheDelayAndErasedAtTheEnd)
{
    std::FILE* f = std::tmpfile();
    {
        cli::ProgressLine line(::fileno(f), true, std::chrono::milliseconds(0));
        line.update(50, 100);
        EXPECT_TRUE(line.shown());
        line.update(60, 100); // within the redraw interval: not drawn again
    }
    const std::string written = cli_test::slurp(::fileno(f));
    EXPECT_EQ(written.rfind("\rduoscope: 50 B of 100 B (50%)", 0), 0u) << written;
    EXPECT_EQ(written.find("60 B"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 4), "\r\x1b[K") << "erased when it ends";
    std::fclose(f);

    std::FILE* g = std::tmpfile();
    {
        cli::ProgressLine later(::fileno(g), true, std::chrono::hours(1));
        later.update(50, 100);
        EXPECT_FALSE(later.shown()) << "a quick command never shows it";
    }
    EXPECT_EQ(cli_test::slurp(::fileno(g)), "");
    std::fclose(g);
}

} // namespace
