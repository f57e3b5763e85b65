// DiffScan on several threads: every scan finds what it finds on one, and
// both agree with a model that looks at the bytes one at a time. Small
// blocks and stripes put many edges where a thread's part starts or ends.

#include "FilePair.h"
#include "ContentKinds.h"
#include "TempDir.h"
#include "compare/DiffScan.h"
#include "platform/ByteSource.h"
#include "platform/Errors.h"
#include "platform/PieceTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using compare::DiffCount;
using compare::DiffRun;
using compare::DiffScan;
using compare::RunSearch;
using compare::ScanStatus;
using testing_support::FilePair;
using testing_support::runsOf;
using testing_support::Content;
using testing_support::contentOf;
using testing_support::kContentNames;
using testing_support::TempDir;

namespace {

constexpr std::int64_t KiB = 1024;

/// The answers for two byte strings, worked out one byte at a time: file
/// 2's byte i + shift faces file 1's byte i, the stretch before the later
/// start is left out, and what only one side holds differs.
struct Model {
    std::vector<DiffRun> runs; ///< in file 1's offsets
    std::int64_t differing = 0;
    std::int64_t common = 0; ///< bytes both hold under the shift

    Model(const std::string& a, const std::string& b, std::int64_t shift)
    {
        const auto la = static_cast<std::int64_t>(a.size()), lb = static_cast<std::int64_t>(b.size());
        const std::int64_t o1 = std::min(std::max<std::int64_t>(-shift, 0), la);
        const std::int64_t o2 = std::min(std::max<std::int64_t>(shift, 0), lb);
        common = std::min(la - o1, lb - o2);
        for (std::int64_t i = 0; i < std::max(la - o1, lb - o2); ++i) {
            const bool differs =
                i >= common || a[static_cast<std::size_t>(o1 + i)] != b[static_cast<std::size_t>(o2 + i)];
            if (!differs)
                continue;
            ++differing;
            if (!runs.empty() && runs.back().end() == o1 + i)
                ++runs.back().length;
            else
                runs.push_back({o1 + i, 1});
        }
    }

