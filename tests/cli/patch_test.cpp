// --patch and --apply: patches of a table of pairs rebuilt by xdelta3 and by
// our own --apply (and xdelta3's own patches by --apply), the bytes of small
// patches as the formats' descriptions lay them out, the summaries, and
// everything that must be refused with status 2 and no file left behind.
#include "CliRun.h"
#include "TempDir.h"
#include "cli/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using cli_test::quoted;
using testing_support::bytes;
using testing_support::contentOf;
using testing_support::TempDir;

namespace {

// Each name serves both as the argument of --patch and as the extension of the patch file.
const char* const kFormats[] = {"vcdiff", "bps", "ips"};

/// The names in a directory, without . and ..
std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> names;
    // A directory that cannot be opened gives an empty set, not an error.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

bool exists(const std::string& path)
{
    // lstat does not follow links, so a symbolic link counts as existing even if its target is
    // missing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool haveXdelta3() { return cli_test::shell("command -v xdelta3 >/dev/null && echo yes").out == "yes\n"; }

/// xdelta3's status; its messages go to the test's own standard error.
int xdelta3(const std::string& args) { return cli_test::shell("xdelta3 " + args + " >/dev/null; echo $?").out == "0\n" ? 0 : 1; }

std::string random(std::size_t n, unsigned seed) { return cli_test::randomBytes(n, seed); }

// These three take the string by value and return the edited copy, so a base can be reused for
// many pairs. change overwrites as many bytes as it is given and keeps the length, provided they
// fit before the end: ten bytes at 19990 end exactly at 20000.
std::string insert(std::string s, std::size_t at, const std::string& what) { return s.insert(at, what); }
std::string erase(std::string s, std::size_t at, std::size_t n) { return s.erase(at, n); }
std::string change(std::string s, std::size_t at, const std::string& what) { return s.replace(at, what.size(), what); }

struct Pair {
    const char* name;
    std::string a, b;
};

/// The pairs every format must carry.
std::vector<Pair> pairs()
{
    // The bases are far below 16 MiB, the limit for IPS, so one table can serve all three formats.
    const std::string r = random(20000, 1);
    const std::string zeros(30000, '\0');
    const std::string ffs(30000, '\xFF');
    std::string pattern;
    while (pattern.size() < 30000)
        pattern += "ABCDEFGHIJKLMNOP\r\n";
    // Nested edits run from the inside out. In the mixed pair they go from offset 15000 down to
    // 1000, so each offset still means the same place in r when its edit is made.
    return {
        {"both empty", "", ""},
        {"file 1 empty", "", r},
        {"file 2 empty", r, ""},
        {"identical", r, r},
        {"changes only", r, change(change(change(r, 0, "x"), 9000, "changed"), 19990, "0123456789")},
        {"insertion at the start", r, insert(r, 0, random(100, 2))},
        {"insertion in the middle", r, insert(r, 10000, random(3000, 3))},
        {"insertion at the end", r, r + random(77, 4)},
        {"deletion at the start", r, erase(r, 0, 500)},
        {"deletion in the middle", r, erase(r, 7000, 4096)},
        {"deletion at the end", r, r.substr(0, r.size() - 10)},
        {"changes, insertions and deletions", r,
         insert(erase(change(insert(r, 15000, "new bytes"), 12000, "CHANGE"), 5000, 300), 1000, random(40, 5))},
        {"zero padding grows", zeros, insert(zeros, 12345, std::string(1000, '\0'))},
        {"zero padding gets data", zeros, change(zeros, 20000, random(64, 6))},
        {"FF padding shrinks", ffs, erase(ffs, 100, 2000)},
        {"FF padding into data", r + ffs, ffs + r},
        {"repeating pattern, lines inserted", pattern, insert(pattern, 180, "ABCDEFGHIJKLMNOP\r\nABCDEFGHIJKLMNOP\r\n")},
        {"repeating pattern, a line changed", pattern, change(pattern, 360, "abcdefghijklmnop")},
        {"a long run of new equal bytes", r, insert(r, 4000, std::string(200000, 'Z'))},
        {"unrelated files", r, random(15000, 7)},
    };
}

// Shared by the tests that write patches. GoogleTest builds a new fixture, and with it a new
// TempDir, for each test, so fixed names such as "a" or "p.bps" cannot clash between tests.
class PatchFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running: a missing xdelta3 fails the test and
    // does not skip it.
    void SetUp() override { ASSERT_TRUE(haveXdelta3()) << "xdelta3 is missing: scripts/setup installs it"; }

    // Only builds the name; nothing is created.
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    /// --patch FORMAT a b -o name; the status.
    int makePatch(const char* format, const std::string& a, const std::string& b, const std::string& name,
                  std::string* err = nullptr)
    {
        // The status follows --diff: 0 for equal files, 1 for different ones, 2 for a failure.
        // Callers therefore expect 1 from a patch that was made successfully from two different
        // files.
        const cli_test::Result r = cli_test::run({"--patch", format, a, b, "-o", path(name)});
        if (err)
            *err = r.err;
        return r.status;
    }

    // Returns the whole result, so that a failed assertion can show the message from standard
    // error.
    cli_test::Result apply(const std::string& patch, const std::string& a, const std::string& out)
    {
        return cli_test::run({"--apply", patch, a, "-o", out});
    }

    TempDir dir;
};

using PatchRoundTrip = PatchFixture;

// For each pair, our three formats go through our own --apply, then VCDIFF crosses over in both
// directions. Outputs are unlinked after each use, so that an --apply that wrote nothing cannot
// pass on the file left by the run before.
TEST_F(PatchRoundTrip, EveryFormatRebuildsFile2AndXdelta3AgreesBothWays)
{
    for (const Pair& p : pairs()) {
        SCOPED_TRACE(p.name);
        const std::string a = dir.write("a", p.a), b = dir.write("b", p.b);
        // "both empty" and "identical" must return 0 and still leave a patch that --apply accepts.
        const int differs = p.a == p.b ? 0 : 1;
        for (const char* format : kFormats) {
            SCOPED_TRACE(format);
            const std::string patch = std::string("p.") + format;
            ASSERT_EQ(makePatch(format, a, b, patch), differs);
            const cli_test::Result r = apply(path(patch), a, path("out"));
            ASSERT_EQ(r.status, 0) << r.err;
            // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing tens of
            // thousands of binary bytes.
            EXPECT_TRUE(contentOf(path("out")) == p.b);
            ::unlink(path("out").c_str());
        }
        // xdelta3 reads ours, and we read xdelta3's.
        ASSERT_EQ(xdelta3("-d -f -s " + quoted(a) + " " + quoted(path("p.vcdiff")) + " " + quoted(path("xout"))), 0);
        EXPECT_TRUE(contentOf(path("xout")) == p.b);
        // -S none turns off xdelta3's secondary compression, which --apply refuses; PatchRefusals
        // checks that refusal.
        ASSERT_EQ(xdelta3("-e -S none -f -s " + quoted(a) + " " + quoted(b) + " " + quoted(path("x.vcdiff"))), 0);
        const cli_test::Result r = apply(path("x.vcdiff"), a, path("out"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contentOf(path("out")) == p.b);
        ::unlink(path("out").c_str());
        ::unlink(path("xout").c_str());
    }
}

/// 64 MiB of random bytes with 100 edits (changes, insertions, deletions)
/// spread over it: more than xdelta3's default source window, and more
/// windows than one of ours.
TEST_F(PatchRoundTrip, SixtyFourMiBWithAHundredEdits)
{
    constexpr std::size_t kSize = std::size_t{64} << 20;
    std::string a = random(kSize, 11);
    std::string b = a;
    std::mt19937 rng(12);
    // From the end backwards, so earlier offsets stay where they were drawn.
    std::vector<std::size_t> places;
    // Staying 10000 bytes below the end leaves room behind each place for the longest edit, 2000
    // bytes.
    for (int i = 0; i < 100; ++i)
        places.push_back(rng() % (kSize - 10000));
    // Sorting through reverse iterators gives descending order, which the edits below depend on.
    std::sort(places.rbegin(), places.rend());
    // The three kinds take turns: 34 changes of 16 bytes, 33 insertions and 33 deletions of 1 to
    // 2000 bytes each.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t at = places[i];
        if (i % 3 == 0)
            b.replace(at, 16, random(16, static_cast<unsigned>(i)));
        else if (i % 3 == 1)
            b.insert(at, random(1 + rng() % 2000, static_cast<unsigned>(i)));
        else
            b.erase(at, 1 + rng() % 2000);
    }
    const std::string fa = dir.write("a", a), fb = dir.write("b", b);
    a.clear();
    ASSERT_EQ(makePatch("vcdiff", fa, fb, "p.vcdiff"), 1);
    ASSERT_EQ(makePatch("bps", fa, fb, "p.bps"), 1);
    // The new data is at most 33 * 2000 + 34 * 16 = 66544 bytes, so 200000 leaves ample room for
    // instructions but none for a window stored whole because its matches were missed.
    EXPECT_LT(contentOf(path("p.vcdiff")).size(), std::size_t{200000}); // the edits, not the file
    ASSERT_EQ(xdelta3("-d -f -s " + quoted(fa) + " " + quoted(path("p.vcdiff")) + " " + quoted(path("xout"))), 0);
    EXPECT_TRUE(contentOf(path("xout")) == b);
    ::unlink(path("xout").c_str());
    // IPS is left out because it is refused for files over 16 MiB.
    for (const char* patch : {"p.vcdiff", "p.bps"}) {
        SCOPED_TRACE(patch);
        const cli_test::Result r = apply(path(patch), fa, path("out"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contentOf(path("out")) == b);
        ::unlink(path("out").c_str());
    }
    ASSERT_EQ(xdelta3("-e -S none -f -s " + quoted(fa) + " " + quoted(fb) + " " + quoted(path("x.vcdiff"))), 0);
    const cli_test::Result r = apply(path("x.vcdiff"), fa, path("out"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contentOf(path("out")) == b);
}

// --- The bytes of small patches, as the formats describe them -------------

using PatchBytes = PatchFixture;

// Compares each patch byte for byte and then applies it. A record is a 3-byte offset, a 2-byte
// length and the data, numbers big endian; length 0 marks a run, followed by a 2-byte count and
// the byte to repeat.
TEST_F(PatchBytes, IpsRecordsTruncationAndTheEofOffset)
{
    struct Case {
        const char* name;
        std::string a, b, patch;
    };
    // Ends ten bytes after offset 0x454F46, so the change there lies inside the file and the patch
    // needs no growth or cut.
    const std::string eofRegion(0x454F50, '\0');
    // A record costs 5 bytes before its data. Across 5 equal bytes, joining and splitting both
    // take 12 bytes, and the expected patch splits; across 4, one record takes 11 bytes against 12
    // for two, so it joins. The run of 20 takes 8 bytes where plain data would take 25.
    const Case cases[] = {
        {"one byte changed", "ABCD", "AXCD", "PATCH" + bytes({0, 0, 1, 0, 1}) + "X" + "EOF"},
        {"cut short: the length after EOF", "ABCD", "AB", "PATCH" "EOF" + bytes({0, 0, 2})},
        {"grown: a record past the old end", "AB", "ABCD", "PATCH" + bytes({0, 0, 2, 0, 2}) + "CD" + "EOF"},
        {"5 equal bytes between: two records", "0123456789AB", "X12345X789AB",
         "PATCH" + bytes({0, 0, 0, 0, 1}) + "X" + bytes({0, 0, 6, 0, 1}) + "X" + "EOF"},
        {"4 equal bytes between: one record", "0123456789AB", "X1234X6789AB",
         "PATCH" + bytes({0, 0, 0, 0, 6}) + "X1234X" + "EOF"},
        {"a run of 20: an RLE record", std::string(30, 'a'), "a" + std::string(20, 'b') + std::string(9, 'a'),
         "PATCH" + bytes({0, 0, 1, 0, 0, 0, 20, 'b'}) + "EOF"},
        // $454F46 reads "EOF": the record starts a byte earlier, with that byte.
        {"a change at 454F46", eofRegion, change(eofRegion, 0x454F46, "Q"),
         "PATCH" + bytes({0x45, 0x4F, 0x45, 0, 2, 0}) + "Q" + "EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = dir.write("a", c.a), b = dir.write("b", c.b);
        ASSERT_EQ(makePatch("ips", a, b, "p.ips"), 1);
        // Prints only the size on a mismatch, since the patch is binary.
        EXPECT_TRUE(contentOf(path("p.ips")) == c.patch) << contentOf(path("p.ips")).size();
        const cli_test::Result r = apply(path("p.ips"), a, path("out"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contentOf(path("out")) == c.b);
        ::unlink(path("out").c_str());
    }
}

TEST_F(PatchBytes, BpsActionsAndTheCheckValueCrc)
{
    // "123456789" is the CRC-32 check string: its CRC is CBF43926.
    const std::string a = dir.write("a", "123456789"), b = dir.write("b", "123X56789");
    ASSERT_EQ(makePatch("bps", a, b, "p.bps"), 1);
    const std::string p = contentOf(path("p.bps"));
    // Sizes 9, 9, metadata 0; SourceRead 3, TargetRead 1 "X", SourceRead 5.
    const std::string body = "BPS1" + bytes({0x89, 0x89, 0x80, 0x88, 0x81}) + "X" + bytes({0x90});
    // Numbers hold 7 bits per byte, with the high bit set on the last one, so 9 is 0x89. An action
    // is (length - 1) * 4 plus its kind: SourceRead 3 gives 8, stored as 0x88; TargetRead 1 gives
    // 1, stored as 0x81; SourceRead 5 gives 16, stored as 0x90. The 12 bytes after the body are
    // the CRCs of source, target and patch.
    ASSERT_EQ(p.size(), body.size() + 12);
    EXPECT_TRUE(p.substr(0, body.size()) == body);
    EXPECT_TRUE(p.substr(body.size(), 4) == bytes({0x26, 0x39, 0xF4, 0xCB})); // source CRC, little endian
    // A SourceCopy after a deletion, with its offset relative to the last copy's end.
    const std::string c = dir.write("c", "12345678"), d = dir.write("d", "12345678" "5678");
    ASSERT_EQ(makePatch("bps", c, d, "q.bps"), 1);
    // For this pair only the rebuilt bytes are checked, not which actions the patch holds.
    const cli_test::Result r = apply(path("q.bps"), c, path("out"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(contentOf(path("out")), "123456785678");
}

// Pins down one whole patch. The delta length of 12 counts what follows it: five single-byte
// fields (target size, compression flags and three section lengths), then 4 bytes of data, 2 of
// instructions and 1 of addresses. The equal "123" goes into the ADD together with the X, with no
// COPY of its own. The window carries no checksum.
TEST_F(PatchBytes, VcdiffWindowWithItsSourceSegment)
{
    const std::string a = dir.write("a", "123456789"), b = dir.write("b", "123X56789");
    ASSERT_EQ(makePatch("vcdiff", a, b, "p.vcdiff"), 1);
    // Header; one window copying from the source segment of 5 bytes at 4:
    // 12 bytes of delta (target 9, no compression, data 4, instructions 2,
    // addresses 1), ADD 4 "123X" (code 5), COPY 5 mode 0 (code 21) from 0.
    const std::string expected = bytes({0xD6, 0xC3, 0xC4, 0, 0, 1, 5, 4, 12, 9, 0, 4, 2, 1}) + "123X" + bytes({5, 21, 0});
    EXPECT_TRUE(contentOf(path("p.vcdiff")) == expected);
}

// --- Summaries ------------------------------------------------------------

TEST_F(PatchFixture, JsonSummariesTellFormatSizesHunksAndChecksums)
{
    // The fourth byte differs and two bytes are appended, which gives one changed and one inserted
    // hunk and the lengths 9 and 11. File 1 is the CRC-32 check string again, so its CRC is known.
    const std::string a = dir.write("a", "123456789"), b = dir.write("b", "123X56789" "00");
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const std::string patch = path(std::string("p.") + format);
        const cli_test::Result r = cli_test::run({"--patch", format, a, b, "-o", patch, "--json"});
        ASSERT_EQ(r.status, 1) << r.err;
        // Taken from the file on disk, so the reported patch_length is held against what was
        // really written.
        const std::string size = std::to_string(contentOf(patch).size());
        // Looks for fragments, so other fields may be added between them without breaking the
        // test.
        for (const std::string& part : {"{\"type\":\"summary\",\"format\":\"" + std::string(format) + "\"",
                                        std::string("\"changed\":1,\"changed_bytes\":1"),
                                        std::string("\"inserted\":1,\"inserted_bytes\":2"),
                                        "\"patch_length\":" + size, std::string("\"crc32_1\":\"CBF43926\""),
                                        std::string("\"length1\":9"), std::string("\"length2\":11")})
            EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
        const cli_test::Result applied = cli_test::run({"--apply", patch, a, "-o", path("out"), "--json"});
        ASSERT_EQ(applied.status, 0) << applied.err;
        EXPECT_NE(applied.out.find("\"format\":\"" + std::string(format) + "\""), std::string::npos) << applied.out;
        EXPECT_NE(applied.out.find("\"patch_length\":" + size), std::string::npos) << applied.out;
        EXPECT_NE(applied.out.find("\"length2\":11}"), std::string::npos) << applied.out;
        // Only BPS reports a check here: our VCDIFF windows and IPS carry no checksum to compare
        // the result with.
        EXPECT_NE(applied.out.find(std::string("\"checked\":\"") + (format == std::string("bps") ? "crc32" : "none")),
                  std::string::npos)
            << applied.out;
        ::unlink(path("out").c_str());
    }
}

TEST_F(PatchFixture, WithoutOutputThePatchGoesToStandardOutputButNeverToATerminal)
{
    const std::string a = dir.write("a", "123456789"), b = dir.write("b", "123X56789");
    // The status is 1 here too, as the files differ; the patch must be the only thing on standard
    // output.
    const cli_test::Result r = cli_test::run({"--patch", "ips", a, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out == "PATCH" + bytes({0, 0, 3, 0, 1}) + "X" + "EOF");
    // A pseudo-terminal stands in for the user's screen. grantpt and unlockpt must come before its
    // other side can be opened, and O_NOCTTY keeps it from becoming the test's controlling
    // terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    std::FILE* err = std::tmpfile();
    // Calls cli::run itself, because the terminal has to be passed as the output descriptor.
    const int status = cli::run({"--patch", "ips", a, b}, terminal, ::fileno(err));
    EXPECT_EQ(status, 2);
    EXPECT_NE(cli_test::slurp(::fileno(err)).find("standard output is a terminal"), std::string::npos);
    std::fclose(err);
    ::close(terminal);
    ::close(master);
}

// --- Refusals -------------------------------------------------------------

using PatchRefusals = PatchFixture;

/// Every refusal: status 2, a message with the given part, no output file
/// and nothing else new in the folder.
void expectRefused(const TempDir& dir, const std::vector<std::string>& args, const std::string& out,
                   const std::string& says)
{
    // Taken after the caller has written its inputs, so any name that is new afterwards, a
    // temporary file included, was left by the refused command.
    const std::set<std::string> before = namesIn(dir.path());
    const cli_test::Result r = cli_test::run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    // The first newline must also be the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    // Callers pass an empty out where the target exists beforehand or is no plain new file; the
    // comparison of names still covers those.
    if (!out.empty()) {
        EXPECT_FALSE(exists(out)) << out;
    }
    EXPECT_EQ(namesIn(dir.path()), before);
}

TEST_F(PatchRefusals, DamagedTruncatedOrForeignPatches)
{
    const std::string r = random(50000, 21);
    const std::string a = dir.write("a", r), b = dir.write("b", insert(change(r, 100, "xyz"), 30000, "inserted"));
    // Same length as the right source, so the size cannot give it away and only a checksum can.
    const std::string other = dir.write("other", change(r, 40000, "?"));
    const std::string shorter = dir.write("shorter", r.substr(0, 20000));
    for (const char* format : kFormats)
        ASSERT_EQ(makePatch(format, a, b, std::string("p.") + format), 1);
    // The same pair is encoded twice, without and with xdelta3's secondary compression: the first
    // is damaged in the cases below, the second must be refused as it is.
    ASSERT_EQ(xdelta3("-e -S none -f -s " + quoted(a) + " " + quoted(b) + " " + quoted(path("x.vcdiff"))), 0);
    ASSERT_EQ(xdelta3("-e -f -s " + quoted(a) + " " + quoted(b) + " " + quoted(path("lzma.vcdiff"))), 0);
    const std::string bps = contentOf(path("p.bps")), ips = contentOf(path("p.ips"));
    const std::string vcd = contentOf(path("p.vcdiff")), xvcd = contentOf(path("x.vcdiff"));
    std::string flipped = bps;
    // Byte 10 is the metadata length: the magic takes 4 bytes, and the sizes 50000 and 50008 take
    // 3 each. The expected message shows that the patch's own CRC must be what reports the damage,
    // not a misread length.
    flipped[10] = static_cast<char>(flipped[10] ^ 0x40);
    std::string xflipped = xvcd;
    // The third byte from the end belongs to the window, not to the file header, so the message
    // has to name window 0.
    xflipped[xflipped.size() - 3] = static_cast<char>(xflipped[xflipped.size() - 3] ^ 0x01);
    struct Case {
        const char* name;
        std::string patch;     ///< the patch's bytes
        std::string source;    ///< FILE1's path
        const char* says;
    };
    // Each case aims at one check. Twelve bytes of the IPS patch hold the magic, an offset, a
    // length and only two bytes of data. Offset 0x8000 is 32768, beyond the 20000 bytes of
    // shorter, and a cut to 0x7F0000 asks for more bytes than that file has. Three bytes of VCDIFF
    // are its magic without the rest of the header.
    const Case cases[] = {
        {"BPS to the wrong source", bps, other, "not the file the patch was made for"},
        {"BPS to a shorter source", bps, shorter, "for a source of 50000 bytes"},
        {"BPS with a byte changed", flipped, a, "own CRC-32 does not match"},
        {"BPS cut short", bps.substr(0, bps.size() - 5), a, "CRC-32 does not match"},
        {"BPS of its magic alone", "BPS1", a, "too short"},
        {"VCDIFF to a shorter source", vcd, shorter, "which has only 20000"},
        {"VCDIFF cut in its window", vcd.substr(0, vcd.size() - 4), a, "ends too early"},
        {"VCDIFF of its header alone", vcd.substr(0, 3), a, "ends too early"},
        {"xdelta3's VCDIFF to the wrong source", xvcd, other, "checksum"},
        {"xdelta3's VCDIFF with a byte changed", xflipped, a, "window 0"},
        {"xdelta3's VCDIFF cut short", xvcd.substr(0, xvcd.size() / 2), a, "ends too early"},
        {"xdelta3's VCDIFF with secondary compression", contentOf(path("lzma.vcdiff")), a, "secondary compression"},
        {"a VCDIFF code table of its own", bytes({0xD6, 0xC3, 0xC4, 0, 0x02}), a, "application-defined code table"},
        {"VCDIFF version 1", bytes({0xD6, 0xC3, 0xC4, 1, 0}), a, "version 1"},
        {"IPS cut short", ips.substr(0, ips.size() - 3), a, "EOF"},
        {"IPS cut inside a record", ips.substr(0, 12), a, "ends too early"},
        {"IPS with bytes after EOF", ips + "xy", a, "after \"EOF\""},
        {"IPS record past the end", "PATCH" + bytes({0, 0x80, 0, 0, 1}) + "X" + "EOF", shorter, "past the end"},
        {"IPS cut to more than it holds", "PATCH" "EOF" + bytes({0x7F, 0, 0}), shorter, "cuts the file"},
        {"not a patch", "hello, world", a, "not a VCDIFF, BPS or IPS patch (it starts with 68 65 6C 6C 6F)"},
        {"an empty patch", "", a, "the patch is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before expectRefused lists the folder, so "bad" does not count as a file left
        // behind.
        const std::string patch = dir.write("bad", c.patch);
        expectRefused(dir, {"--apply", patch, c.source, "-o", path("out")}, path("out"), c.says);
    }
}

TEST_F(PatchRefusals, FilesThatCannotBeReadOrWritten)
{
    const std::string a = dir.write("a", "123456789"), b = dir.write("b", "123X56789");
    ASSERT_EQ(makePatch("bps", a, b, "p.bps"), 1);
    const std::string fifo = path("fifo");
    // Nothing ever opens the other end, so a plain blocking open of the FIFO would hang the test
    // instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::mkdir(path("folder").c_str(), 0755);
    // The link points to a, which is why the case of FILE2 through a link passes b and a in
    // swapped order.
    ASSERT_EQ(::symlink(a.c_str(), path("link").c_str()), 0);
    // One byte over 16 MiB. The companion file "exact" has exactly 16 MiB, 0x1000000, which is one
    // more than the 3-byte length after "EOF" can express, so cutting to that size must be
    // refused.
    const std::string big = dir.sparse("big", (std::int64_t{16} << 20) + 1, 0, "x");
    const std::string p = path("p.bps");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Empty where the target already exists or cannot be created, as "folder" and "none/out";
        // expectRefused then relies on the list of names.
        std::string out;
        const char* says;
    };
    const Case cases[] = {
        {"missing FILE2", {"--patch", "bps", a, path("missing"), "-o", path("new")}, path("new"), "cannot open"},
        {"FILE1 a directory", {"--patch", "vcdiff", path("folder"), b, "-o", path("new")}, path("new"), "cannot open"},
        {"FILE2 a FIFO", {"--patch", "ips", a, fifo, "-o", path("new")}, path("new"), "cannot open"},
        {"the patch over FILE1", {"--patch", "bps", a, b, "-o", a}, "", "it is FILE1"},
        {"the patch over FILE2 through a link", {"--patch", "bps", b, a, "-o", path("link")}, "", "it is FILE2"},
        {"IPS of a file over 16 MiB", {"--patch", "ips", a, big, "-o", path("new")}, path("new"), "up to 16 MiB"},
        {"IPS cut to 16 MiB", {"--patch", "ips", big, dir.sparse("exact", std::int64_t{16} << 20, 0, "x"), "-o",
                               path("new")}, path("new"), "less than 16 MiB"},
        {"a missing patch", {"--apply", path("missing"), a, "-o", path("out")}, path("out"), "cannot open"},
        {"a patch that is a FIFO", {"--apply", fifo, a, "-o", path("out")}, path("out"), "cannot open"},
        {"FILE1 a directory", {"--apply", p, path("folder"), "-o", path("out")}, path("out"), "cannot open"},
        {"OUT is FILE1", {"--apply", p, a, "-o", a}, "", "it is FILE1"},
        {"OUT is FILE1 through a link", {"--apply", p, a, "-o", path("link")}, "", "it is FILE1"},
        {"OUT is the patch", {"--apply", p, a, "-o", p}, "", "it is the patch"},
        {"OUT a directory", {"--apply", p, a, "-o", path("folder")}, "", "cannot write"},
        {"OUT in a missing folder", {"--apply", p, a, "-o", path("none/out")}, "", "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of names cannot show that an input was overwritten, so both contents are
        // compared as well; this matters most where OUT is FILE1 or a link to it.
        const std::string before1 = contentOf(a), before2 = contentOf(b);
        expectRefused(dir, c.args, c.out, c.says);
        EXPECT_EQ(contentOf(a), before1);
        EXPECT_EQ(contentOf(b), before2);
    }
}

// Needs neither the fixture nor xdelta3, as no patch is ever made.
TEST(PatchOptions, WhatGoesWithThePatchModes)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The names a, b and p refer to no files prepared here: each line must be refused for its
    // options, before a file that cannot be opened is reported. --json without -o is refused
    // because the patch itself would take standard output.
    const Case cases[] = {
        {{"--patch"}, "--patch: needs a value"},
        {{"--patch", "xdelta", "a", "b"}, "--patch: 'xdelta' is not one of vcdiff, bps, ips"},
        {{"--patch", "bps", "a"}, "--patch: takes two files (FILE1 FILE2), 1 given"},
        {{"--patch", "bps", "a", "b", "--json"}, "--json: the summary goes to standard output"},
        {{"--patch", "bps", "a", "b", "--align"}, "--align: does not go with --patch"},
        {{"--patch", "bps", "--diff", "a", "b"}, "--diff: give one of"},
        {{"--apply", "p", "a"}, "--apply: give the file to write with -o OUT"},
        {{"--apply", "p", "-o", "out"}, "--apply: takes two files (PATCH FILE1), 1 given"},
        {{"--apply", "p", "a", "-o"}, "-o: needs a value"},
        {{"--apply", "p", "a", "-o", ""}, "-o: needs a file name"},
        {{"--apply", "p", "a", "-o=out"}, "-o: give the file as the next argument"},
        {{"--apply", "p", "a", "-o", "out", "--shift", "3"}, "--shift: does not go with --apply"},
        {{"--diff", "a", "b", "-o", "out"}, "-o: goes with --patch or --apply"},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        // Prints the expected message on failure, since the cases have no names of their own.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
