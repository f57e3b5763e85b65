/*
 * Drives a Viewer over a fake window through opening by slot, dialog, drop and command line, then
 * checks its state, status lines, error boxes and drawn cells. A failure takes one of two ways: a
 * failed size probe leaves openInto as platform::IoError, while an open that fails after a good
 * probe ends as boxes in ui.errors. Opening from the command line turns the first kind into a box
 * as well and goes on. In fileFlags slot 0 is bit 1 and slot 1 is bit 2, so 3 means comparison.
 * The fake window gathers errors and drawing across calls, so tests clear them just before the
 * step they judge.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "dump/PageFormatter.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::FakeFrontend;
using testing_support::TempDir;
using viewer::Viewer;

namespace {

/// A viewer over a fake window, with files made for the test.
struct Fixture : testing_support::ViewerFixture {
    std::string file(const std::string& name, const std::string& content) { return dir.write(name, content); }
    // Chosen when the second argument is a number; a string literal or std::string goes to the
    // overload above, which writes that exact content.
    std::string file(const std::string& name, std::size_t size, char fill = 'a')
    {
        return dir.write(name, std::string(size, fill));
    }
    std::int64_t offset(int s) const { return v.state().slot[s].offset; }
    /// The row address drawn first on panel p since the last clear, or "".
    std::string shownAddress(int p) const
    {
        // The first row's address stands at x = 0, y = 38. textAt gives null when nothing was
        // drawn there since the last clear, so an untouched panel yields "" and the test fails by
        // comparison rather than by a crash.
        const auto* op = ui.canvas[p].textAt(0, 38);
        return op ? op->text : "";
    }
};

std::string crlfLines(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\r\n";
    return s;
}

} // namespace

TEST(StatusText, WorkedExamples)
{
    EXPECT_EQ(viewer::statusText("D:\\Data\\Sample.bin", 70000), " D:\\Data\\Sample.bin (70000 / $11170 バイト)");
    EXPECT_EQ(viewer::statusText("e", 0), " e (0 / $0 バイト)");
    EXPECT_EQ(viewer::statusText("/tmp/データ.bin", 5), " /tmp/データ.bin (5 / $5 バイト)");
    // 5 * 2^30 does not fit in 32 bits, so a length narrowed on its way into either number would
    // show here.
    EXPECT_EQ(viewer::statusText("/x", std::int64_t{5} << 30), " /x (5368709120 / $140000000 バイト)");
}

// The window writes the line in its language's form through the same
// function; what a name holds is never read as a place for a number.
TEST(StatusText, InAnotherFormAndNamesThatLookLikeItsPlaces)
{
    EXPECT_EQ(viewer::statusText("/a.bin", 70000, " %1 (%2 / $%3 bytes)"), " /a.bin (70000 / $11170 bytes)");
    // The name itself holds %2. Were the places filled one after another over the growing text,
    // the name would turn into /10016.bin.
    EXPECT_EQ(viewer::statusText("/100%2.bin", 16), " /100%2.bin (16 / $10 バイト)");
    // A place may be used twice (%3 is 1 in hex both times) or left out, as the name and decimal
    // length are here. %4 and a lone % at the end are no places and stay as written.
    EXPECT_EQ(viewer::statusText("/x", 1, "%3:%3 %4 100%"), "1:1 %4 100%");
}

TEST(Open, FirstSlotShowsStatusBannerAndPage)
{
    Fixture f;
    const auto path = f.file("Sample.bin", 70000);
    f.v.openInto(0, path);
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_EQ(f.ui.status[0], viewer::statusText(path, 70000));
    EXPECT_EQ(f.ui.status[0], " " + path + " (70000 / $11170 バイト)") << "the path in its own case";
    EXPECT_EQ(f.ui.banner.substr(0, 2), "  ");
    EXPECT_EQ(f.ui.bannerColour, dump::Colour::Black);
    EXPECT_EQ(f.v.state().fileFlags, 1);
    // One page is sixteen rows of 16 bytes, so 256 bytes are read however long the file is.
    EXPECT_EQ(f.v.state().panel[0].readLen, 256);
    EXPECT_TRUE(f.ui.copyEnabled[0]);
    EXPECT_FALSE(f.ui.copyEnabled[1]);
    EXPECT_EQ(f.shownAddress(0), " 0000000:");
}

TEST(Open, EmptyFileIsLoadedWithAnEmptyPage)
{
    Fixture f;
    f.v.openInto(0, f.file("empty", ""));
    EXPECT_EQ(f.v.state().fileFlags, 1);
    const auto shown = f.ui.status[0];
    const std::string tail = "/empty (0 / $0 バイト)";
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    // With no bytes there are no addresses either: the page text is bare line ends, seventeen of
    // them for a page of sixteen rows.
    EXPECT_EQ(f.v.state().panel[0].copyText, crlfLines(17));
}

TEST(Open, NonAsciiNamesOpenAndShow)
{
    Fixture f;
    const auto utf8 = f.file("データ.bin", "x");
    f.v.openInto(0, utf8);
    EXPECT_NE(f.ui.status[0].find("データ.bin"), std::string::npos);
    // A hex escape runs on for as long as hex digits follow. Here a backslash or the dot ends each
    // one, so the literal needs no splitting.
    const auto sjis = f.file("\x83\x66\x81\x5B\x83\x5E.bin", "y"); // データ in Shift_JIS bytes
    f.v.openInto(1, sjis);
    EXPECT_TRUE(f.ui.errors.empty());
    EXPECT_NE(f.ui.status[1].find("データ.bin"), std::string::npos);
    EXPECT_EQ(f.v.state().slot[1].fileName, sjis) << "the path is kept as given";
}

TEST(Open, SecondSlotDrawsTheComparisonAtZeroWithoutMovingTheSharedOffset)
{
    Fixture f;
    f.v.openInto(0, f.file("a", 0x400, 'a'));
    // Set directly, without a move, so nothing is drawn for it. The drawn page and the shared
    // offset can then be told apart: the open draws address 0, yet the next one-byte step goes
    // from $300 to $301.
    f.v.state().slot[0].offset = 0x300;
    f.ui.clearDrawing();
    f.v.openInto(1, f.file("b", 0x400, 'b'));
    EXPECT_EQ(f.v.state().fileFlags, 3);
    EXPECT_EQ(f.offset(0), 0x300);
    EXPECT_EQ(f.shownAddress(0), " 0000000:");
    EXPECT_EQ(f.ui.canvas[0].textAt(100, 38)->font, dump::Colour::Red);
    f.ui.clearDrawing();
    f.v.forwardOneByte();
    EXPECT_EQ(f.shownAddress(0), " 0000301:");
    EXPECT_EQ(f.shownAddress(1), " 0000301:");
}

TEST(Open, FirstSlotInComparisonModeDrawsOnlyItsOwnPanel)
{
    Fixture f;
    f.v.openInto(0, f.file("a", "abc"));
    f.v.openInto(1, f.file("b", "abcd"));
    EXPECT_EQ(f.v.state().lenNoticeCount, 1);
    f.ui.clearDrawing();
    f.ui.banner.clear();
    // Released by hand because openInto is called directly here, without the dialog that would
    // release the slot first.
    f.v.state().panel[0].handle.close();
    f.v.openInto(0, f.file("c", "xyzw"));
    EXPECT_EQ(f.ui.drawCount(1), 0u) << "panel 2 keeps its picture";
    // The new file's x differs from the b file's a at this cell, so a comparison would have drawn
    // it red. Black shows that the file was drawn alone.
    EXPECT_EQ(f.ui.canvas[0].textAt(100, 38)->font, dump::Colour::Black) << "no overlay";
    EXPECT_EQ(f.ui.bannerColour, dump::Colour::Black) << "the date";
    // The lengths were 3 and 4 when the notice was counted; now both files hold 4 bytes.
    EXPECT_EQ(f.v.state().lenNoticeCount, 0);
}

TEST(Open, SizeProbeFailureEscapesAfterStoringThePath)
{
    Fixture f;
    const auto good = f.file("good", "hello");
    f.v.openInto(0, good);
    const auto before = f.ui.status[0];
    const auto missing = f.dir.path() + "/missing";
    try {
        f.v.openInto(0, missing);
        FAIL() << "expected an I/O error";
    } catch (const platform::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
    }
    // The path is stored before the probe, while the status line and the length are replaced only
    // after it. A failed probe therefore leaves the new name beside the old file's length, the 5
    // bytes of "hello".
    EXPECT_EQ(f.v.state().slot[0].fileName, missing);
    EXPECT_EQ(f.ui.status[0], before);
    EXPECT_EQ(f.v.state().panel[0].fileLen, 5);
    // The copy still gives the page drawn before, under the path that failed.
    EXPECT_EQ(f.v.clipboardText(0).substr(0, missing.size()), missing);
}

TEST(Open, TheSameFileInBothSlotsIsRefused)
{
    Fixture f;
    const auto path = f.file("shared", "abc");
    f.v.openInto(0, path);
    EXPECT_THROW(f.v.openInto(1, path), platform::IoError);
    EXPECT_EQ(f.v.state().fileFlags, 1);
}

TEST(Open, ErrorBoxesOfEachFailureInOrder)
{
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // One viewer goes through all six failures, so a flag or an error box left behind by any of
    // them still shows in the checks after the loop.
    Fixture f;
    // Nobody opens this fifo for writing, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    const auto fifo = f.dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Case cases[] = {
        {"missing", f.dir.path() + "/nope", "No such file or directory"},
        {"directory", f.dir.path(), "Is a directory"},
        {"fifo", fifo, "Not a regular file"},
    };
    for (const auto& c : cases) {
        for (int slot = 0; slot < 2; ++slot) {
            try {
                f.v.openInto(slot, c.path);
                ADD_FAILURE() << c.name;
            } catch (const platform::IoError& e) {
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
            }
        }
    }
    EXPECT_EQ(f.v.state().fileFlags, 0);
    EXPECT_TRUE(f.ui.errors.empty()) << "the window shows escaped errors itself";
}

namespace {

/// While it lives, the process can open exactly one more descriptor. A
/// pseudo-file's probe needs one, its open two (the file and its copy), so
/// the probe passes and the open fails, as when a writer locks the file
/// between the two.
class OneFreeDescriptor {
public:
    OneFreeDescriptor()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // dup returns the lowest free number, and closing it frees that number again. The limit is
        // one above the highest number allowed: if 0 to 6 are taken, lowest is 7 and the limit 8,
        // so one open gets 7 and a second one fails. Descriptors already open keep working.
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit tight = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        tight.rlim_cur = static_cast<rlim_t>(lowest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~OneFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

} // namespace

TEST(Open, SecondSlotFailedOpenInComparisonModeShowsThreeBoxes)
{
    Fixture f;
    f.v.openInto(0, f.file("a", "abc"));
    f.v.openInto(1, f.file("b", "abc"));
    f.ui.errors.clear();
    // Closed before the limit is measured. Closed afterwards, its number would be a second free
    // one and the open might succeed.
    f.v.state().panel[1].handle.close();
    {
        // The inner block ends the tight limit before the checks, so that neither they nor the
        // next open run short of descriptors.
        OneFreeDescriptor tight;
        f.v.openInto(1, "/proc/version");
    }
    EXPECT_EQ(f.ui.errors,
              (std::vector<std::string>{"File Open error.", "File-2 Open error.", "File Open error."}));

    f.ui.errors.clear();
    f.v.state().panel[0].handle.close();
    {
        OneFreeDescriptor tight;
        f.v.openInto(0, "/proc/version");
    }
    // The same failure in slot 0 gives one box where slot 1 gave three, although both bits of
    // fileFlags were set before each.
    EXPECT_EQ(f.ui.errors, std::vector<std::string>{"File-1 Open error."});
}

TEST(OpenDialog, CancelLeavesTheSlotOpenAndChoosingReplacesIt)
{
    Fixture f;
    const auto a = f.file("a", "first");
    // The answers are taken in order, one for each chooseFile; nullopt stands for Cancel.
    f.ui.dialogAnswers = {a, std::nullopt};
    f.v.chooseFile(0);
    EXPECT_EQ(f.ui.dialogSlots.back(), 0); // its title and filter are the window's (see the window's tests)
    EXPECT_TRUE(f.ui.slot2Button);
    f.v.chooseFile(0); // Cancel
    EXPECT_TRUE(f.v.state().panel[0].handle.isOpen());
    f.ui.errors.clear();
    f.v.forwardOneByte();
    EXPECT_TRUE(f.ui.errors.empty()) << "still readable after Cancel";
    EXPECT_EQ(f.offset(0), 1);

    // A chosen file whose probe fails leaves the slot released: moves report it.
    f.ui.dialogAnswers = {f.dir.path() + "/gone"};
    // The old file is released once a path is chosen, before the probe. That is why the move below
    // finds no open file, whereas after Cancel the same move worked.
    EXPECT_THROW(f.v.chooseFile(0), platform::IoError);
    f.v.forwardOneByte();
    EXPECT_EQ(f.ui.errors, std::vector<std::string>{"File-1 Open error."});

    f.ui.slot2Button = false;
    f.ui.dialogAnswers = {f.file("b", "second")};
    f.v.chooseFile(1);
    EXPECT_EQ(f.ui.dialogSlots.back(), 1);
    EXPECT_FALSE(f.ui.slot2Button) << "only slot 1's dialog enables the button";
}

TEST(Drop, AlternatesSlotsWhateverHappened)
{
    Fixture f;
    const auto a = f.file("a", "aaa");
    const auto b = f.file("b", "bbb");
    f.v.openDropped(a);
    EXPECT_EQ(f.v.state().slot[0].fileName, a);
    EXPECT_TRUE(f.ui.slot2Button);
    f.v.openDropped(b);
    EXPECT_EQ(f.v.state().slot[1].fileName, b);
    EXPECT_THROW(f.v.openDropped(f.dir.path() + "/missing"), platform::IoError);
    // Slot 0 held this very file until the failed drop. Had it not let go, this open would be
    // refused as already open in the other panel.
    f.v.openDropped(a); // goes to slot 2 even though the last drop failed
    EXPECT_EQ(f.v.state().slot[1].fileName, a);
    // The failed drop did not clear slot 0's bit, so both bits are still set.
    EXPECT_EQ(f.v.state().fileFlags, 3);
    // Two names of 200 characters, since one of 400 would pass the 255 bytes that common Linux
    // filesystems allow for a single name. The whole path is over 400 characters long.
    const std::string longName = f.dir.path() + "/" + std::string(200, 'n') + "/" + std::string(200, 'm');
    ASSERT_EQ(::mkdir((f.dir.path() + "/" + std::string(200, 'n')).c_str(), 0755), 0);
    f.dir.write(std::string(200, 'n') + "/" + std::string(200, 'm'), "long");
    f.v.openDropped(longName);
    EXPECT_EQ(f.v.state().slot[0].fileName, longName) << "never cut";
    EXPECT_EQ(f.v.state().panel[0].fileLen, 4);
}

TEST(CommandLine, OpensOneOrTwoPathsAndGoesOnAfterAFailure)
{
    {
        Fixture f;
        EXPECT_FALSE(f.v.openCommandLine({}));
        f.v.startupRedraw();
        EXPECT_EQ(f.ui.drawCount(0) + f.ui.drawCount(1), 0u) << "nothing to redraw";
    }
    {
        Fixture f;
        // The result tells whether paths were given, not whether a file was opened: three paths
        // return true and open none of them.
        EXPECT_TRUE(f.v.openCommandLine({f.file("a", "a"), f.file("b", "b"), f.file("c", "c")}));
        EXPECT_EQ(f.v.state().fileFlags, 0);
    }
    {
        Fixture f;
        EXPECT_TRUE(f.v.openCommandLine({f.dir.path() + "/missing", f.file("b", "b")}));
        ASSERT_EQ(f.ui.errors.size(), 1u);
        EXPECT_NE(f.ui.errors[0].find("No such file or directory"), std::string::npos);
        // Bit 2 alone: the second path keeps slot 1 and does not move up into the slot that
        // failed.
        EXPECT_EQ(f.v.state().fileFlags, 2);
        f.ui.clearDrawing();
        f.v.startupRedraw();
        EXPECT_EQ(f.ui.drawCount(0), 0u);
        EXPECT_EQ(f.shownAddress(1), " 0000000:") << "slot 2 alone is redrawn";
    }
    {
        Fixture f;
        const auto same = f.file("same", "s");
        EXPECT_TRUE(f.v.openCommandLine({same, same}));
        ASSERT_EQ(f.ui.errors.size(), 1u);
        EXPECT_NE(f.ui.errors[0].find("already open in the other panel"), std::string::npos) << f.ui.errors[0];
        EXPECT_EQ(f.v.state().fileFlags, 1);
    }
}

TEST(CommandLine, StartupRedrawShowsBothPanelsCompared)
{
    Fixture f;
    f.v.openCommandLine({f.file("a", "abc"), f.file("b", "abd")});
    f.ui.clearDrawing();
    f.v.startupRedraw();
    EXPECT_EQ(f.shownAddress(0), " 0000000:");
    // x = 160 is 100 + 30 * 2, the third byte, where c meets d.
    EXPECT_EQ(f.ui.canvas[1].textAt(160, 38)->font, dump::Colour::Red);
}

TEST(CommandLine, TwoFilesDrawEachPanelOnceAndFile1AloneWhenFile2Fails)
{
    // The comparison draws both panels: anything drawn before it is lost work
    // at start-up. What each panel holds is one comparison's drawing.
    Fixture f;
    f.v.openCommandLine({f.file("a", "abc"), f.file("b", "abd")});
    // Copied before clearDrawing resets the counts. The redraw then draws one comparison; had file
    // 1 also been drawn alone during the open, opened[0] would be larger than the redraw's count.
    const std::size_t opened[2] = {f.ui.drawCount(0), f.ui.drawCount(1)};
    f.ui.clearDrawing();
    f.v.startupRedraw();
    EXPECT_EQ(opened[0], f.ui.drawCount(0));
    EXPECT_EQ(opened[1], f.ui.drawCount(1));
    EXPECT_TRUE(f.ui.errors.empty());

    // Two ways for file 2 to fail: a path that does not exist, and file 1's own path, for which
    // "a" is the mark here. Drawing file 1 was put off for the comparison, so it has to be made up
    // for once that falls away.
    for (const std::string& second : {std::string("missing"), std::string("a")}) {
        Fixture g;
        const std::string first = g.file("a", "abc");
        g.v.openCommandLine({first, second == "a" ? first : g.dir.path() + "/" + second});
        EXPECT_EQ(g.v.state().fileFlags, 1) << second;
        EXPECT_EQ(g.ui.errors.size(), 1u) << second;
        EXPECT_EQ(g.shownAddress(0), " 0000000:") << "file 1 drawn alone after all: " << second;
        EXPECT_EQ(g.ui.drawCount(1), 0u) << second;
    }
}

TEST(CommandLine, StartupRedrawKeepsAMoveMadeBeforeIt)
{
    // A key pressed before the redraw must not leave the panels showing a
    // page other than the current offset.
    Fixture f;
    // 600 bytes reach past the first page of 256, so the page key has a second page at $100 to go
    // to in both files.
    f.v.openCommandLine({f.file("a", std::string(600, 'a')), f.file("b", std::string(600, 'b'))});
    f.v.forwardOnePage();
    f.ui.clearDrawing();
    f.v.startupRedraw();
    EXPECT_EQ(f.shownAddress(0), " 0000100:");
    EXPECT_EQ(f.shownAddress(1), " 0000100:");
}

TEST(Quit, ClosesBothFiles)
{
    Fixture f;
    const auto a = f.file("a", "a");
    f.v.openCommandLine({a, f.file("b", "b")});
    f.v.closeFiles();
    // A second call finds both handles closed and has to leave them so, without an error.
    f.v.closeFiles();
    EXPECT_FALSE(f.v.state().panel[0].handle.isOpen());
    EXPECT_FALSE(f.v.state().panel[1].handle.isOpen());
    platform::FileHandle h;
    EXPECT_TRUE(h.open(a)) << "released";
}
