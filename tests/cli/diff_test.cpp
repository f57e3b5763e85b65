// --diff against cmp -l: cmp lists every differing byte of the common
// length (1-based decimal offsets, octal bytes) and reports EOF on the
// shorter file; our runs must be exactly those bytes, grouped, plus the
// longer file's tail as one run.
#include "CliRun.h"
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::TempDir;

namespace {

// The shift is done in 64 bits because 1 << 32 does not fit an int. Offsets from here on need more
// than 32 bits.
constexpr std::int64_t k4G = std::int64_t{1} << 32;

struct Byte {
    std::int64_t offset; ///< 0-based
    int a;
    int b;
};

/// cmp -l's differing bytes, offsets made 0-based.
std::vector<Byte> cmpBytes(const std::string& a, const std::string& b)
{
    // cmp's EOF notice goes to standard error, so dropping that leaves just the number triples to
    // parse.
    const auto r = cli_test::shell("cmp -l " + cli_test::quoted(a) + " " + cli_test::quoted(b) + " 2>/dev/null");
    std::vector<Byte> out;
    const char* p = r.out.c_str();
    long long off = 0;
    unsigned x = 0, y = 0;
    int used = 0;
    // %n stores how many characters were consumed and is not counted in the result, so a full
    // triple gives 3. A line "11 141 142" becomes offset 10 with bytes 0x61 and 0x62; at the end
    // of the text the match fails and the loop stops.
    while (std::sscanf(p, " %lld %o %o%n", &off, &x, &y, &used) == 3) {
        out.push_back(Byte{off - 1, static_cast<int>(x), static_cast<int>(y)});
        p += used;
    }
    return out;
}

// 0 for equal files, 1 for differing ones, 2 when cmp is in trouble, and -1 from shell() when the
// command did not exit normally.
int cmpStatus(const std::string& a, const std::string& b)
{
    return cli_test::shell("cmp -s " + cli_test::quoted(a) + " " + cli_test::quoted(b)).status;
}

std::int64_t sizeOf(const std::string& path)
{
    // Zeroed first, so a failed stat reads as length 0.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_size;
}

std::string hex2(int v)
{
    // Room for two digits and the terminator, enough for byte values 0 to 255.
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}

/// One expected run: where, how long, and the side texts as the report
/// should show them.
struct ExpectedRun {
    std::int64_t start = 0;
    std::int64_t length = 0;
    // Fewer entries than the other side means this file ended inside the run.
    std::vector<int> a; ///< bytes of file 1 in the run, first 8 at most
    std::vector<int> b;
};

/// Bytes of a file at offset (up to n), read directly.
std::vector<int> fileBytes(const std::string& path, std::int64_t offset, int n)
{
    std::vector<int> v;
    const int fd = ::open(path.c_str(), O_RDONLY);
    // Holds as many bytes as a report side shows, so n must not exceed 8.
    unsigned char buf[8];
    const ssize_t got = ::pread(fd, buf, static_cast<std::size_t>(n), offset);
    ::close(fd);
    // A read that meets the end of the file gives fewer bytes, and a failed one (-1) gives none.
    for (ssize_t i = 0; i < got; ++i)
        v.push_back(buf[i]);
    return v;
}

/// The runs that cmp's answer implies for two files of these lengths.
std::vector<ExpectedRun> expectedRuns(const std::vector<Byte>& bytes, const std::string& pa, std::int64_t la,
                              const std::string& pb, std::int64_t lb)
{
    std::vector<ExpectedRun> runs;
    for (const Byte& x : bytes) {
        // A byte extends the last run when it sits exactly at that run's end. Offsets 10, 11, 12,
        // 14, 15 thus give a run of 3 at 10 and a run of 2 at 14. This relies on cmp listing
        // offsets in rising order.
        if (runs.empty() || runs.back().start + runs.back().length != x.offset)
            runs.push_back(ExpectedRun{x.offset, 0, {}, {}});
        ExpectedRun& r = runs.back();
        ++r.length;
        // Both sides grow together here, so the size of one tells for both.
        if (r.a.size() < 8) {
            r.a.push_back(x.a);
            r.b.push_back(x.b);
        }
    }
    // cmp -l lists nothing past the shorter file, so the tail has to be added from the lengths.
    const std::int64_t common = std::min(la, lb), longest = std::max(la, lb);
    if (longest > common) {
        // The tail: joined to a run that ends where the shorter file ends.
        if (runs.empty() || runs.back().start + runs.back().length != common)
            runs.push_back(ExpectedRun{common, 0, {}, {}});
        ExpectedRun& r = runs.back();
        // A joined run may already hold bytes. With lengths 5000 and 3000 and a run over 2996 to
        // 2999, four places are left: the longer side takes bytes 3000 to 3003, the shorter keeps
        // its four, and the run's length becomes 4 + 2000 = 2004.
        const int room = 8 - static_cast<int>(r.a.size());
        const std::vector<int> more = fileBytes(la > lb ? pa : pb, common, room);
        auto& longer = la > lb ? r.a : r.b;
        longer.insert(longer.end(), more.begin(), more.end());
        r.length += longest - common;
    }
    return runs;
}

// One file's half of a report line: up to eight hex bytes, then a mark for what follows. In a run
// of 2004 whose shorter file has four bytes left, the longer side ends in " ..." and the shorter
// in " EOF".
std::string side(const std::vector<int>& bytes, std::int64_t runLength)
{
    const std::size_t shown = static_cast<std::size_t>(std::min<std::int64_t>(8, runLength));
    std::string s;
    for (std::size_t i = 0; i < bytes.size() && i < shown; ++i) {
        if (i > 0)
            s += ' ';
        s += hex2(bytes[i]);
    }
    // Fewer bytes than the run has to show means the file ended there. With none at all, as in a
    // run that is purely tail, "EOF" stands alone, without the leading space.
    if (bytes.size() < shown)
        s += bytes.empty() ? "EOF" : " EOF";
    else if (runLength > 8)
        s += " ...";
    return s;
}

std::string addressText(std::int64_t v)
{
    char buf[24];
    // Seven digits is a minimum, not a limit: 0x500 prints as 0000500, while k4G + 10 prints as
    // 10000000A.
    std::snprintf(buf, sizeof buf, "%07llX", static_cast<unsigned long long>(v));
    return buf;
}

// One row of the parameter table. The files are made by a callable, not stored, so that each test
// builds them in its own directory.
struct DiffCase {
    const char* name;
    /// Makes the two files in dir and returns their paths.
    std::function<std::pair<std::string, std::string>(TempDir&)> make;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

// The names are fixed, so a second call in the same directory overwrites the first pair.
std::pair<std::string, std::string> pair(TempDir& d, const std::string& a, const std::string& b)
{
    return {d.write("a.bin", a), d.write("b.bin", b)};
}

/// base with the bytes at the given offsets changed.
std::string changed(std::string base, std::initializer_list<std::size_t> at)
{
    // XOR with a nonzero constant cannot give back the same byte, so each listed offset is sure to
    // differ. Offsets must lie within base, and one listed twice would be restored.
    for (std::size_t i : at)
        base[i] = static_cast<char>(base[i] ^ 0xA5);
    return base;
}

std::vector<DiffCase> diffCases()
{
    // The lambdas run after this function has returned, so they capture base and mib by value. The
    // fixed seeds give the same files on each run.
    const std::string base = cli_test::randomBytes(5000, 1);
    const std::size_t mib = std::size_t{1} << 20;
    return {
        {"identical", [=](TempDir& d) { return pair(d, base, base); }},
        {"both empty", [](TempDir& d) { return pair(d, "", ""); }},
        {"first empty", [](TempDir& d) { return pair(d, "", "0123456789"); }},
        {"second empty", [](TempDir& d) { return pair(d, "0123456789", ""); }},
        {"single byte at 0", [=](TempDir& d) { return pair(d, base, changed(base, {0})); }},
        {"single byte inside", [=](TempDir& d) { return pair(d, base, changed(base, {2345})); }},
        {"single last byte", [=](TempDir& d) { return pair(d, base, changed(base, {4999})); }},
        {"runs split by one equal byte", [=](TempDir& d) {
             // Byte 13 stays equal and parts the first two runs. The third, 100 to 109, is ten
             // bytes long and so gets the " ..." mark.
             return pair(d, base, changed(base, {10, 11, 12, 14, 15, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
         }},
        {"long run", [=](TempDir& d) {
             std::string b = base;
             // One run of 1000 bytes, from 300 to 1299.
             for (std::size_t i = 300; i < 1300; ++i)
                 b[i] = static_cast<char>(b[i] ^ 0xFF);
             return pair(d, base, b);
         }},
        {"first longer, same start", [=](TempDir& d) { return pair(d, base, base.substr(0, 3000)); }},
        {"second longer, same start", [=](TempDir& d) { return pair(d, base.substr(0, 3000), base); }},
        {"second longer by one byte", [=](TempDir& d) { return pair(d, base.substr(0, 4999), base); }},
        {"run meets the tail", [=](TempDir& d) { return pair(d, changed(base, {2996, 2997, 2998, 2999}), base.substr(0, 3000)); }},
        {"run ends just before the tail", [=](TempDir& d) { return pair(d, base.substr(0, 3000), changed(base, {2996, 2997, 2998})); }},
        {"every byte different", [=](TempDir& d) {
             std::string b = base;
             // Flipping one bit changes each byte, so the whole file is a single run of 5000.
             for (char& c : b)
                 c = static_cast<char>(c ^ 1);
             return pair(d, base, b);
         }},
        {"unrelated random files", [](TempDir& d) { return pair(d, cli_test::randomBytes(20000, 2), cli_test::randomBytes(19000, 3)); }},
        {"run across a 1 MiB block edge", [=](TempDir& d) {
             const std::string big = cli_test::randomBytes(3 * mib, 4);
             // Expects a run of five over the first edge, which must not be split there, and a
             // lone byte at the start of the third block.
             return pair(d, big, changed(big, {mib - 3, mib - 2, mib - 1, mib, mib + 1, 2 * mib}));
         }},
        // Past two stripes (4 MiB each) the scans read on two threads.
        {"runs on the edges of the stripes two threads read", [=](TempDir& d) {
             const std::size_t stripe = 4 * mib;
             const std::string big = cli_test::randomBytes(3 * stripe + 5000, 5);
             // Runs of 2 and 4 bytes straddle the first two stripe edges, and a lone one is the
             // file's last byte. A run cut where two stripes meet would show up as an extra line.
             return pair(d, big,
                         changed(big, {stripe - 1, stripe, 2 * stripe - 2, 2 * stripe - 1, 2 * stripe, 2 * stripe + 1,
                                       3 * stripe + 4999}));
         }},
        {"a lone byte in the third stripe, second longer", [=](TempDir& d) {
             const std::size_t stripe = 4 * mib;
             const std::string big = cli_test::randomBytes(3 * stripe, 6);
             // Two runs are expected: the changed byte and the ten-byte tail, 11 differing bytes
             // in all.
             return pair(d, big.substr(0, 3 * stripe - 10), changed(big, {2 * stripe + 12345}));
         }},
        {"sparse over 4 GiB, same length", [](TempDir& d) {
             // The holes read as zeros, so "ab" and "ef" differ from zeros and "cd" from "XY": one
             // run of six at k4G + 10.
             return std::make_pair(d.sparse("a.bin", k4G + 300, k4G + 10, "abcdef"),
                                   d.sparse("b.bin", k4G + 300, k4G + 12, "XY"));
         }},
        {"sparse over 4 GiB, lengths differ", [](TempDir& d) {
             // A lone byte at 5, then a tail of 200 zero bytes from k4G + 100. Those zeros count
             // as differing because the second file has ended.
             return std::make_pair(d.sparse("a.bin", k4G + 300, 5, "x"), d.sparse("b.bin", k4G + 100, 0, ""));
         }},
    };
}

class DiffMatchesCmp : public ::testing::TestWithParam<DiffCase> {};

// Builds the expected report from cmp's answer, then holds the full, --count and --first outputs
// and their exit statuses against it.
TEST_P(DiffMatchesCmp, RunsCountFirstAndStatus)
{
    TempDir dir;
    const auto [a, b] = GetParam().make(dir);
    const std::int64_t la = sizeOf(a), lb = sizeOf(b);
    const std::vector<Byte> bytes = cmpBytes(a, b);
    const std::vector<ExpectedRun> runs = expectedRuns(bytes, a, la, b, lb);
    const int status = cmpStatus(a, b);
    // Any other status means cmp itself failed, and its empty list would pass for equal files.
    ASSERT_TRUE(status == 0 || status == 1);

    std::string lines;
    std::int64_t differing = 0;
    for (const ExpectedRun& r : runs) {
        lines += addressText(r.start) + "  " + std::to_string(r.length) + "  " + side(r.a, r.length) + " | " +
                 side(r.b, r.length) + "\n";
        differing += r.length;
    }
    // Checks the expectation itself before the program is run: grouping must neither lose nor
    // repeat a byte, and the tail adds the difference of the lengths.
    ASSERT_EQ(differing, static_cast<std::int64_t>(bytes.size()) + std::max(la, lb) - std::min(la, lb));

    const auto all = cli_test::run({"--diff", a, b});
    EXPECT_EQ(all.status, status) << all.err;
    EXPECT_EQ(all.err, "");
    // No runs implies equal lengths, so one number is enough. Runs and bytes take their singular
    // forms separately, as in "1 run, 5 bytes differ".
    const std::string summary =
        runs.empty() ? "identical; length " + std::to_string(la) + "\n"
                     : std::to_string(runs.size()) + (runs.size() == 1 ? " run, " : " runs, ") +
                           std::to_string(differing) + (differing == 1 ? " byte differs" : " bytes differ") +
                           "; lengths " + std::to_string(la) + " and " + std::to_string(lb) + "\n";
    EXPECT_EQ(all.out, lines + summary);

    const auto count = cli_test::run({"--diff", "--count", a, b});
    EXPECT_EQ(count.status, status);
    EXPECT_EQ(count.out, std::to_string(differing) + "\n");

    const auto first = cli_test::run({"--diff", "--first", a, b});
    EXPECT_EQ(first.status, status);
    // The first line with its newline. For identical files lines is empty, find gives npos, and
    // adding 0 instead of 1 keeps it from wrapping round; the expected output is then empty.
    EXPECT_EQ(first.out, lines.substr(0, lines.find('\n') + (lines.empty() ? 0 : 1)));
}

// Test names may hold just letters, digits and underscores, so "both empty" becomes "both_empty".
// Descriptions must still differ after that change, since names in a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, DiffMatchesCmp, ::testing::ValuesIn(diffCases()),
                         [](const auto& info) { return cli_test::testName(info.param.name); });

// --- Trouble -----------------------------------------------------------------

TEST(DiffShift, FileTwoComparedAtTheShiftedOffset)
{
    TempDir dir;
    std::string content(2000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>('a' + i % 26);
    // Offset i of the first file now faces i + 3 of this one. Without the shift nearly all bytes
    // would differ.
    std::string inserted = "XYZ" + content;
    inserted[3 + 0x500] = '!'; // FILE1's 0x500 ('a' + 1280 % 26 = 'g')
    const std::string a = dir.write("a", content);
    const std::string b = dir.write("b", inserted);
    cli_test::Result r = cli_test::run({"--diff", "--shift", "3", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    // Addresses are the first file's. No tail is reported although the lengths differ, because
    // 2003 - 3 = 2000 and both files end together.
    EXPECT_EQ(r.out, "0000500  1  67 | 21\n1 run, 1 byte differs; lengths 2000 and 2003\n");
    r = cli_test::run({"--diff", "--count", "--shift", "3", a, b});
    // Including the newline makes the number exactly 1; a count such as 10 would fail.
    EXPECT_EQ(r.out.substr(0, 2), "1\n");
    // FILE2 behind: its first byte faces FILE1's third; nothing before is compared.
    r = cli_test::run({"--diff", "--shift=-3", b, a});
    // With the files swapped the same byte lies at 0x500 + 3 = 0x503 of the first file, and the
    // two sides trade places.
    EXPECT_EQ(r.out, "0000503  1  21 | 67\n1 run, 1 byte differs; lengths 2003 and 2000\n");
    // Shift 0 is the plain comparison.
    EXPECT_EQ(cli_test::run({"--diff", "--shift", "0", a, b}).out, cli_test::run({"--diff", a, b}).out);
}

TEST(DiffTrouble, UnusableFilesGiveStatusTwoAndCannotOpen)
{
    TempDir dir;
    const std::string good = dir.write("good.bin", "abc");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string locked = dir.write("locked.bin", "abc");
    // flock ties a lock to the open file description, so this one conflicts with the program's own
    // open even within one process. It has to stay open until the loop is done, as closing it
    // drops the lock.
    const int holder = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << "held as a writer holds it";

    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", dir.path() + "/missing.bin", "No such file or directory"},
        {"directory", dir.path(), "Is a directory"},
        {"FIFO", fifo, "Not a regular file"},
        {"device", "/dev/null", "Not a regular file"},
        {"in use", locked, "The file is in use by another process"},
    };
    for (const Case& c : cases) {
        // The unusable file comes second, then first, then alone, so the message must name the bad
        // path whatever its place.
        for (const auto& args : {std::vector<std::string>{"--diff", good, c.path},
                                 std::vector<std::string>{"--diff", "--count", c.path, good},
                                 std::vector<std::string>{"--print", c.path}}) {
            const auto r = cli_test::run(args);
            EXPECT_EQ(r.status, 2) << c.what;
            EXPECT_EQ(r.out, "") << c.what;
            EXPECT_EQ(r.err, "duoscope: cannot open '" + c.path + "': " + c.reason + "\n") << c.what;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
        }
    }
    ::close(holder);
}

TEST(DiffTrouble, UnreadableFile)
{
    // Permission bits do not stop root, so the open would succeed and the test could not see the
    // error.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const std::string good = dir.write("good.bin", "abc");
    // Taking away its permissions does not hinder the cleanup: removing a file needs write access
    // to the directory, not to the file.
    const std::string secret = dir.write("secret.bin", "abc");
    ::chmod(secret.c_str(), 0);
    const auto r = cli_test::run({"--diff", good, secret});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
}

TEST(DiffPaths, NonUtf8NamesWorkAndAppearAsGivenInMessages)
{
    TempDir dir;
    const std::string a = dir.write("\x83\x65\x83\x58\x83\x67.bin", "abc");
    // 0xFF and 0xFE occur nowhere in valid UTF-8, so a path converted on the way would no longer
    // find the file.
    const std::string b = dir.write("\xFF\xFE.bin", "abd");
    const auto r = cli_test::run({"--diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    // "abc" and "abd" part at offset 2, so a correct report shows that both files were opened and
    // read.
    EXPECT_EQ(r.out, "0000002  1  63 | 64\n1 run, 1 byte differs; lengths 3 and 3\n");
    const auto missing = cli_test::run({"--diff", a, dir.path() + "/\x82\xA0missing"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find(dir.path() + "/\x82\xA0missing"), std::string::npos) << "the name's own bytes";
}

} // namespace
