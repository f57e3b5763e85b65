// Files that change on disk while the viewer holds them: truncated, grown or
// rewritten in place at the same length (the viewer takes the new length,
// says so once, and F6, End, the steps and Copy work on it), deleted or
// renamed over (the open file stays what it was, and nothing is said).
#include "TempDir.h"
#include "ViewerFixture.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::FakeFrontend;
using testing_support::ViewerFixture;

namespace {

enum class Change { Truncate, Grow, Rewrite, Delete, RenameOver };

/// 1024 bytes, and the same with bytes 100, 600 and 900 changed.
std::string firstContent()
{
    std::string s(1024, '\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>(i * 7 % 251);
    return s;
}

std::string secondContent()
{
    std::string s = firstContent();
    for (std::size_t at : {100, 600, 900})
        s[at] = static_cast<char>(s[at] ^ 0x55);
    return s;
}

void change(const std::string& path, Change how, std::int64_t length, const std::string& dir)
{
    switch (how) {
    case Change::Truncate:
        ASSERT_EQ(::truncate(path.c_str(), length), 0);
        break;
    case Change::Grow: {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << std::string(static_cast<std::size_t>(length) - 1024, 'z');
        break;
    }
    case Change::Rewrite: {
        // The first file's bytes with byte 300 changed, written over the
        // same file; its time of writing set apart from the opening's, which
        // the clock's coarse ticks could otherwise make equal.
        std::string bytes = firstContent();
        bytes[300] = static_cast<char>(bytes[300] ^ 0x55);
        std::FILE* out = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        ASSERT_EQ(std::fclose(out), 0);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
    }
    case Change::Delete:
        ASSERT_EQ(::unlink(path.c_str()), 0);
        break;
    case Change::RenameOver: {
        const std::string other = dir + "/short.bin";
        std::ofstream(other, std::ios::binary) << "short";
        ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
        break;
    }
    }
}

/// What a viewer that opens the paths now copies of each slot at offset.
std::vector<std::string> freshExports(const std::vector<std::string>& paths, std::int64_t offset)
{
    FakeFrontend ui;
    viewer::Viewer v{ui};
    v.state().lineHeight = 20;
    v.state().panelHeight = 360;
    for (std::size_t s = 0; s < paths.size(); ++s)
        v.openInto(static_cast<int>(s), paths[s]);
    v.moveTo(offset);
    std::vector<std::string> out;
    for (std::size_t s = 0; s < paths.size(); ++s)
        out.push_back(v.clipboardText(static_cast<int>(s)));
    v.closeFiles();
    return out;
}

} // namespace

TEST(ChangedFile, ComparisonGoesOnWithTheLengthsTheFilesHaveNow)
{
    struct Case {
        const char* name;
        int slot;
        Change how;
        std::int64_t newLength;
        /// F6 from 0 until it beeps: the change at 100 is on the first page
        /// already; each later one lands two rows above its own row.
        std::vector<std::int64_t> stops;
        bool said;                       ///< the viewer says the file changed
        std::int64_t length[2];
        std::int64_t end; ///< End: the page of slot 0's last byte
    };
    const Case cases[] = {
        {"second truncated", 1, Change::Truncate, 700, {560, 656}, true, {1024, 700}, 768},
        {"first truncated", 0, Change::Truncate, 700, {560}, true, {700, 1024}, 512},
        {"first truncated to nothing", 0, Change::Truncate, 0, {}, true, {0, 1024}, 0},
        {"second grown", 1, Change::Grow, 1500, {560, 864}, true, {1024, 1500}, 768},
        {"first grown", 0, Change::Grow, 1500, {560, 864, 992}, true, {1500, 1024}, 1280},
        {"second rewritten at the same length", 1, Change::Rewrite, 1024, {256}, true, {1024, 1024}, 768},
        {"second deleted", 1, Change::Delete, 0, {560, 864}, false, {1024, 1024}, 768},
        // A new file in the old one's place (a save's rename) is taken up:
        // "short", five bytes that differ from the other file's first five,
        // and the other file's tail, one run from 0 on the first page.
        {"second renamed over", 1, Change::RenameOver, 5, {}, true, {1024, 5}, 768},
        {"first renamed over", 0, Change::RenameOver, 5, {}, true, {5, 1024}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f;
        const std::vector<std::string> paths = {f.dir.write("first.bin", firstContent()),
                                                f.dir.write("second.bin", secondContent())};
        f.v.openInto(0, paths[0]);
        f.v.openInto(1, paths[1]);
        f.v.moveTo(768); // a page the truncations cut into or past
        const bool keepsOld = c.how == Change::Delete;
        std::vector<std::string> expected;
        if (keepsOld)
            expected = freshExports(paths, c.end); // what the open files hold
        change(paths[static_cast<std::size_t>(c.slot)], c.how, c.newLength, f.dir.path());
        if (!keepsOld)
            expected = freshExports(paths, c.end);

        f.v.moveTo(0);
        std::vector<std::int64_t> stops;
        for (int k = 0; k < 10; ++k) {
            const int beeps = f.ui.beeps;
            f.v.nextDifference();
            if (f.ui.beeps != beeps)
                break;
            stops.push_back(f.v.state().slot[0].offset);
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_TRUE(f.ui.errors.empty()) << f.ui.errors.front();

        f.v.moveToEnd();
        EXPECT_EQ(f.v.state().slot[0].offset, c.end);
        for (int s = 0; s < 2; ++s) {
            f.v.copyPage(s);
            EXPECT_EQ(f.ui.clipboard, expected[static_cast<std::size_t>(s)]) << "copy of slot " << s;
            EXPECT_EQ(f.v.state().panel[s].fileLen, c.length[s]);
            EXPECT_EQ(f.ui.status[s], viewer::statusText(paths[static_cast<std::size_t>(s)], c.length[s]));
        }
        // Said once, however many commands met the new length.
        EXPECT_EQ(f.ui.changedFiles, c.said ? std::vector<int>{c.slot} : std::vector<int>{});
    }
}

// A file cut below the page on screen: the next key takes its new length,
// moves within it (the page of its last byte) and goes on from there; a
// file that grew lets the keys go past its old end.
TEST(ChangedFile, MovementKeysWorkOnTheNewLength)
{
    struct Case {
        const char* name;
        std::int64_t newLength;
        void (*press)(viewer::Viewer&);
        std::int64_t offset;
        int beeps;
    };
    const Case cases[] = {
        {"cut: +$100 beeps from the last page", 700, [](viewer::Viewer& v) { v.forwardOnePage(); }, 512, 1},
        {"cut: -$100 from the last page", 700, [](viewer::Viewer& v) { v.backOnePage(); }, 256, 0},
        {"cut: +1 from the last page", 700, [](viewer::Viewer& v) { v.forwardOneByte(); }, 513, 0},
        {"cut: -1 from the last page", 700, [](viewer::Viewer& v) { v.backOneByte(); }, 511, 0},
        {"cut: End", 700, [](viewer::Viewer& v) { v.moveToEnd(); }, 512, 0},
        {"cut: go to +0", 700, [](viewer::Viewer& v) { EXPECT_FALSE(v.goTo("+0")); }, 512, 0},
        {"cut to nothing: +1", 0, [](viewer::Viewer& v) { v.forwardOneByte(); }, 0, 1},
        {"grown: +$100 past the old end", 2000, [](viewer::Viewer& v) { v.forwardOnePage(); }, 1024, 0},
        {"grown: End", 2000, [](viewer::Viewer& v) { v.moveToEnd(); }, 1792, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f;
        const std::string path = f.dir.write("one.bin", firstContent());
        f.v.openInto(0, path);
        f.v.moveTo(768);
        if (c.newLength < 1024) {
            ASSERT_EQ(::truncate(path.c_str(), c.newLength), 0);
        } else {
            std::ofstream(path, std::ios::binary | std::ios::app) << std::string(c.newLength - 1024, 'z');
        }
        f.ui.clearDrawing();
        c.press(f.v);
        EXPECT_EQ(f.v.state().slot[0].offset, c.offset);
        EXPECT_EQ(f.ui.beeps, c.beeps);
        EXPECT_EQ(f.ui.status[0], viewer::statusText(path, c.newLength));
        EXPECT_EQ(f.ui.changedFiles, std::vector<int>{0});
        EXPECT_GT(f.ui.drawCount(0), 0u); // the page on screen is the new one
        // The page drawn holds what the file has there now.
        f.v.copyPage(0);
        EXPECT_EQ(f.ui.clipboard, freshExports({path}, c.offset)[0]);
    }
}

// A path that now names something no slot can hold (a FIFO put in the
// file's place): the slot keeps the file it holds and shows it as before.
TEST(ChangedFile, APathReplacedByWhatCannotBeOpenedKeepsTheFileHeld)
{
    ViewerFixture f;
    const std::string path = f.dir.write("first.bin", firstContent());
    f.v.openInto(0, path);
    const std::string fifo = f.dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::rename(fifo.c_str(), path.c_str()), 0);
    f.v.moveTo(0x100);
    EXPECT_TRUE(f.v.state().panel[0].handle.isOpen());
    EXPECT_EQ(f.v.state().panel[0].fileLen, 1024);
    EXPECT_EQ(f.v.state().panel[0].readLen, 256);
    EXPECT_TRUE(f.ui.errors.empty());
}
