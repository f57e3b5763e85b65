// What the headless mode says on standard error: one line per trouble, in
// the form GNU tools use, each said once; and the text of the progress line.
#include "CliRun.h"
#include "ScanFailures.h"
#include "TempDir.h"
#include "cli/ErrorText.h"
#include "cli/ProgressLine.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::TempDir;

namespace {

using Args = std::vector<std::string>;

// Ends every option message in the table below; the leading space and the newline are part of it,
// so a case adds it straight after its text. File messages end in a plain newline instead.
const char* const kSeeHelp = " (see duoscope --help)\n";

// Each command line is run and the whole of standard error is compared, so a second line, a
// missing newline or a repeated message fails the case as surely as wrong wording does.
TEST(Messages, EveryTroubleIsOneGnuStyleLine)
{
    // Only a.bin is created. The other three paths are built but never written, so opening them
    // fails with the system's own reason for a missing file.
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string missing = dir.path() + "/missing.bin";
    // An apostrophe cannot stand inside single quotes, so the expected message closes them, writes
    // \' and opens them again: it's becomes it'\''s.
    const std::string quote = dir.path() + "/it's.bin";
    const std::string shiftJis = dir.path() + "/" + testing_support::kShiftJisName; // not UTF-8
    struct Case {
        Args args;
        std::string line; ///< all of standard error
    };
    // File cases use an operand that is absent, a directory or a device. Option cases keep the
    // operand a.bin where one is given, so that the option itself is what gets refused; in the
    // case that ends with --offset there is no word left to serve as its value.
    const Case cases[] = {
        // Files: "cannot open 'PATH': REASON", no pointer to --help.
        {{"--diff", a, missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--print", missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--find", "ab", missing}, "duoscope: cannot open '" + missing + "': No such file or directory\n"},
        {{"--diff", "--align", dir.path(), a}, "duoscope: cannot open '" + dir.path() + "': Is a directory\n"},
        {{"--diff", "--count", a, "/dev/null"}, "duoscope: cannot open '/dev/null': Not a regular file\n"},
        {{"--diff", a, quote}, "duoscope: cannot open '" + dir.path() + "/it'\\''s.bin': No such file or directory\n"},
        {{"--diff", a, shiftJis}, "duoscope: cannot open '" + shiftJis + "': No such file or directory\n"},
        // Options: "OPTION: what is wrong (see duoscope --help)", the pointer once.
        {{"--bogus", a}, std::string("duoscope: --bogus: unknown option") + kSeeHelp},
        {{"--count", a, a}, std::string("duoscope: --count: give --print, --diff, --find, --values, --patch or --apply with it") + kSeeHelp},
        {{"--diff", a}, std::string("duoscope: --diff: takes two files, 1 given") + kSeeHelp},
        {{"--print", "--pages", "0", a}, std::string("duoscope: --pages: '0' is neither a count of 1 or more nor 'all'") + kSeeHelp},
        {{"--diff", "--count", "--first", a, a}, std::string("duoscope: --first: give either --count or --first, not both") + kSeeHelp},
        {{"--print", "--json", a}, std::string("duoscope: --json: goes with --diff, --find, --values, --patch or --apply, not with --print") + kSeeHelp},
        {{"--print", "--offset"}, std::string("duoscope: --offset: needs a value") + kSeeHelp},
        {{"--diff=x", a, a}, std::string("duoscope: --diff: takes no value") + kSeeHelp},
        {{"--find", "zz", "--hex", a}, std::string("duoscope: --find: 'z' is not a hex digit (hex bytes look like DE AD BE EF)") + kSeeHelp},
        {{"--find", "", a}, std::string("duoscope: --find: the pattern is empty") + kSeeHelp},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        // Status 2 means trouble, apart from 0 and 1, which a comparison uses for identical and
        // differing files. Standard output must stay empty, so a caller reading it never takes a
        // message for a result.
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.out, "") << c.line;
        EXPECT_EQ(r.err, c.line);
        // The checks here do not stop the test, so this one still runs after a mismatch above and
        // tells whether a shorter pointer to the help was left in the message.
        EXPECT_EQ(r.err.find("(see --help)"), std::string::npos) << "the pointer only once: " << r.err;
    }
}

TEST(Messages, UnreadableFileIsCannotOpenWithTheSystemsReason)
{
    // The effective user is what the permission check goes by, and root would open the file in
    // spite of its mode, leaving no error to look at.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    // The file is written while it still has its permissions and loses them afterwards. The
    // readable a.bin comes first on the command line, so the message also shows that the second
    // operand is the one named.
    const std::string secret = dir.write("secret.bin", "abc");
    ::chmod(secret.c_str(), 0);
    const cli_test::Result r = cli_test::run({"--diff", a, secret});
    EXPECT_EQ(r.err, "duoscope: cannot open '" + secret + "': Permission denied\n");
}

