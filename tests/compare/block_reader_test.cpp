// The block reader: pages of one or two files at any offset, served from
// the block it holds, and holes of both files reported without reading.
#include "TempDir.h"
#include "compare/BlockReader.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

using compare::BlockReader;
using testing_support::TempDir;

namespace {

/// Bytes that vary from one offset to the next, so a misplaced read shows.
std::string pattern(std::size_t n, int salt)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(salt) + i / 251) & 0xff);
    return s;
}

struct Opened {
    int fd;
    explicit Opened(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) {}
    ~Opened() { ::close(fd); }
};

std::string side(const BlockReader::Bytes& b, int f)
{
    return std::string(reinterpret_cast<const char*>(b.data[f]), static_cast<std::size_t>(b.count[f]));
}

} // namespace

TEST(BlockReader, BytesAtAnyOffsetOfTwoFilesOfDifferentLengths)
{
    TempDir dir;
    const std::string a = pattern(1000, 1), b = pattern(600, 2);
    Opened fa(dir.write("a", a)), fb(dir.write("b", b));
    // Small blocks, so pages cross their edges and the files end inside them.
    BlockReader reader({fa.fd, 1000, "a"}, {fb.fd, 600, "b"}, 100);
    struct Case {
        std::int64_t offset, n;
    };
    const Case cases[] = {{0, 16}, {16, 16}, {90, 16}, {95, 100}, {590, 16}, {600, 16}, {990, 16}, {1000, 16},
                          {5, 3}, {2000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset));
        const BlockReader::Bytes got = reader.bytesAt(c.offset, c.n);
        const auto from = static_cast<std::size_t>(c.offset);
        const auto n = static_cast<std::size_t>(c.n);
        EXPECT_EQ(side(got, 0), from < a.size() ? a.substr(from, n) : "");
        EXPECT_EQ(side(got, 1), from < b.size() ? b.substr(from, n) : "");
    }
}

TEST(BlockReader, OneFileAloneAndTheHeldBlockServesRisingPages)
{
    TempDir dir;
    const std::string a = pattern(5000, 3);
    Opened fa(dir.write("a", a));
    BlockReader reader({fa.fd, 5000, "a"}, 1024);
    const std::uint8_t* first = reader.bytesAt(0, 256).data[0];
    // The next three pages come from the same buffer: no new read.
    for (std::int64_t at : {256, 512, 768}) {
        const BlockReader::Bytes got = reader.bytesAt(at, 256);
        EXPECT_EQ(got.data[0], first + at);
        EXPECT_EQ(side(got, 0), a.substr(static_cast<std::size_t>(at), 256));
        EXPECT_EQ(got.count[1], 0);
    }
    EXPECT_EQ(side(reader.bytesAt(4900, 256), 0), a.substr(4900));
}

TEST(BlockReader, AHoleInBothFilesIsNotReadButPagesSeeItsZeros)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    TempDir dir;
    Opened fa(dir.sparse("a", 4 * MiB, 3 * MiB, "A")), fb(dir.sparse("b", 4 * MiB, 3 * MiB, "B"));
    BlockReader reader({fa.fd, 4 * MiB, "a"}, {fb.fd, 4 * MiB, "b"}, MiB, true);
    const BlockReader::Block& hole = reader.load(MiB, 2 * MiB);
    EXPECT_TRUE(hole.hole);
    EXPECT_EQ(hole.count[0], MiB);
    EXPECT_FALSE(reader.load(3 * MiB, 4 * MiB).hole);
    EXPECT_EQ(reader.held().data[1][0], 'B');
    const BlockReader::Bytes page = reader.bytesAt(MiB + 5, 4);
    EXPECT_EQ(side(page, 0), std::string(4, '\0'));
    EXPECT_EQ(side(page, 1), std::string(4, '\0'));
}

TEST(BlockReader, ARefusedReadNamesTheFile)
{
    BlockReader reader({-1, 100, "x.bin"}, 64);
    try {
        reader.bytesAt(0, 16);
        FAIL() << "no error";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("File \"x.bin\" read error: ", 0), 0u) << e.what();
    }
}
