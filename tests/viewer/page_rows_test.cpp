// A page of another number of rows than sixteen (the rows follow the
// window): the page keys, the last page, the copy, the searches and the
// cursor all go by the page the panels show.
#include "FakeFrontend.h"
#include "TempDir.h"
#include "ViewerFixture.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using viewer::Viewer;

namespace {

struct Rows : testing_support::ViewerFixture {
    /// A file of n bytes counting 0, 1, ... 250 in slot 0, on a page of rows.
    void load(int rows, std::size_t n)
    {
        v.setPageRows(rows);
        v.state().panelHeight = 40 + rows * 20;
        std::string a(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            a[i] = static_cast<char>(i % 251);
        v.openInto(0, dir.write("a.bin", a));
        ui.clearDrawing();
    }
    std::int64_t off() const { return v.state().slot[0].offset; }
};

std::size_t lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(PageRows, TheRowsAreKeptWithinOneAndTheLargestPage)
{
    testing_support::ViewerFixture f;
    EXPECT_EQ(f.v.pageRows(), 16) << "sixteen unless the window says otherwise";
    EXPECT_FALSE(f.v.setPageRows(16));
    const struct {
        int asked, rows;
    } cases[] = {{24, 24}, {0, 1}, {-5, 1}, {dump::kMaxPageRows + 1, dump::kMaxPageRows}, {1 << 30, dump::kMaxPageRows}};
    for (const auto& c : cases) {
        f.v.setPageRows(c.asked);
        EXPECT_EQ(f.v.pageRows(), c.rows) << c.asked;
        EXPECT_EQ(f.v.state().panel[0].pageSize, c.rows * 16);
        EXPECT_EQ(f.v.state().panel[1].pageSize, c.rows * 16);
    }
}

TEST(PageRows, PageKeysLastPageAndCopyGoByThePageShown)
{
    // 24 rows: a page of $180 bytes; eight pages $C00.
    Rows r;
    r.load(24, 0x1000);
    struct Step {
        void (Viewer::*move)();
        std::int64_t want;
    };
    const Step steps[] = {{&Viewer::forwardOnePage, 0x180}, {&Viewer::forwardEightPages, 0xD80},
                          {&Viewer::backOnePage, 0xC00},    {&Viewer::backEightPages, 0},
                          {&Viewer::moveToEnd, 0xF00}}; // $FFF lies on page 10, at 10 * $180
    for (const Step& s : steps) {
        (r.v.*s.move)();
        EXPECT_EQ(r.off(), s.want);
    }
    EXPECT_EQ(r.ui.beeps, 0);

    r.v.moveTo(0);
    r.v.copyPage(0);
    const std::string& copied = r.ui.clipboard;
    EXPECT_NE(copied.find(" 0000170: "), std::string::npos) << "the page's 24th row";
    EXPECT_EQ(copied.find(" 0000180: "), std::string::npos);
    EXPECT_EQ(lines(r.v.state().panel[0].copyText), 24u);
    const auto* lastRow = r.ui.canvas[0].textAt(0, 38 + 23 * 20);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_EQ(lastRow->text, " 0000170:");
}

TEST(PageRows, NextDifferenceSkipsWhatTheLargerPageAlreadyShows)
{
    // Differences at $150 and $300. Sixteen rows end at $100, so the first
    // lies on a later page; thirty-two end at $200 and show it already.
    for (const int rows : {16, 32}) {
        Rows r;
        r.load(rows, 0x400);
        std::string b(0x400, '\0');
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>(i % 251);
        b[0x150] = 'x';
        b[0x300] = 'y';
        r.v.openInto(1, r.dir.write("b.bin", b));
        r.v.nextDifference();
        EXPECT_EQ(r.off(), rows == 16 ? 0x130 : 0x2E0) << rows << " rows: two rows above the difference";
    }
}

TEST(PageRows, TheCursorLeavesTheLargerPageByWholeRows)
{
    Rows r;
    r.load(24, 0x1000);
    r.v.moveCursor(0x170); // the last row of the page: it stays
    EXPECT_EQ(r.off(), 0);
    r.v.moveCursor(0x10); // $180, one row past it: the page moves one row
    EXPECT_EQ(r.off(), 0x10);
    EXPECT_EQ(r.v.cursor().at, 0x180);
}

TEST(PageRows, TheAlignedComparisonJudgesEveryRowOfTheLargerPage)
{
    // File 2 is file 1 with 5 bytes inserted before file 1's $140 and file
    // 1's byte $180 changed (file 2's $185): both below a page of sixteen rows.
    testing_support::ViewerFixture f;
    f.v.setPageRows(32);
    f.v.state().panelHeight = 40 + 32 * 20;
    std::string a;
    for (int i = 0; i < 0x300; ++i)
        a += static_cast<char>('A' + i % 26);
    std::string b = a.substr(0, 0x140) + std::string(5, '#') + a.substr(0x140);
    b[0x185] = 'z';
    f.v.openInto(0, f.dir.write("a", a));
    f.v.openInto(1, f.dir.write("b", b));
    f.v.display().setTextMarks(true);
    f.v.startAlignment();
    compare::Hunk inserted, changed;
    inserted.kind = compare::HunkKind::Inserted;
    inserted.at[0] = inserted.at[1] = 0x140;
    inserted.length = 5;
    changed.kind = compare::HunkKind::Changed;
    changed.at[0] = 0x180;
    changed.at[1] = 0x185;
    changed.length = 1;
    f.v.alignment()->append(inserted);
    f.v.alignment()->append(changed);
    f.v.alignment()->finish();
    f.ui.clearDrawing();
    f.v.alignmentGrew(0);

    const auto cell = [&](int panel, int k) { return f.ui.canvas[panel].textAt(100 + 30 * (k % 16), 38 + 20 * (k / 16)); };
    ASSERT_NE(cell(1, 0x144), nullptr);
    EXPECT_EQ(cell(1, 0x144)->brush, dump::Colour::OnlyHere);
    EXPECT_EQ(cell(1, 0x145)->brush, dump::Colour::White);
    EXPECT_EQ(cell(0, 0x180)->font, dump::Colour::Red);
    EXPECT_EQ(cell(1, 0x185)->font, dump::Colour::Red);
    EXPECT_EQ(cell(1, 0x180)->font, dump::Colour::Black) << "equal by the alignment";
    // The changed byte's character is red in the text column too, at its column.
    const auto* upperText = f.ui.canvas[0].textAt(590, 38 + 20 * 0x18);
    ASSERT_NE(upperText, nullptr);
    EXPECT_EQ(upperText->font, dump::Colour::Red);
    EXPECT_EQ(upperText->text, std::string(1, a[0x180]));
    const auto* lowerText = f.ui.canvas[1].textAt(590 + 5 * 10, 38 + 20 * 0x18);
    ASSERT_NE(lowerText, nullptr);
    EXPECT_EQ(lowerText->text, "z");
    EXPECT_EQ(lowerText->font, dump::Colour::Red);

    // F6 places the page two rows above each hunk, as with sixteen rows.
    f.v.moveTo(0);
    f.v.nextHunk();
    EXPECT_EQ(f.v.state().slot[0].offset, 0x120);
}
