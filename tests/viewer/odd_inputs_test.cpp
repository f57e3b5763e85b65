// Odd inputs through the viewer: pseudo-files against each other and against
// a copy, and the same file reached twice, by path or by link.
#include "TempDir.h"
#include "ViewerFixture.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>

using testing_support::ViewerFixture;

using testing_support::contentOf;

namespace {


/// The first offset at which a and b differ, counting a length difference;
/// -1 when they are the same.
std::int64_t firstDifference(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<std::int64_t>(i);
    return a.size() == b.size() ? -1 : static_cast<std::int64_t>(n);
}

} // namespace

/// Bytes in which a and b differ, the longer one's tail counted.
std::int64_t differingBytes(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::int64_t count = static_cast<std::int64_t>(std::max(a.size(), b.size()) - n);
    for (std::size_t i = 0; i < n; ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Pseudo-files say 0 bytes; the viewer must see and compare what they hold.
// (Both of these stay the same while the system runs.)
TEST(OddInputs, PseudoFilesAgainstEachOtherAndAgainstACopy)
{
    const std::string version = contentOf("/proc/version");
    const std::string filesystems = contentOf("/proc/filesystems");
    ASSERT_FALSE(version.empty());
    ASSERT_FALSE(filesystems.empty());
    ASSERT_NE(version, filesystems);
    testing_support::TempDir dir;
    const std::string copy = dir.write("version.copy", version);
    struct Case {
        const char* name;
        std::string first, second;
        std::string firstContent, secondContent;
    };
    const Case cases[] = {
        {"two pseudo-files", "/proc/filesystems", "/proc/version", filesystems, version},
        {"pseudo-file and its copy", "/proc/version", copy, version, version},
        {"copy and pseudo-file", copy, "/proc/version", version, version},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.v.openInto(0, c.first);
        f.v.openInto(1, c.second);
        ASSERT_TRUE(f.ui.errors.empty()) << c.name << ": " << f.ui.errors[0];
        for (int s = 0; s < 2; ++s) {
            const auto len = static_cast<std::int64_t>((s == 0 ? c.firstContent : c.secondContent).size());
            EXPECT_EQ(f.v.state().panel[s].fileLen, len) << c.name;
            EXPECT_NE(f.ui.status[s].find(" (" + std::to_string(len) + " / $"), std::string::npos) << f.ui.status[s];
        }
        auto scan = f.v.diffScan();
        ASSERT_TRUE(scan) << c.name;
        EXPECT_EQ(scan->count().differing, differingBytes(c.firstContent, c.secondContent)) << c.name;
        // Back from the second page: a difference's page on a row start
        // before it, or a beep when the files are the same.
        f.v.moveTo(std::min<std::int64_t>(0x100, f.v.state().panel[0].fileLen - 1));
        const std::int64_t from = f.v.state().slot[0].offset;
        f.v.previousDifference();
        if (firstDifference(c.firstContent, c.secondContent) < 0) {
            EXPECT_EQ(f.ui.beeps, 1) << c.name;
        } else if (f.ui.beeps == 0) {
            EXPECT_EQ(f.v.state().slot[0].offset % 16, 0) << c.name;
            EXPECT_LT(f.v.state().slot[0].offset, from) << c.name;
        }
    }
}

TEST(OddInputs, APseudoFileBeyondTheLimitIsRefusedByName)
{
    ViewerFixture f;
    try {
        f.v.openInto(0, "/proc/self/pagemap");
        ADD_FAILURE() << "opened";
    } catch (const platform::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("/proc/self/pagemap"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("64 MiB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.v.state().fileFlags, 0);
}

// Each slot holds its file with a shared lock, so only the file's identity
// tells that the other slot already has it.
TEST(OddInputs, TheSameFileTwiceIsAlreadyOpenInTheOtherPanel)
{
    struct Case {
        const char* name;
        int (*make)(const char*, const char*); ///< makes the second name, or nothing
    };
    const Case cases[] = {{"same path", nullptr}, {"hard link", ::link}, {"symbolic link", ::symlink}};
    for (const Case& c : cases) {
        for (int first : {0, 1}) {
            ViewerFixture f;
            const std::string path = f.dir.write("one.bin", "abc");
            std::string second = path;
            if (c.make) {
                second = f.dir.path() + "/second";
                ASSERT_EQ(c.make(path.c_str(), second.c_str()), 0);
            }
            f.v.openInto(first, path);
            try {
                f.v.openInto(1 - first, second);
                ADD_FAILURE() << c.name << " opened twice";
            } catch (const platform::IoError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Cannot open file \"" + second + "\": The file is already open in the other panel.")
                    << c.name;
            }
            EXPECT_EQ(f.v.state().fileFlags, 1 << first) << c.name;
            EXPECT_EQ(f.v.state().panel[1 - first].fileLen, 0) << c.name << ": nothing of it was taken";

            // Once the other slot holds another file, it opens.
            f.v.openInto(first, f.dir.write("other.bin", "xyz"));
            f.v.openInto(1 - first, second);
            EXPECT_TRUE(f.ui.errors.empty()) << c.name;
            EXPECT_EQ(f.v.state().fileFlags, 3) << c.name;
        }
    }
}

TEST(OddInputs, OnlyTheFirstDoubleDashLeavesTheCommandLine)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(viewer::commandLinePaths({"--", "-reverse"}), V{"-reverse"});
    EXPECT_EQ(viewer::commandLinePaths({"-style", "X"}), (V{"-style", "X"})) << "not ours, so names";
    EXPECT_EQ(viewer::commandLinePaths({"a", "--", "--"}), (V{"a", "--"}));
    EXPECT_EQ(viewer::commandLinePaths({}), V{});
}
