// Edits held in memory: copying a difference from one file into the other
// (a hunk of the aligned comparison, a run of the plain one, a selection),
// typing bytes over the cursor, and undo and redo, checked against the
// bytes the files should hold afterwards, built by hand.
#include "ViewerFixture.h"

#include "platform/ByteSource.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>
#include <iterator>
#include <random>
#include <tuple>
#include <string>

using compare::HunkKind;

namespace {

/// The slot's content as the viewer reads it now.
std::string contentOf(const viewer::Viewer& v, int slot)
{
    const dump::Panel& p = v.state().panel[static_cast<std::size_t>(slot)];
    std::string out(static_cast<std::size_t>(p.fileLen), '\0');
    const std::int64_t got = platform::readAt(p.handle.source(), 0, out.data(), p.fileLen);
    EXPECT_EQ(got, p.fileLen);
    return out;
}

/// Equal bytes, or where they first differ (the contents are too long to print).
::testing::AssertionResult same(const std::string& is, const std::string& want)
{
    if (is == want)
        return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < is.size() && i < want.size() && is[i] == want[i])
        ++i;
    return ::testing::AssertionFailure() << "lengths " << is.size() << " and " << want.size() << ", first difference at "
                                         << i;
}

/// The aligned table as an edit script: file 1 with every hunk applied is
/// file 2, as the viewer reads them now.
bool tableRebuildsLower(const viewer::Viewer& v)
{
    const std::string one = contentOf(v, 0), two = contentOf(v, 1);
    const viewer::AlignmentTable* table = v.alignedView().table();
    std::string made;
    std::int64_t at = 0;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const compare::Hunk h = table->hunk(i);
        made += one.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(h.at[0] - at));
        if (h.kind != HunkKind::Deleted)
            made += two.substr(static_cast<std::size_t>(h.at[1]), static_cast<std::size_t>(h.length));
        at = h.at[0] + (h.kind == HunkKind::Inserted ? 0 : h.length);
    }
    made += one.substr(static_cast<std::size_t>(at));
    return made == two;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string randomBytes(std::mt19937& rng, std::size_t n)
{
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

struct Editing : testing_support::ViewerFixture {
    std::string a, b;

    void open(std::string first, std::string second)
    {
        a = std::move(first);
        b = std::move(second);
        v.openInto(0, dir.write("a", a));
        v.openInto(1, dir.write("b", b));
    }
    void alignFully()
    {
        v.startAlignment();
        auto job = v.alignTask([] {}, 4096);
        ASSERT_TRUE(job);
        job->runHere();
        ASSERT_TRUE(v.alignment()->complete());
    }
};

TEST(Editing, NothingChangesWhileEditingIsOff)
{
    Editing f;
    f.open("abcdefgh", "abXdefgh");
    f.v.pressAt(0, 100 + 30 * 2, 38, false);
    f.v.editing().copyAcross(0);
    f.v.editing().typeHexDigit(1);
    f.v.editing().typeHexDigit(2);
    EXPECT_TRUE(same(contentOf(f.v, 1), "abXdefgh"));
    EXPECT_FALSE(f.v.modified(0));
    EXPECT_FALSE(f.v.modified(1));
    EXPECT_FALSE(f.v.editing().canUndo());
}

// Copying every hunk of an aligned pair from the upper file into the lower
// makes the lower file the upper one, each copy leaving the table's other
// hunks where they face; undoing every copy gives the lower file back, and
// redoing them makes it the upper one again.
TEST(Editing, CopyingEveryHunkAcrossMakesTheFilesEqualAndUndoGivesThemBack)
{
    std::mt19937 rng(7);
    const std::string base = randomBytes(rng, 6000);
    for (int from : {0, 1}) {
        SCOPED_TRACE(from);
        Editing f;
        // A change, two insertions (one at the start) and a deletion, and
        // a tail only the lower file holds.
        std::string lower = randomBytes(rng, 9) + base.substr(0, 1000) + "CHANGED!" + base.substr(1008, 2000) +
                            randomBytes(rng, 300) + base.substr(3008, 1500) + base.substr(4600) + "tail";
        f.open(base, lower);
        f.v.editing().setOn(true);
        f.alignFully();
        const std::size_t hunks = f.v.alignment()->size();
        ASSERT_GE(hunks, 5u);
        for (std::size_t i = 0; i < hunks; ++i) {
            f.v.nextHunk();
            const std::size_t before = f.v.alignment()->size();
            f.v.editing().copyAcross(from);
            EXPECT_EQ(f.v.alignment()->size(), before - 1) << "hunk " << i;
        }
        EXPECT_EQ(f.v.alignment()->size(), 0u);
        EXPECT_TRUE(same(contentOf(f.v, 1 - from), contentOf(f.v, from)));
        EXPECT_TRUE(same(contentOf(f.v, from), from == 0 ? base : lower));
        EXPECT_TRUE(f.v.modified(1 - from));
        EXPECT_FALSE(f.v.modified(from));

        for (std::size_t i = 0; i < hunks; ++i)
            f.v.editing().undo();
        EXPECT_FALSE(f.v.editing().canUndo());
        EXPECT_TRUE(same(contentOf(f.v, 0), base));
        EXPECT_TRUE(same(contentOf(f.v, 1), lower));
        EXPECT_FALSE(f.v.modified(1 - from));
        EXPECT_EQ(f.v.alignment()->size(), hunks); // every hunk back in its place

        for (std::size_t i = 0; i < hunks; ++i)
            f.v.editing().redo();
        EXPECT_TRUE(same(contentOf(f.v, 1 - from), contentOf(f.v, from)));
        EXPECT_EQ(f.v.alignment()->size(), 0u);
    }
}

TEST(Editing, UndoShowsThePlaceWhereTheEditHappened)
{
    std::mt19937 rng(3);
    const std::string base = randomBytes(rng, 0x4000);
    std::string lower = base;
    lower[0x3210] = static_cast<char>(lower[0x3210] ^ 1);
    Editing f;
    f.open(base, lower);
    f.v.editing().setOn(true);
    f.v.nextDifference();
    const std::int64_t shown = f.v.state().slot[0].offset;
    f.v.editing().copyAcross(0);
    f.v.moveTo(0);
    f.v.editing().undo();
    EXPECT_EQ(f.v.state().slot[0].offset, shown);
    EXPECT_EQ(f.v.cursor().at, 0x3210);
    EXPECT_TRUE(same(contentOf(f.v, 1), lower));
}

// The plain comparison copies the run of differing bytes at the cursor,
// also where one file's tail is the run.
TEST(Editing, PlainComparisonCopiesTheRunAtTheCursor)
{
    struct Case {
        const char* name;
        std::string upper, lower;
        int from;
        std::int64_t cursor; // in the upper file
        std::string expectLower, expectUpper;
        std::int64_t shift = 0;
    };
    const Case cases[] = {
        {"change", "0123456789abcdef", "0123XYZ789abcdef", 0, 5, "0123456789abcdef", "0123456789abcdef"},
        {"change upwards", "0123456789abcdef", "0123XYZ789abcdef", 1, 4, "0123XYZ789abcdef", "0123XYZ789abcdef"},
        {"upper tail", "0123456789abcdef", "0123456789", 0, 12, "0123456789abcdef", "0123456789abcdef"},
        {"lower tail deleted", "0123456789", "0123456789abcdef", 0, 9, "0123456789abcdef", "0123456789"},
        // Under a shift of 2 the upper $4 faces the lower $6.
        {"under a shift", "0123456789abcdef", "XX0123Z56789abcdef", 0, 4, "XX0123456789abcdef", "0123456789abcdef", 2},
        {"a shifted tail", "0123456789abcdef", "XX0123456789", 0, 12, "XX0123456789abcdef", "0123456789abcdef", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing f;
        f.open(c.upper, c.lower);
        f.v.editing().setOn(true);
        f.v.shiftBy(c.shift);
        f.v.pressAt(0, 100 + 30 * static_cast<int>(c.cursor % 16), 38, false);
        ASSERT_EQ(f.v.cursor().at, c.cursor);
        f.v.editing().copyAcross(c.from);
        if (std::string(c.name) == "lower tail deleted") {
            // Nothing differs at $9; the beep says so.
            EXPECT_TRUE(same(contentOf(f.v, 1), c.lower));
            EXPECT_EQ(f.ui.beeps, 1);
            continue;
        }
        EXPECT_TRUE(same(contentOf(f.v, 0), c.expectUpper));
        EXPECT_TRUE(same(contentOf(f.v, 1), c.from == 0 ? c.expectLower : c.expectUpper));
    }
}

TEST(Editing, TypedHexDigitsOverwriteTheCursorsByteAndMoveOn)
{
    Editing f;
    f.open("abcdefgh", "abcdefgh");
    f.v.editing().setOn(true);
    f.v.pressAt(1, 100 + 30 * 2, 38, false);
    f.v.editing().typeHexDigit(0x4);
    EXPECT_EQ(f.v.editing().heldDigit(), 0x4);
    EXPECT_TRUE(same(contentOf(f.v, 1), "abcdefgh"));
    f.v.editing().typeHexDigit(0x1);
    f.v.editing().typeHexDigit(0x4);
    f.v.editing().typeHexDigit(0x2);
    EXPECT_TRUE(same(contentOf(f.v, 1), "abABefgh"));
    EXPECT_EQ(f.v.cursor().at, 4);
    EXPECT_TRUE(f.v.modified(1));
    f.v.editing().undo();
    EXPECT_TRUE(same(contentOf(f.v, 1), "abAdefgh"));
    f.v.editing().undo();
    EXPECT_FALSE(f.v.modified(1));
    f.v.editing().undo(); // nothing left: a beep
    EXPECT_EQ(f.ui.beeps, 1);
}

// Bytes typed in the aligned comparison: in an equal stretch they become a
// change in the table, in place, as a fresh alignment of the edited files
// finds it; inside a change the table stands; undo and redo follow.
TEST(Editing, TypedBytesInTheAlignedComparisonKeepTheTableTrue)
{
    std::mt19937 rng(21);
    const std::string base = randomBytes(rng, 0x3000);
    std::string lower = base.substr(0, 0x400) + "INSERTED" + base.substr(0x400);
    lower[0x1008] = static_cast<char>(lower[0x1008] ^ 0x33); // a change at file 1's $1000
    Editing f;
    f.open(base, lower);
    f.v.editing().setOn(true);
    f.alignFully();
    ASSERT_EQ(f.v.alignment()->size(), 2u);
    const auto hunksNow = [&] {
        std::vector<std::tuple<HunkKind, std::int64_t, std::int64_t, std::int64_t>> out;
        for (std::size_t i = 0; i < f.v.alignment()->size(); ++i) {
            const compare::Hunk h = f.v.alignment()->hunk(i);
            out.emplace_back(h.kind, h.at[0], h.at[1], h.length);
        }
        return out;
    };
    // The lower file's $2008 (file 1's $2000), in an equal stretch after the
    // insertion: a change of two bytes comes in between the hunks.
    f.v.moveTo(0x2000); // the lower page starts at its counterpart, $2008
    f.v.pressAt(1, 100, 38, false);
    ASSERT_EQ(f.v.cursor().at, 0x2008);
    const int typed = static_cast<int>(static_cast<unsigned char>(~lower[0x2008])) ;
    f.v.editing().typeHexDigit(typed >> 4);
    f.v.editing().typeHexDigit(typed & 15);
    f.v.editing().typeHexDigit((typed >> 4) ^ 1);
    f.v.editing().typeHexDigit(typed & 15);
    ASSERT_TRUE(f.v.aligned());
    EXPECT_EQ(f.ui.edited.back(), std::make_pair(1, true));
    EXPECT_EQ(f.v.alignment()->size(), 4u); // one change a byte, as typed
    EXPECT_EQ(std::get<1>(hunksNow()[2]), 0x2000);
    EXPECT_EQ(std::get<2>(hunksNow()[2]), 0x2008);
    EXPECT_TRUE(tableRebuildsLower(f.v));

    // Inside the change at $1000 the table stands as it is.
    f.v.moveTo(0x1000);
    f.v.pressAt(1, 100, 38, false);
    ASSERT_EQ(f.v.cursor().at, 0x1008);
    f.v.editing().typeHexDigit(0);
    f.v.editing().typeHexDigit(0);
    EXPECT_EQ(f.v.alignment()->size(), 4u);
    EXPECT_EQ(f.ui.edited.back(), std::make_pair(1, true));
    EXPECT_TRUE(tableRebuildsLower(f.v));

    const auto before = hunksNow();
    for (int i = 0; i < 3; ++i)
        f.v.editing().undo();
    EXPECT_TRUE(same(contentOf(f.v, 1), lower));
    EXPECT_EQ(f.v.alignment()->size(), 2u);
    EXPECT_TRUE(tableRebuildsLower(f.v));
    for (int i = 0; i < 3; ++i)
        f.v.editing().redo();
    EXPECT_EQ(hunksNow(), before);
    EXPECT_TRUE(tableRebuildsLower(f.v));
}

// What the window reads besides the pages reads the edited content too:
// the count, the next difference, Find, the values panel, a copied
// selection.
TEST(Editing, ScansAndReadingsSeeTheEditsAtOnce)
{
    Editing f;
    f.open(std::string(0x300, 'a'), std::string(0x300, 'a'));
    f.v.editing().setOn(true);
    f.v.moveTo(0x200);
    f.v.pressAt(1, 100 + 30 * 4, 38, false); // the lower file's $204
    for (int d : {0x5, 0xA, 0x5, 0xB})
        f.v.editing().typeHexDigit(d); // "Z[" at $204

    const compare::DiffCount count = f.v.countTask()->runHere();
    EXPECT_EQ(count.differing, 2);
    EXPECT_EQ(count.first, 0x204);

    const compare::FindResult found = f.v.findTask(1, "Z[", {}, true, 0)->runHere();
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.offset, 0x204);
    EXPECT_FALSE(f.v.findTask(0, "Z[", {}, true, 0)->runHere().found());

    f.v.moveTo(0x200); // Find showed the match two rows down
    f.v.pressAt(1, 100 + 30 * 4, 38, false);
    ASSERT_EQ(f.v.cursor().at, 0x204);
    const viewer::CursorValues values = viewer::cursorValues(f.v.state(), dump::ByteOrder::Little);
    ASSERT_FALSE(values.rows.empty());
    EXPECT_TRUE(values.rows.front().differs);
    f.v.pressAt(1, 100 + 30 * 3, 38, false);
    f.v.dragTo(1, 100 + 30 * 6, 38);
    EXPECT_EQ(f.v.selectedBytes(), "aZ[a");

    f.v.moveTo(0);
    f.v.nextDifference();
    EXPECT_EQ(f.v.state().slot[0].offset, 0x1E0); // two rows above the difference's row
}

TEST(Editing, OpeningAnotherFileAsksAndCancelKeepsTheChanges)
{
    Editing f;
    f.open("abcdefgh", "abXdefgh");
    f.v.editing().setOn(true);
    f.v.pressAt(0, 100 + 30 * 2, 38, false);
    f.v.editing().copyAcross(0);
    ASSERT_TRUE(f.v.modified(1));
    f.ui.settleAnswers = {false};
    f.v.openInto(1, f.dir.write("c", "other"));
    EXPECT_TRUE(same(contentOf(f.v, 1), "abcdefgh"));
    EXPECT_TRUE(f.v.modified(1));
    f.ui.settleAnswers = {true};
    f.v.openInto(1, f.dir.write("c", "other"));
    EXPECT_TRUE(same(contentOf(f.v, 1), "other"));
    EXPECT_FALSE(f.v.modified(1));
    EXPECT_FALSE(f.v.editing().canUndo());
}

// Random copies, typed bytes, undo and redo on random and repeating
// content, in both comparisons, against plain strings edited the same way.
TEST(Editing, RandomEditsMatchAPlainModel)
{
    for (int repeating = 0; repeating < 2; ++repeating) {
        SCOPED_TRACE(repeating);
        std::mt19937 rng(11 + repeating);
        const auto make = [&](std::size_t n) {
            return repeating ? std::string(n, '\0').replace(0, n, n, '\xFF') : randomBytes(rng, n);
        };
        std::string upper = make(3000);
        std::string lower = upper;
        for (int k = 0; k < 12; ++k) {
            const std::size_t at = rng() % (lower.size() - 50);
            const int kind = static_cast<int>(rng() % 3);
            if (kind == 0)
                lower.replace(at, 5, randomBytes(rng, 5));
            else if (kind == 1)
                lower.insert(at, randomBytes(rng, rng() % 40 + 1));
            else
                lower.erase(at, rng() % 40 + 1);
        }
        Editing f;
        f.open(upper, lower);
        f.v.editing().setOn(true);
        std::vector<std::pair<std::string, std::string>> history{{upper, lower}};
        std::size_t now = 0;
        for (int step = 0; step < 200; ++step) {
            const int what = static_cast<int>(rng() % 6);
            if (what == 0 && now > 0) {
                f.v.editing().undo();
                --now;
            } else if (what == 1 && now + 1 < history.size()) {
                f.v.editing().redo();
                ++now;
            } else {
                if (step % 20 == 0) {
                    if (f.v.aligned())
                        f.v.stopAlignment();
                    else
                        f.alignFully();
                }
                const int slot = static_cast<int>(rng() % 2);
                const std::int64_t len = f.v.state().panel[static_cast<std::size_t>(slot)].fileLen;
                if (len == 0)
                    continue;
                f.v.pressAt(slot, 100, 38, false); // the page's first byte
                f.v.moveTo(static_cast<std::int64_t>(rng() % static_cast<unsigned>(len)) & ~std::int64_t{15});
                const std::size_t stepsBefore = f.v.editing().undoSteps();
                if (what == 2) {
                    f.v.editing().typeHexDigit(static_cast<int>(rng() % 16));
                    f.v.editing().typeHexDigit(static_cast<int>(rng() % 16));
                } else {
                    f.v.nextDifference();
                    f.v.editing().copyAcross(static_cast<int>(rng() % 2));
                }
                // A command that made a step: what it left is the model's
                // next state, and the steps undone before are gone.
                if (f.v.editing().undoSteps() > stepsBefore) {
                    ASSERT_EQ(f.v.editing().undoSteps(), now + 1);
                    history.resize(now + 1);
                    history.emplace_back(contentOf(f.v, 0), contentOf(f.v, 1));
                    now = history.size() - 1;
                    if (what == 2) {
                        // A typed byte changes that byte alone.
                        const auto& [u, l] = history[now - 1];
                        const std::string& was = slot == 0 ? u : l;
                        const std::string& is = slot == 0 ? history[now].first : history[now].second;
                        ASSERT_EQ(was.size(), is.size());
                        int differing = 0;
                        for (std::size_t i = 0; i < was.size(); ++i)
                            differing += was[i] != is[i];
                        ASSERT_LE(differing, 1);
                    }
                }
            }
            ASSERT_TRUE(same(contentOf(f.v, 0), history[now].first)) << "step " << step;
            ASSERT_TRUE(same(contentOf(f.v, 1), history[now].second)) << "step " << step;
            if (f.v.aligned() && f.v.alignment()->complete()) {
                ASSERT_TRUE(tableRebuildsLower(f.v)) << "step " << step;
            }
        }
        // Saved, each file holds what the model says, and the window reads
        // the same from the files it now holds.
        for (int s = 0; s < 2; ++s) {
            auto save = f.v.editing().saveTask(s, std::nullopt);
            ASSERT_TRUE(save);
            const auto outcome = save->runHere();
            ASSERT_FALSE(outcome.failure);
            EXPECT_FALSE(f.v.modified(s));
        }
        EXPECT_TRUE(same(readFile(f.dir.path() + "/a"), history[now].first));
        EXPECT_TRUE(same(readFile(f.dir.path() + "/b"), history[now].second));
        EXPECT_TRUE(same(contentOf(f.v, 0), history[now].first));
        EXPECT_TRUE(same(contentOf(f.v, 1), history[now].second));
        EXPECT_FALSE(f.v.editing().canUndo()); // the history went with the old files
        // The window holds the new files with its shared lock: a writer that
        // asks for an exclusive one is kept out.
        for (const char* name : {"/a", "/b"}) {
            const int fd = ::open((f.dir.path() + name).c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
    }
}

} // namespace