    std::optional<std::int64_t> first() const
    {
        return runs.empty() ? std::nullopt : std::optional<std::int64_t>(runs.front().start);
    }
    std::optional<std::int64_t> next(std::int64_t at) const
    {
        for (const DiffRun& r : runs)
            if (r.start > at)
                return r.start;
        return std::nullopt;
    }
    std::optional<std::int64_t> prev(std::int64_t at) const
    {
        std::optional<std::int64_t> found;
        for (const DiffRun& r : runs)
            if (r.start < at)
                found = r.start;
        return found;
    }
    /// The runs that end after from, the one holding from cut there.
    std::vector<DiffRun> runsFrom(std::int64_t from) const
    {
        std::vector<DiffRun> out;
        for (const DiffRun& r : runs)
            if (r.end() > from)
                out.push_back(r.start >= from ? r : DiffRun{from, r.end() - from});
        return out;
    }
};

std::optional<std::int64_t> found(const RunSearch& r)
{
    EXPECT_FALSE(r.cancelled());
    return r.found() ? std::optional<std::int64_t>(r.start) : std::nullopt;
}

/// One way to run the scans: a block size, and threads with a stripe.
struct Path {
    std::size_t block;
    int threads;
    std::int64_t stripe; ///< asked for; rounded up to whole blocks
};

const std::vector<Path> kPaths = {
    {16, 1, DiffScan::kDefaultStripe}, // the calling thread alone
    {16, 2, 16},                       // a block per stripe: an edge every block
    {16, 2, 40},                       // rounded up to three blocks
    {64, 2, 128},
    {100, 3, 200}, // more threads than cores may have, blocks of no power of two
    {4096, 2, 4096},
};

/// Offsets at and beside every multiple of edge below n.
std::vector<std::int64_t> edgesOf(std::int64_t edge, std::int64_t n)
{
    std::vector<std::int64_t> at;
    for (std::int64_t e = edge; e - 1 < n; e += edge)
        for (std::int64_t d : {-1, 0})
            if (e + d < n)
                at.push_back(e + d);
    return at;
}

/// Runs every scan on scan and holds it against the model: the count and
/// its first difference, next and previous from around each run and edge,
/// and every run from a few places.
void expectModel(DiffScan& scan, const Model& m, const std::vector<std::int64_t>& probes, int threads,
                 std::int64_t stripe)
{
    const DiffCount c = scan.count();
    EXPECT_EQ(c.status, ScanStatus::Found);
    EXPECT_EQ(c.differing, m.differing);
    EXPECT_EQ(c.first, m.first());
    if (m.common >= 2 * stripe) {
        EXPECT_EQ(scan.threadsUsed(), threads) << "the count stayed on one thread";
    }
    for (std::int64_t at : probes) {
        ASSERT_EQ(found(scan.nextRunStart(at)), m.next(at)) << "next after " << at;
        ASSERT_EQ(found(scan.prevRunStart(at)), m.prev(at)) << "previous before " << at;
    }
    EXPECT_EQ(runsOf(scan, 0), m.runs);
    if (m.common >= 2 * stripe) {
        EXPECT_EQ(scan.threadsUsed(), std::min(threads, 2)) << "the visit had no helper";
    }
    for (std::int64_t from : {probes[probes.size() / 3], probes[probes.size() / 2]})
        EXPECT_EQ(runsOf(scan, from), m.runsFrom(from)) << "runs from " << from;
    // Stopped after a few runs: exactly those were seen, and the visit says so.
    for (std::size_t stopAfter : {std::size_t{1}, std::size_t{3}}) {
        std::vector<DiffRun> seen;
        const ScanStatus status = scan.forEachRun(0, [&](const DiffRun& r, const compare::RunHead&) {
            seen.push_back(r);
            return seen.size() < stopAfter;
        });
        const std::size_t n = std::min(stopAfter, m.runs.size());
        EXPECT_EQ(status, m.runs.size() >= stopAfter ? ScanStatus::Stopped : ScanStatus::Found);
        EXPECT_EQ(seen, std::vector<DiffRun>(m.runs.begin(), m.runs.begin() + static_cast<std::ptrdiff_t>(n)));
    }
}

/// Offsets to search from: the ends, each run's edges (of the first few
/// runs), the blocks' and stripes' edges, and a few at random.
std::vector<std::int64_t> probesFor(const Model& m, std::int64_t longer, std::int64_t edge, std::mt19937& rng)
{
    std::vector<std::int64_t> probes = {-1, 0, longer - 1, longer};
    for (std::size_t i = 0; i < std::min<std::size_t>(m.runs.size(), 12); ++i)
        for (std::int64_t d : {-1, 0, 1})
            probes.insert(probes.end(), {m.runs[i].start + d, m.runs[i].end() + d});
    const std::vector<std::int64_t> edges = edgesOf(edge, longer);
    for (std::size_t i = 0; i < edges.size(); i += 7)
        probes.push_back(edges[i]);
    for (int i = 0; i < 6; ++i)
        probes.push_back(std::uniform_int_distribution<std::int64_t>(0, std::max<std::int64_t>(longer, 0))(rng));
    return probes;
}

// --- Every scan, every path, against the model -----------------------------

class DiffScanThreads : public ::testing::TestWithParam<Content> {};

TEST_P(DiffScanThreads, EveryScanOnEveryPathAgreesWithTheModel)
{
    std::mt19937 rng(4242 + static_cast<unsigned>(GetParam()));
    for (int trial = 0; trial < 8; ++trial) {
        // Lengths from none to a few thousand, equal or either longer.
        const auto lenA = std::uniform_int_distribution<std::size_t>(0, 6000)(rng);
        std::string a = contentOf(GetParam(), lenA, rng);
        std::string b = a;
        if (trial % 4 == 1)
            b += contentOf(GetParam(), 1 + rng() % 300, rng);
        else if (trial % 4 == 2)
            b.resize(rng() % (lenA + 1));
        // Differences on and beside the edges of blocks and stripes (a third
        // of them), a few longer runs, and in one trial none at all.
        if (trial != 0) {
            for (std::int64_t e : edgesOf(16, static_cast<std::int64_t>(b.size())))
                if (rng() % 3 == 0)
                    b[static_cast<std::size_t>(e)] ^= static_cast<char>(1 + rng() % 255);
            for (int k = 0; k < 4 && !b.empty(); ++k) {
                const std::size_t s = rng() % b.size();
                for (std::size_t i = s; i < std::min(b.size(), s + rng() % 700); ++i)
                    b[i] = static_cast<char>(b[i] ^ 0x81);
            }
        }
        FilePair files(a, b);
        for (std::int64_t shift : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{17}}) {
            const Model m(a, b, shift);
            const std::vector<std::int64_t> probes =
                probesFor(m, static_cast<std::int64_t>(std::max(a.size(), b.size())), 48, rng);
            for (const Path& path : kPaths) {
                SCOPED_TRACE("trial " + std::to_string(trial) + " shift " + std::to_string(shift) + " block " +
                             std::to_string(path.block) + " threads " + std::to_string(path.threads) + " stripe " +
                             std::to_string(path.stripe));
                DiffScan scan = files.scan(path.block);
                scan.setThreads(path.threads, path.stripe);
                scan.setShift(shift);
                const auto block = static_cast<std::int64_t>(path.block);
                expectModel(scan, m, probes, path.threads, (path.stripe + block - 1) / block * block);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, DiffScanThreads,
                         ::testing::Values(Content::Random, Content::Zero, Content::Ff, Content::Repeating),
                         [](const auto& info) { return std::string(kContentNames[static_cast<int>(info.param)]); });

TEST(DiffScanThreadsEdited, AnEditedSourceIsReadThroughItsEditsOnEveryThread)
{
    // File 2 on disk is the content with a stretch replaced by other bytes
    // of another length; its piece table puts the content's own bytes back,
    // so the scan must see the content, not the disk.
    std::mt19937 rng(91);
    const std::string a = contentOf(Content::Random, 5000, rng);
    std::string b = a;
    for (std::int64_t at : {std::int64_t{15}, std::int64_t{16}, std::int64_t{1023}, std::int64_t{3000}})
        b[static_cast<std::size_t>(at)] = static_cast<char>(b[static_cast<std::size_t>(at)] ^ 0x20);
    const std::size_t x = 1000, m = 700;
    const std::string onDisk = b.substr(0, x) + std::string(250, 'Q') + b.substr(x + m);

    TempDir dir;
    FilePair files;
    files.open(dir.write("a", a), dir.write("b", onDisk), static_cast<std::int64_t>(a.size()),
               static_cast<std::int64_t>(onDisk.size()));
    auto store = std::make_shared<platform::EditBytes>();
    const auto* kept = store->keep(std::span(reinterpret_cast<const std::uint8_t*>(b.data()) + x, m));
    const platform::Piece inserted{static_cast<std::int64_t>(m), 0, kept};
    const auto table = std::make_shared<const platform::PieceTable>(static_cast<std::int64_t>(onDisk.size()))
                           ->replaced(static_cast<std::int64_t>(x), 250, std::span(&inserted, 1));
    ASSERT_EQ(table->length(), static_cast<std::int64_t>(b.size()));

    const Model model(a, b, 0);
    const std::vector<std::int64_t> probes = probesFor(model, 5000, 48, rng);
    for (const Path& path : kPaths) {
        SCOPED_TRACE("block " + std::to_string(path.block) + " threads " + std::to_string(path.threads));
        DiffScan scan(files.fd[0], files.len[0], platform::ByteSource(files.fd[1], table), table->length(), path.block);
        scan.setThreads(path.threads, path.stripe);
        const auto block = static_cast<std::int64_t>(path.block);
        expectModel(scan, model, probes, path.threads, (path.stripe + block - 1) / block * block);
    }
}

TEST(DiffScanThreadsHoles, SparseFilesAgreeWithTheModel)
{
    // File 1 is mostly hole; file 2 the same bytes with its zeros written
    // out but for a hole of its own, and differences on stripe edges, in
    // the data and next to the holes.
    constexpr std::int64_t size = 1024 * KiB;
    TempDir dir;
    const std::string pa = dir.sparse("a", size, 300 * KiB, std::string(5000, 'd'));
    std::string a(static_cast<std::size_t>(size), '\0');
    a.replace(300 * KiB, 5000, std::string(5000, 'd'));
    std::string b = a;
    for (std::int64_t at : {std::int64_t{64 * KiB - 1}, std::int64_t{64 * KiB}, std::int64_t{300 * KiB + 4999},
                            std::int64_t{300 * KiB + 5000}, std::int64_t{800 * KiB + 3}, std::int64_t{size - 1}})
        b[static_cast<std::size_t>(at)] = 'x';
    const std::string pb = dir.sparse("b", size, 0, b.substr(0, 512 * KiB));
    {
        const int fd = ::open(pb.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string tail = b.substr(768 * KiB);
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), 768 * KiB), static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    ASSERT_EQ(testing_support::contentOf(pa), a);
    ASSERT_EQ(testing_support::contentOf(pb), b);

    FilePair files;
    files.open(pa, pb, size, size);
    const Model model(a, b, 0);
    std::mt19937 rng(5);
    const std::vector<std::int64_t> probes = probesFor(model, size, 64 * KiB, rng);
    const Path paths[] = {{4096, 1, 4096}, {4096, 2, 4096}, {4096, 2, 64 * KiB}, {64 * KiB, 2, 64 * KiB}};
    for (const Path& path : paths) {
        SCOPED_TRACE("block " + std::to_string(path.block) + " threads " + std::to_string(path.threads) + " stripe " +
                     std::to_string(path.stripe));
        DiffScan scan = files.scan(path.block);
        scan.setThreads(path.threads, path.stripe);
        expectModel(scan, model, probes, path.threads, path.stripe);
    }
}

TEST(DiffScanThreadsHoles, ATebibyteOfHolesWithDifferencesAtItsEnds)
{
    // More stripes than a visit notes one by one: it takes longer ones.
    constexpr std::int64_t size = KiB * KiB * KiB * KiB;
    constexpr std::int64_t late = size - 5;
    TempDir dir;
    const std::string pa = dir.sparse("a", size, 0, "same");
    const std::string pb = dir.sparse("b", size, late, "x");
    {
        const int fd = ::open(pb.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "samE", 4, 0), 4);
        ::close(fd);
    }
    FilePair files;
    files.open(pa, pb, size, size);
    DiffScan scan = files.scan();
    scan.setThreads(2);
    const DiffCount c = scan.count();
    EXPECT_EQ(c.differing, 2);
    EXPECT_EQ(c.first, 3);
    EXPECT_EQ(found(scan.nextRunStart(3)), late);
    EXPECT_EQ(runsOf(scan, 0), (std::vector<DiffRun>{{3, 1}, {late, 1}}));
    EXPECT_EQ(scan.threadsUsed(), 2);
}

// --- Progress, cancellation and errors on several threads ------------------

TEST(DiffScanThreadsProgress, ComesFromTheCallingThreadNeverBackAndEndsAtTheTotal)
{
    std::mt19937 rng(8);
    const std::string a = contentOf(Content::Random, 64 * KiB, rng);
    FilePair files(a, a);
    DiffScan scan = files.scan(256);
    scan.setThreads(2, 1024);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::int64_t> seen;
    bool elsewhere = false;
    scan.setProgress([&](std::int64_t done, std::int64_t total) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        EXPECT_EQ(total, 64 * KiB);
        seen.push_back(done);
    });
    EXPECT_EQ(scan.count().differing, 0);
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 64 * KiB);
}

