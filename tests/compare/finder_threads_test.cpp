// Finder with a helper thread reading ahead: every search finds what it
// finds alone, and both agree with a model that tries every place. Small
// blocks and stripes put many edges where a match may straddle them.

#include "ContentKinds.h"
#include "TempDir.h"
#include "compare/Finder.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fcntl.h>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using compare::Finder;
using compare::ScanStatus;
using testing_support::Content;
using testing_support::contentOf;
using testing_support::kContentNames;
using testing_support::TempDir;

namespace {

// Searches generated files with one thread and with two and compares the offsets found. For plain
// content and for a sparse file, placesOf works out the expected offsets from the same bytes held
// in memory, and listed collects what forEach reports. The remaining tests set a cancel flag from
// the progress callback, or truncate the file, and check the status or the error that comes back.
// In each test setThreads is called on a Finder before its first search, and the file descriptor
// stays open until the last one is done.
constexpr std::int64_t KiB = 1024;

/// Every place where the pattern stands in the file, tried one by one:
/// with ignoreCase an ASCII letter of the pattern matches either case.
std::vector<std::int64_t> placesOf(const std::string& file, const std::string& pattern, bool ignoreCase)
{
    // a comes from the pattern and b from the file. The casts matter because std::isalpha and
    // std::tolower are undefined for negative char values. Testing only b for a letter is enough:
    // once the lower-case forms are equal, a is a letter too.
    const auto same = [&](char a, char b) {
        const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
        return a == b || (ignoreCase && std::isalpha(ub) && std::tolower(ua) == std::tolower(ub));
    };
    std::vector<std::int64_t> found;
    // Adding on the left keeps the unsigned arithmetic from wrapping when the pattern is longer
    // than the file; the loop then does not run. Moving one byte at a time also finds overlapping
    // matches.
    for (std::size_t p = 0; p + pattern.size() <= file.size(); ++p)
        if (std::equal(pattern.begin(), pattern.end(), file.begin() + static_cast<std::ptrdiff_t>(p), same))
            found.push_back(static_cast<std::int64_t>(p));
    return found;
}

/// One file opened for reading, closed at the end.
struct OpenFile {
    // Members are initialised in the order declared, so dir must precede path and path must
    // precede fd: each is made from the one before.
    TempDir dir;
    std::string path;
    int fd = -1;
    std::int64_t length = 0;