// The errors are built directly, with no file behind them, to check just how errorText words a
// path and a code.
TEST(Messages, ReadErrorsOfTheScansNameTheFile)
{
    using platform::IoError;
    // Reaching the end too early sets no errno, so it has a code of the platform layer's own, with
    // its own text. EIO below takes its wording from the system.
    EXPECT_EQ(cli::errorText(IoError::cannotRead("b b.bin", platform::kErrorUnexpectedEnd)),
              "cannot read 'b b.bin': unexpected end of file");
    EXPECT_EQ(cli::errorText(IoError::cannotRead("a.bin", EIO)), "cannot read 'a.bin': Input/output error");
    // Anything else is passed on as it is.
    EXPECT_EQ(cli::errorText(std::overflow_error("offset overflow")), "offset overflow");
    EXPECT_EQ(cli::errorText(std::runtime_error("something else")), "something else");
}

// Each failure made where a scan or an open meets it; the terminal names the
// file by its bytes as given, whatever their encoding (here Shift_JIS, not
// UTF-8), or by its place in the pair when the scan was never told its paths.
TEST(Messages, FailuresAreWrittenFromTheirParts)
{
    using testing_support::kShiftJisName;
    // Supplies real failures together with the path each one concerns. Where a helper takes a
    // second argument, true gives the scan its paths and false leaves it without them.
    testing_support::ScanFailures made;
    // Puts plain quotes round the path with no escaping, which is enough for the Shift_JIS name;
    // the case with an apostrophe spells out its expected line by hand.
    const auto quoted = [](const testing_support::MadeFailure& m) { return "'" + m.path + "'"; };
    const testing_support::MadeFailure refused = made.refusedRead(kShiftJisName);
    const testing_support::MadeFailure shrank = made.shrankUnderComparison(kShiftJisName, true);
    const testing_support::MadeFailure searched = made.shrankUnderSearch("it's.bin");
    const testing_support::MadeFailure aligned = made.changedWhileAligned(kShiftJisName, true);
    const testing_support::MadeFailure missing = made.missing(kShiftJisName);
    // Cuts the 8 characters of it's.bin off the path, keeping the directory and its slash, so that
    // the escaped name can be joined on in the expected line.
    const std::string searchedDir = searched.path.substr(0, searched.path.size() - std::string("it's.bin").size());
    struct Case {
        const char* what;
        // A reference keeps the error as it was made. The last two cases create theirs inside the
        // table, and a temporary bound to a member in such a braced list lives as long as the
        // table, so the loop can still read it.
        const platform::IoError& error;
        std::string line;
    };
    const Case cases[] = {
        {"a read the system refuses", refused.error, "cannot read " + quoted(refused) + ": Is a directory"},
        {"a file that shrank under a comparison", shrank.error,
         "cannot read " + quoted(shrank) + ": unexpected end of file"},
        {"a file that shrank under a search", searched.error,
         "cannot read '" + searchedDir + "it'\\''s.bin': unexpected end of file"},
        {"a file written over while aligned", aligned.error,
         "cannot read " + quoted(aligned) + ": the file changed while it was being aligned"},
        {"a file that is not there", missing.error, "cannot open " + quoted(missing) + ": No such file or directory"},
        {"a comparison never told its paths", made.shrankUnderComparison("a.bin", false).error,
         "cannot read File-1: unexpected end of file"},
        {"an aligned job never told its paths", made.changedWhileAligned("b.bin", false).error,
         "cannot read File-2: the file changed while it was being aligned"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::errorText(c.error), c.line) << c.what;
    // The expected lines are built from these same paths, so a name converted on the way in would
    // match itself unnoticed. Comparing the path's last bytes with the constant rules that out;
    // the search case is left out because it has another name.
    for (const auto* m : {&refused, &shrank, &aligned, &missing})
        EXPECT_EQ(m->path.substr(m->path.size() - kShiftJisName.size()), kShiftJisName) << "the raw bytes";
}

// Inside single quotes a shell leaves everything alone except the closing quote, so the apostrophe
// is the one character that needs treatment.
TEST(Messages, NamesAreQuotedSoAShellTakesThemBack)
{
    EXPECT_EQ(cli::quotedName("a b.bin"), "'a b.bin'");
    EXPECT_EQ(cli::quotedName("it's"), "'it'\\''s'");
    // An empty name still needs its pair of quotes, or the shell would see no argument at all.
    EXPECT_EQ(cli::quotedName(""), "''");
    // The round trip through a shell gives the name back.
    const std::string name = "it's \"odd\" $HOME";
    // With %s printf adds no newline and interprets nothing in the name, so the output must equal
    // it byte for byte; an unquoted $HOME would have been expanded.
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
    // In the first case 512 MiB in 2 s is 256 MiB/s, and the remaining 1536 MiB take 6 s. In the
    // fourth, 3998.5 MiB at 1.5 MiB/s take about 2665.7 s, shown as 44:26. With nothing done there
    // is no rate to divide by, so rate and time are left out. In the last, 200 is cut to 100
    // before the rate is worked out.
    const Case cases[] = {
        {512 * kMiB, 2048 * kMiB, 2.0, "duoscope: 512 MiB of 2.00 GiB (25%), 256 MiB/s, 0:06 left"},
        {0, 100, 1.5, "duoscope: 0 B of 100 B (0%)"},
        {100, 100, 1.0, "duoscope: 100 B of 100 B (100%), 100 B/s, 0:00 left"},
        {3 * kMiB / 2, 4000 * kMiB, 1.0, "duoscope: 1.50 MiB of 3.91 GiB (0%), 1.50 MiB/s, 44:26 left"},
        {kMiB, 3 * 3600 * kMiB + kMiB, 1.0, "duoscope: 1.00 MiB of 10.5 GiB (0%), 1.00 MiB/s, 3:00:00 left"},
        {200, 100, 1.0, "duoscope: 100 B of 100 B (100%), 100 B/s, 0:00 left"}, // never past the end
    };
    // A width of 200 is more than any of these lines needs, so nothing is cut here.
    for (const Case& c : cases)
        EXPECT_EQ(cli::ProgressLine::text(c.done, c.total, c.seconds, 200), c.text);
    // The expected text is exactly 20 characters, cut in the middle of the sentence.
    EXPECT_EQ(cli::ProgressLine::text(512 * kMiB, 2048 * kMiB, 2.0, 20), "duoscope: 512 MiB of") << "cut to the width";
}

// Decimals shrink as the number grows: two below 10, one below 100, none from there on.
TEST(ProgressText, SizesInThreeDigits)
{
    EXPECT_EQ(cli::ProgressLine::sizeText(0), "0 B");
    EXPECT_EQ(cli::ProgressLine::sizeText(999), "999 B");
    // The unit changes at 1000, not at 1024, because 1000 B would need four digits; 1000 / 1024 is
    // 0.98.
    EXPECT_EQ(cli::ProgressLine::sizeText(1000), "0.98 KiB");
    EXPECT_EQ(cli::ProgressLine::sizeText(1024), "1.00 KiB");
    EXPECT_EQ(cli::ProgressLine::sizeText(10 * 1024), "10.0 KiB");
    // This is 1023 GiB, which would again take four digits, so it moves up a unit: 1023 / 1024
    // rounds to 1.00.
    EXPECT_EQ(cli::ProgressLine::sizeText(1023.0 * 1024 * 1024 * 1024), "1.00 TiB") << "never four digits";
    EXPECT_EQ(cli::ProgressLine::sizeText(100.0 * (std::int64_t{1} << 40)), "100 TiB");
}

TEST(ProgressLine, OffOrNotATerminalWritesNothing)
{
    std::FILE* f = std::tmpfile();
    {
        // The delay is zero, so the false flag alone keeps the line from being drawn.
        cli::ProgressLine off(::fileno(f), false, std::chrono::milliseconds(0));
        off.update(1, 2);
        EXPECT_FALSE(off.shown());
        // A file is no terminal: whatever the caller asked, nothing is shown.
        cli::ProgressLine notTty(::fileno(f), cli::wantProgress(true, ::fileno(f)), std::chrono::milliseconds(0));
        notTty.update(1, 2);
        EXPECT_FALSE(notTty.shown());
    }
    // Read after both objects are gone, so an erase sequence written by a destructor would show up
    // here too.
    EXPECT_EQ(cli_test::slurp(::fileno(f)), "");
    std::fclose(f);
}

TEST(ProgressLine, DrawnAfterTheDelayAndErasedAtTheEnd)
{
    std::FILE* f = std::tmpfile();
    {
        // Passing true directly skips wantProgress, which would refuse a file; that lets a
        // temporary file capture what a terminal would get.
        cli::ProgressLine line(::fileno(f), true, std::chrono::milliseconds(0));
        line.update(50, 100);
        EXPECT_TRUE(line.shown());
        line.update(60, 100); // within the redraw interval: not drawn again
    }
    const std::string written = cli_test::slurp(::fileno(f));
    // Checks the beginning only: the rate and the time left that may follow depend on how long the
    // test took.
    EXPECT_EQ(written.rfind("\rduoscope: 50 B of 100 B (50%)", 0), 0u) << written;
    EXPECT_EQ(written.find("60 B"), std::string::npos) << written;
    // These four bytes are a carriage return and ESC [ K, which clears from the cursor to the end
    // of the line.
    EXPECT_EQ(written.substr(written.size() - 4), "\r\x1b[K") << "erased when it ends";
    std::fclose(f);

    std::FILE* g = std::tmpfile();
    {
        // With an hour's delay the first update comes too early to draw, and a line that was never
        // drawn must not be erased either, so the file stays empty.
        cli::ProgressLine later(::fileno(g), true, std::chrono::hours(1));
        later.update(50, 100);
        EXPECT_FALSE(later.shown()) << "a quick command never shows it";
    }
    EXPECT_EQ(cli_test::slurp(::fileno(g)), "");
    std::fclose(g);
}

} // namespace