TEST(DiffScanThreadsCancel, EachThreadedScanStopsAndReportsNothing)
{
    std::mt19937 rng(9);
    const std::string a = contentOf(Content::Random, 256 * KiB, rng);
    std::string b = a;
    b[250 * KiB] = static_cast<char>(b[250 * KiB] ^ 1);
    FilePair files(a, b);
    std::atomic<bool> cancel{false};
    DiffScan scan = files.scan(256);
    scan.setThreads(2, 1024);
    scan.setCancelFlag(&cancel);
    int calls = 0;
    scan.setProgress([&](std::int64_t, std::int64_t) {
        if (++calls == 3)
            cancel = true;
    });
    const DiffCount c = scan.count();
    EXPECT_EQ(c.status, ScanStatus::Cancelled);
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.first, std::nullopt);
    EXPECT_EQ(calls, 3); // the calling thread sees the flag before its next block
    EXPECT_EQ(scan.threadsUsed(), 2);

    calls = 0;
    cancel = false;
    const RunSearch next = scan.nextRunStart(0);
    EXPECT_TRUE(next.cancelled());
    EXPECT_EQ(next.start, -1);

    calls = 0;
    cancel = false;
    std::vector<DiffRun> seen;
    EXPECT_EQ(scan.forEachRun(0, [&](const DiffRun& r, const compare::RunHead&) {
        seen.push_back(r);
        return true;
    }),
              ScanStatus::Cancelled);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(scan.threadsUsed(), 2);

    cancel = false;
    scan.setProgress({});
    EXPECT_EQ(found(scan.nextRunStart(0)), 250 * KiB);
    EXPECT_EQ(scan.count().differing, 1);
    EXPECT_EQ(runsOf(scan, 0), (std::vector<DiffRun>{{250 * KiB, 1}}));
}

