/*
 * Opens small files in a viewer over a fake window, copies a slot's page with copyPage and
 * compares the fake clipboard with text built by hand. An export is the stored path, the heading
 * block, then rows of sixteen bytes, with bare line ends after a page that is not full. A file
 * must be opened into the slot first, and what is copied is the page last drawn successfully.
 */
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "platform/Cp932.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::bytes;
using testing_support::FakeFrontend;
using testing_support::TempDir;

namespace {

// The first line end finishes the path's line and the second leaves a blank one, so expected texts
// are simply path + kHead + rows.
const std::string kHead = "\r\n\r\n"
                          " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  \r\n"
                          "---------------------------------------------------------------------------- \r\n";

struct Copy : testing_support::ViewerFixture {
};

std::string emptyLines(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\r\n";
    return s;
}

} // namespace

TEST(Clipboard, HeadingAndRuleAreSeventySevenBytes)
{
    EXPECT_EQ(kHead.size(), 4 + 77 + 2 + 77 + 2u);
}

TEST(Clipboard, FullPartialAndEmptyPagesByteExact)
{
    Copy c;
    const auto path = c.dir.write("Mixed.Case.bin", std::string(256, '0') + "abc");
    c.v.openInto(0, path);
    c.v.copyPage(0);
    std::string full;
    for (int r = 0; r < 16; ++r) {
        std::string addr = " 00000" + std::string(1, "0123456789ABCDEF"[r]) + "0:";
        full += addr;
        for (int i = 0; i < 16; ++i)
            full += " 30";
        full += "  0000000000000000\r\n";
    }
    EXPECT_EQ(c.ui.clipboard, path + kHead + full) << "the path as stored, not upper-cased";

    c.v.forwardOnePage();
    c.v.copyPage(0);
    // Three bytes leave 13 cells of 3 columns empty, plus the 2-column gap: 41 spaces. The 18
    // trailing spaces do not shrink as bytes are added; a 4-byte row has the same 18.
    EXPECT_EQ(c.ui.clipboard,
              path + kHead + " 0000100: 61 62 63" + std::string(13 * 3 + 2, ' ') + "abc" + std::string(18, ' ') + "\r\n"
                  + emptyLines(17));

    Copy e;
    const auto empty = e.dir.write("empty", "");
    e.v.openInto(1, empty);
    e.v.copyPage(1);
    EXPECT_EQ(e.ui.clipboard, empty + kHead + emptyLines(17));
}

TEST(Clipboard, ShiftJisTextDecodesAsJapanese)
{
    Copy c;
    const auto path = c.dir.write("sj", bytes({0x82, 0xA0, 0x82, 0xA2, 0xB1, 0x41}));
    c.v.openInto(0, path);
    c.v.copyPage(0);
    // The clipboard holds CP932 bytes, so it is decoded before the search: 82 A0 and 82 A2 become
    // one character each, B1 a half-width one.
    const auto utf8 = platform::cp932ToUtf8(c.ui.clipboard);
    EXPECT_NE(utf8.find(" 0000000: 82 A0 82 A2 B1 41" + std::string(10 * 3 + 2, ' ') + "あいｱA"), std::string::npos);
}

TEST(Clipboard, ComparisonExportsEachSlotsOwnPageWithoutMarks)
{
    Copy c;
    const auto a = c.dir.write("a", "abcd");
    const auto b = c.dir.write("b", "abXd");
    c.v.openInto(0, a);
    c.v.openInto(1, b);
    c.v.copyPage(0);
    const auto one = c.ui.clipboard;
    c.v.copyPage(1);
    const auto two = c.ui.clipboard;
    EXPECT_EQ(one, a + kHead + " 0000000: 61 62 63 64" + std::string(12 * 3 + 2, ' ') + "abcd" + std::string(18, ' ')
                       + "\r\n" + emptyLines(17));
    EXPECT_EQ(two.substr(0, b.size()), b);
    EXPECT_NE(two.find("61 62 58 64"), std::string::npos);

    // Same page drawn alone gives the same export.
    Copy alone;
    const auto a2 = alone.dir.write("a", "abcd");
    alone.v.openInto(0, a2);
    alone.v.copyPage(0);
    // The two paths come from separate fixtures, so each is cut off by its own length before
    // comparing.
    EXPECT_EQ(alone.ui.clipboard.substr(a2.size()), one.substr(a.size()));
}

TEST(Clipboard, AfterAFailedDrawTheLastGoodPageIsExported)
{
    Copy c;
    const auto path = c.dir.write("a", std::string(300, 'q'));
    c.v.openInto(0, path);
    c.v.copyPage(0);
    const auto before = c.ui.clipboard;
    // 300 bytes give a second page, so moving forward has something to draw and runs into the
    // closed handle.
    c.v.state().panel[0].handle.close();
    c.v.forwardOnePage(); // the seek fails
    EXPECT_EQ(c.ui.errors, std::vector<std::string>{"File-1 Open error."});
    c.v.copyPage(0);
    EXPECT_EQ(c.ui.clipboard, before);
}
