#include "TempDir.h"
#include "compare/DiffStops.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using compare::DiffScan;
using compare::Stops;

namespace {

/// Runs at 300, 100..102 (on the first page), 1000 and 1010 (one stop: 8
/// equal bytes apart), 1030 (19 apart: a stop of its own), 5000..5299.
struct StopFiles {
    testing_support::TempDir dir;
    int fd[2] = {-1, -1};
    StopFiles()
    {
        std::string a(6000, '\0');
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<char>('A' + i % 23);
        std::string b = a;
        for (std::size_t at : {300, 100, 101, 102, 1000, 1010, 1030})
            b[at] = '#';
        for (std::size_t at = 5000; at < 5300; ++at)
            b[at] = '#';
        fd[0] = ::open(dir.write("a", a).c_str(), O_RDONLY);
        fd[1] = ::open(dir.write("b", b).c_str(), O_RDONLY);
    }
    ~StopFiles()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    DiffScan scan(std::size_t block) const { return DiffScan(fd[0], 6000, fd[1], 6000, block); }
};

std::optional<std::int64_t> at(const compare::RunSearch& r)
{
    return r.found() ? std::optional<std::int64_t>(r.start) : std::nullopt;
}

TEST(DiffStops, NextSkipsWhatIsInViewAndJoinsCloseRunsPreviousComesBack)
{
    struct Case {
        std::int64_t top;
        std::optional<std::int64_t> next, previous;
    };
    const std::vector<Case> cases = {
        {0, 300, std::nullopt},             // 100..102 is wholly on the first page
        {256, 1000, 100},                   // 300's own page: on to the joined pair
        {960, 5000, 300},                   // 1000's page holds 1030 wholly
        {992, 5000, 1000},                  // 1030's page; back to the pair as one stop
        {4960, std::nullopt, 1030},         // 5000's page: the run goes past it, yet it is this page's
        {5008, std::nullopt, 5000},
    };
    StopFiles files;
    for (std::size_t block : {std::size_t{7}, std::size_t{4096}, DiffScan::kDefaultBlock}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("top " + std::to_string(c.top) + " block " + std::to_string(block));
            DiffScan scan = files.scan(block);
            // Pages placed as the window places them: two rows above the stop.
            EXPECT_EQ(at(Stops::next(scan, c.top, 256, 2)), c.next);
            EXPECT_EQ(at(Stops::previous(scan, c.top, 2)), c.previous);
        }
    }
}

} // namespace