/// The error an operation throws; a std::logic_error when it throws none.
platform::IoError errorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const platform::IoError& e) {
        return e;
    }
    throw std::logic_error("no I/O error");
}

/// The scans that read the whole common part, each as one operation.
const std::vector<std::pair<const char*, std::function<void(DiffScan&)>>> kWholeScans = {
    {"count", [](DiffScan& scan) { scan.count(); }},
    {"next run", [](DiffScan& scan) { scan.nextRunStart(-1); }},
    {"every run",
     [](DiffScan& scan) { scan.forEachRun(0, [](const DiffRun&, const compare::RunHead&) { return true; }); }},
};

TEST(DiffScanThreadsErrors, AFileCutShortGivesTheErrorOfOneThread)
{
    // Cut before the scan or while it runs (after the calling thread's
    // first block), file 1 or file 2, named or known by number: the error
    // of the threads is the one the calling thread alone gives.
    struct Case {
        const char* name;
        int file;
        bool named;
        bool during;
    };
    const std::vector<Case> cases = {
        {"file 1 before, named", 0, true, false},
        {"file 2 before, unnamed", 1, false, false},
        {"file 1 while reading, unnamed", 0, false, true},
        {"file 2 while reading, named", 1, true, true},
    };
    std::mt19937 rng(10);
    const std::string bytes = contentOf(Content::Random, 512 * KiB, rng);
    for (const auto& [scanName, operation] : kWholeScans) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scanName) + ", " + c.name);
            std::optional<platform::IoError> errors[2];
            TempDir dir; // the same paths for both, so the messages can be held side by side
            for (int threads : {1, 2}) {
                const std::string path[2] = {dir.write("a", bytes), dir.write("b", bytes)};
                FilePair files;
                files.open(path[0], path[1], 512 * KiB, 512 * KiB);
                DiffScan scan = files.scan(4096);
                scan.setThreads(threads, 4096);
                if (c.named)
                    scan.nameFiles(path[0], path[1]);
                if (c.during)
                    scan.setProgress([&, cut = false](std::int64_t, std::int64_t) mutable {
                        if (!cut) {
                            ASSERT_EQ(::truncate(path[c.file].c_str(), 1000), 0);
                        }
                        cut = true;
                    });
                else
                    ASSERT_EQ(::truncate(path[c.file].c_str(), 1000), 0);
                errors[threads - 1] = errorOf([&] { operation(scan); });
                EXPECT_EQ(scan.threadsUsed(), threads);
                EXPECT_EQ(errors[threads - 1]->kind(), platform::IoError::Kind::Read);
                EXPECT_EQ(errors[threads - 1]->code(), platform::kErrorUnexpectedEnd);
                EXPECT_EQ(errors[threads - 1]->path(), c.named ? path[c.file] : "");
            }
            EXPECT_EQ(errors[1]->fileNumber(), errors[0]->fileNumber());
            EXPECT_EQ(std::string(errors[1]->what()), std::string(errors[0]->what()));
        }
    }
}

TEST(DiffScanThreadsFiles, OnlyRegularFilesAreReadOnSeveralThreads)
{
    // A pipe cannot be read twice at once: the scan keeps to the calling
    // thread and fails as it always has.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    TempDir dir;
    const std::string a(64 * KiB, 'a');
    FilePair files;
    files.open(dir.write("a", a), dir.write("b", a), 64 * KiB, 64 * KiB);
    DiffScan scan(files.fd[0], 64 * KiB, pipeFd[0], 64 * KiB, 4096);
    scan.setThreads(2, 4096);
    EXPECT_THROW(scan.count(), platform::IoError);
    EXPECT_EQ(scan.threadsUsed(), 1);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
}

} // namespace
