/*
 * Gives scan tests two real files with open descriptors and known lengths. The pair opens them,
 * scan() hands descriptors and lengths to a DiffScan, and runsOf() collects the runs it reports.
 * The descriptors stay the pair's own, so it must outlive its scans.
 */
#pragma once

#include "TempDir.h"
#include "compare/DiffScan.h"

#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

/// Two files opened for reading, closed at the end.
struct FilePair {
    // Not copyable, which keeps the pair from being copied and its descriptors from being closed
    // twice.
    TempDir dir;
    // -1 marks a descriptor not opened, which the destructor skips.
    int fd[2] = {-1, -1};
    std::int64_t len[2] = {0, 0};

    FilePair(const std::string& a, const std::string& b) { open(dir.write("a", a), dir.write("b", b), a.size(), b.size()); }
    FilePair() = default;
    void open(const std::string& pa, const std::string& pb, std::int64_t la, std::int64_t lb)
    {
        fd[0] = ::open(pa.c_str(), O_RDONLY);
        fd[1] = ::open(pb.c_str(), O_RDONLY);
        if (fd[0] < 0 || fd[1] < 0)
            throw std::runtime_error("cannot open test files");
        len[0] = la;
        len[1] = lb;
    }
    ~FilePair()
    {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    compare::DiffScan scan(std::size_t block = compare::DiffScan::kDefaultBlock) const
    {
        return compare::DiffScan(fd[0], len[0], fd[1], len[1], block);
    }
};

/// Every run a visit from `from` reports, in order; the visit must reach the end.
inline std::vector<compare::DiffRun> runsOf(compare::DiffScan& scan, std::int64_t from = 0)
{
    std::vector<compare::DiffRun> runs;
    EXPECT_EQ(scan.forEachRun(from, [&](const compare::DiffRun& r, const compare::RunHead&) {
        // Returning true asks for the next run.
        runs.push_back(r);
        return true;
    }),
              compare::ScanStatus::Found);
    return runs;
}

} // namespace testing_support