    explicit OpenFile(const std::string& bytes)
        : path(dir.write("f", bytes)), fd(::open(path.c_str(), O_RDONLY)), length(static_cast<std::int64_t>(bytes.size()))
    {
        if (fd < 0)
            throw std::runtime_error("cannot open the test file");
    }
    ~OpenFile() { ::close(fd); }
};

std::vector<std::int64_t> listed(Finder& finder, std::int64_t from)
{
    std::vector<std::int64_t> at;
    // Found is expected even when nothing matches: it is the status of a listing that ran to its
    // end. A callback returning false would give Stopped instead.
    EXPECT_EQ(finder.forEach(from,
                             [&](std::int64_t p) {
                                 at.push_back(p);
                                 return true;
                             }),
              ScanStatus::Found);
    return at;
}

class FinderThreads : public ::testing::TestWithParam<Content> {};

TEST_P(FinderThreads, EverySearchForwardsAgreesWithTheModel)
{
    // Patterns written over stripe and block edges (straddling them or
    // ending or starting at one), some in the other case, patterns of the
    // content itself, and one that is nowhere.
    std::mt19937 rng(71 + static_cast<unsigned>(GetParam()));
    for (int trial = 0; trial < 6; ++trial) {
        std::string data = contentOf(GetParam(), 3000 + rng() % 5000, rng);
        const std::string patterns[] = {"Ab", "x\xff" "y", std::string(3, '\0'), "needle!", "A"};
        const std::string& pattern = patterns[trial % 5];
        const bool ignoreCase = trial % 2 == 1;
        // For "needle!" at edge 48, a draw of 0 writes it from 48 on, 3 writes it at 45 to 51
        // across the edge, and 7 at 41 to 47, ending just before it. Edges are at least 48 apart
        // and no pattern exceeds 7 bytes, so copies never overlap, and the bound of 8 keeps
        // replace from lengthening the file.
        for (std::int64_t edge = 48; edge + 8 < static_cast<std::int64_t>(data.size()); edge += 48 * (1 + rng() % 4)) {
            const auto at = static_cast<std::size_t>(edge - static_cast<std::int64_t>(rng() % (pattern.size() + 1)));
            std::string written = pattern;
            // Flipping bit 0x20 swaps the case of each letter, so "Ab" is written as "aB" and is
            // found only if case is ignored.
            if (ignoreCase)
                for (char& c : written)
                    c = static_cast<char>(std::isalpha(static_cast<unsigned char>(c)) ? c ^ 0x20 : c);
            data.replace(at, written.size(), written);
        }
        // Taken after all the writing, so that matches the content holds by chance are expected
        // too.
        const std::vector<std::int64_t> want = placesOf(data, pattern, ignoreCase);
        const OpenFile f(data);
        // The first row is the search without a helper. The others use stripes of one block and of
        // three, and blocks of 100, whose edges mostly miss the multiples of 48 where patterns
        // were placed.
        for (const auto& [block, threads, stripe] :
             std::vector<std::tuple<std::size_t, int, std::int64_t>>{{16, 1, 16}, {16, 2, 16}, {16, 2, 48}, {100, 2, 300}}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " block " + std::to_string(block) + " threads " +
                         std::to_string(threads) + " stripe " + std::to_string(stripe));
            Finder finder(f.fd, f.length, pattern, ignoreCase, block);
            finder.setThreads(threads, stripe);
            EXPECT_EQ(listed(finder, 0), want);
            EXPECT_EQ(finder.threadsUsed(), threads);
            for (int probe = 0; probe < 12; ++probe) {
                // The range includes the file's length itself, where nothing can match and next
                // must give -1.
                const auto from = static_cast<std::int64_t>(rng() % (data.size() + 1));
                const auto after = std::lower_bound(want.begin(), want.end(), from);
                ASSERT_EQ(finder.next(from).offset, after == want.end() ? -1 : *after) << "next from " << from;
                EXPECT_EQ(listed(finder, from), std::vector<std::int64_t>(after, want.end())) << "listed from " << from;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, FinderThreads,
                         ::testing::Values(Content::Random, Content::Zero, Content::Ff, Content::Repeating),
                         [](const auto& info) { return std::string(kContentNames[static_cast<int>(info.param)]); });

TEST(FinderThreadsHoles, ASparseFileAgreesWithTheModel)
{
    // Data between holes, a match straddling the edge of data and hole, and
    // a pattern of zeros, which matches all through the holes.
    constexpr std::int64_t size = 256 * KiB;
    TempDir dir;
    const std::string path = dir.sparse("f", size, 100 * KiB - 2, "abcd");
    std::string data(static_cast<std::size_t>(size), '\0');
    // The text begins at 102398, so "ab" ends one 4096-byte block and "cd" starts the next at
    // 102400.
    data.replace(100 * KiB - 2, 4, "abcd");
    for (const std::string& pattern : {std::string("cd"), std::string("d\0\0", 3), std::string(5, '\0')}) {
        const std::vector<std::int64_t> want = placesOf(data, pattern, false);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (int threads : {1, 2}) {
            SCOPED_TRACE("pattern of " + std::to_string(pattern.size()) + ", threads " + std::to_string(threads));
            Finder finder(fd, size, pattern, false, 4096);
            finder.setThreads(threads, 8192);
            EXPECT_EQ(listed(finder, 0), want);
            // Dereferencing is sound because each of the three patterns has a match beyond 50 KiB.
            EXPECT_EQ(finder.next(50 * KiB).offset, *std::lower_bound(want.begin(), want.end(), 50 * KiB));
        }
        ::close(fd);
    }
}

TEST(FinderThreadsCancel, AHelpedSearchStopsAndReportsNothing)
{
    std::mt19937 rng(3);
    std::string data = contentOf(Content::Random, 256 * KiB, rng);
    data.replace(250 * KiB, 6, "needle");
    const OpenFile f(data);
    std::atomic<bool> cancel{false};
    Finder finder(f.fd, f.length, "needle", false, 256);
    finder.setThreads(2, 1024);
    finder.setCancelFlag(&cancel);
    int calls = 0;
    finder.setProgress([&](std::int64_t, std::int64_t) {
        // The flag is raised from inside the running search, long before the match at 250 KiB. It
        // stays set, so the forEach below is cancelled as well; clearing it makes the same Finder
        // usable again.
        if (++calls == 3)
            cancel = true;
    });
    EXPECT_EQ(finder.next(0).status, ScanStatus::Cancelled);
    EXPECT_EQ(finder.forEach(0, [](std::int64_t) { return true; }), ScanStatus::Cancelled);
    cancel = false;
    finder.setProgress({});
    EXPECT_EQ(finder.next(0).offset, 250 * KiB);
    EXPECT_EQ(finder.threadsUsed(), 2);
}

TEST(FinderThreadsErrors, AFileCutShortGivesTheErrorOfOneThread)
{
    // Cut before the search or after its first block: the helper's failed
    // read is left to the searching thread, whose read then fails as alone.
    std::mt19937 rng(4);
    const std::string data = contentOf(Content::Random, 512 * KiB, rng);
    for (bool during : {false, true}) {
        std::optional<platform::IoError> errors[2];
        // Shared by both thread counts, so the path named in the two error messages is the same.
        // The file is written anew for each count because the previous round cut it to 1000 bytes.
        TempDir dir;
        for (int threads : {1, 2}) {
            const std::string path = dir.write("f", data);
            const int fd = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            // The length given is the one before the cut, and the pattern is absent, so the search
            // has to read on past the new end.
            Finder finder(fd, 512 * KiB, "absent pattern", false, 4096);
            finder.nameFile(path);
            finder.setThreads(threads, 8192);
            if (during)
                finder.setProgress([&, cut = false](std::int64_t, std::int64_t) mutable {
                    if (!cut) {
                        ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
                    }
                    cut = true;
                });
            else
                ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
            try {
                finder.forEach(0, [](std::int64_t) { return true; });
            } catch (const platform::IoError& e) {
                errors[threads - 1] = e;
            }
            ::close(fd);
            // Also catches a search that ended without throwing, which would leave the slot empty.
            ASSERT_TRUE(errors[threads - 1]) << (during ? "cut while searching" : "cut before");
            EXPECT_EQ(errors[threads - 1]->code(), platform::kErrorUnexpectedEnd);
        }
        EXPECT_EQ(std::string(errors[1]->what()), std::string(errors[0]->what()));
    }
}

} // namespace
