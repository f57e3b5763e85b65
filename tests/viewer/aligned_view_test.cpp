// The aligned comparison as the viewer draws it: the lower page follows the
// upper one through the table, cells are coloured by the hunks, F6 steps
// from hunk to hunk, and the shift keys and turning it off leave it. The
// fake window's canvas measures w = 10 and h = 20: hex cell c of page row t
// stands at x = 100 + 30c, row t at y = 38 + 20t.
#include "ViewerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

using compare::Hunk;
using compare::HunkKind;
using dump::Colour;

namespace {

/// File 1: 0x200 bytes counting up. File 2: the same with 5 bytes inserted
/// before file 1's $40, and file 1's byte $80 changed (file 2's $85).
struct Aligned : testing_support::ViewerFixture {
    std::string a, b;
    Aligned()
    {
        for (int i = 0; i < 0x200; ++i)
            a += static_cast<char>(i * 7 + 1);
        b = a.substr(0, 0x40) + std::string(5, '\xEE') + a.substr(0x40);
        b[0x85] = static_cast<char>(b[0x85] ^ 0x5A);
        v.openInto(0, dir.write("a", a));
        v.openInto(1, dir.write("b", b));
    }
    static Hunk hunk(HunkKind kind, std::int64_t at1, std::int64_t at2, std::int64_t length)
    {
        Hunk h;
        h.kind = kind;
        h.at[0] = at1;
        h.at[1] = at2;
        h.length = length;
        return h;
    }
    /// The table as the aligner finds it on this pair.
    void alignAll()
    {
        v.startAlignment();
        v.alignment()->append(hunk(HunkKind::Inserted, 0x40, 0x40, 5));
        v.alignment()->append(hunk(HunkKind::Changed, 0x80, 0x85, 1));
        v.alignment()->finish();
        v.alignmentGrew(0);
    }
    const testing_support::RecordingCanvas::Op* cell(int panel, int k) const
    {
        return ui.canvas[panel].textAt(100 + 30 * (k % 16), 38 + 20 * (k / 16));
    }
    std::int64_t upper() const { return v.state().slot[0].offset; }
};

} // namespace

TEST(AlignedView, PageSpanningAnInsertionAndAChangeIsColouredByTheHunks)
{
    Aligned f;
    f.alignAll();
    EXPECT_EQ(f.v.lowerOffset(), 0);
    struct Want {
        int panel, k;
        Colour font, ground;
    };
    const Want wants[] = {
        {0, 0x3F, Colour::Black, Colour::White},    // before the insertion
        {0, 0x40, Colour::Black, Colour::White},    // file 1's byte the insertion stands before: equal
        {1, 0x40, Colour::Black, Colour::OnlyHere}, // the five inserted bytes
        {1, 0x44, Colour::Black, Colour::OnlyHere},
        {1, 0x45, Colour::Black, Colour::White},    // displaced rows are still equal
        {0, 0x7F, Colour::Black, Colour::White},
        {0, 0x80, Colour::Red, Colour::White},      // the change, in each file's own place
        {1, 0x85, Colour::Red, Colour::White},
        {1, 0x80, Colour::Black, Colour::White},    // differs from upper cell $80, yet equal by the alignment
        {0, 0x81, Colour::Black, Colour::White},
    };
    for (const Want& w : wants) {
        const auto* op = f.cell(w.panel, w.k);
        ASSERT_NE(op, nullptr) << w.panel << " " << w.k;
        EXPECT_EQ(op->font, w.font) << "panel " << w.panel << " cell $" << std::hex << w.k;
        EXPECT_EQ(op->brush, w.ground) << "panel " << w.panel << " cell $" << std::hex << w.k;
    }
}

TEST(AlignedView, MovesKeepThePairLinedUpAndF6StepsThroughTheHunks)
{
    Aligned f;
    f.alignAll();
    f.v.stepForward(0x60);
    EXPECT_EQ(f.v.lowerOffset(), 0x65) << "past the insertion the lower page is 5 on";
    f.v.moveTo(0);

    f.v.nextHunk();
    EXPECT_EQ(f.upper(), 0x20) << "two rows above the insertion";
    EXPECT_EQ(f.v.lowerOffset(), 0x20);
    f.v.nextHunk();
    EXPECT_EQ(f.upper(), 0x60);
    EXPECT_EQ(f.v.lowerOffset(), 0x65);
    const int beeps = f.ui.beeps;
    f.v.nextHunk();
    EXPECT_EQ(f.ui.beeps, beeps + 1) << "no hunk after the last";
    EXPECT_EQ(f.upper(), 0x60);
    f.v.previousHunk();
    EXPECT_EQ(f.upper(), 0x20);
    f.v.previousHunk();
    EXPECT_EQ(f.ui.beeps, beeps + 2);

    // From a page moved elsewhere: the first hunk at or after its top.
    f.v.moveTo(0x70);
    f.v.nextHunk();
    EXPECT_EQ(f.upper(), 0x60);

    // A click on the map's mark of [$30, $50) shows the insertion at $40
    // as F6 does; a mark where no hunk starts shows the row it stands for.
    f.v.moveTo(0);
    f.v.showMarked(0x30, 0x50);
    EXPECT_EQ(f.upper(), 0x20);
    EXPECT_EQ(f.v.lowerOffset(), 0x20);
    f.v.showMarked(0x90, 0xA0);
    EXPECT_EQ(f.upper(), 0x90);
}

TEST(AlignedView, PartialTableIsUsedAtOnceAndPastItsFrontierNothingIsRed)
{
    Aligned f;
    f.v.startAlignment();
    f.v.alignment()->append(Aligned::hunk(HunkKind::Inserted, 0x40, 0x40, 5));
    f.v.alignmentGrew(0);
    // Past the frontier the change at $80 is not known yet: no red, on the
    // ground of what is not aligned yet.
    for (const std::int64_t at : {0x80, 0x81}) {
        EXPECT_NE(f.cell(0, at)->font, Colour::Red) << at;
        EXPECT_EQ(f.cell(0, at)->brush, Colour::NotAligned) << at;
    }
    EXPECT_EQ(f.cell(1, 0x42)->brush, Colour::OnlyHere);
    EXPECT_EQ(f.cell(0, 0x3F)->brush, Colour::White) << "behind the frontier";
    f.v.nextHunk();
    EXPECT_EQ(f.upper(), 0x20);
    f.v.nextHunk(); // the change is not found yet
    EXPECT_EQ(f.upper(), 0x20);
}

// A page the job has not reached is lined up where it is, by a search
// around it, not by the last shift the job has found (which moves on as it
// finds more): with nothing found yet, $60 faces $65, past the insertion.
TEST(AlignedView, APageAheadOfTheJobIsLinedUpWhereItIs)
{
    Aligned f;
    f.v.startAlignment();
    f.v.moveTo(0x60);
    EXPECT_EQ(f.v.lowerOffset(), 0x65);
    EXPECT_EQ(f.cell(0, 0x60)->brush, Colour::NotAligned) << "still drawn as not aligned";
    f.v.alignment()->append(Aligned::hunk(HunkKind::Inserted, 0x40, 0x40, 5));
    f.v.alignmentGrew(0);
    EXPECT_EQ(f.v.lowerOffset(), 0x65);
}

// F6 or Shift+F6 that the table cannot answer yet waits for the job, which
// runs on another thread, and then lands where the finished alignment says:
// F6 from $70 on the change at $80; Shift+F6 from $90, past everything the
// job has found, on the same change, not the insertion before it.
TEST(AlignedView, F6AheadOfTheJobWaitsForIt)
{
    struct Step {
        std::int64_t from;
        bool forward;
    };
    for (const Step step : {Step{0x70, true}, Step{0x90, false}}) {
        Aligned f;
        f.v.startAlignment();
        auto job = f.v.alignTask([] {}, 4096);
        ASSERT_TRUE(job);
        f.v.moveTo(step.from);
        auto move = f.v.differenceTask(step.forward, 4096);
        ASSERT_TRUE(move);
        viewer::AlignOutcome outcome;
        std::thread worker([&] {
            const std::atomic<bool> never{false};
            outcome = job->run(never, {});
        });
        move->runHere(); // waits for the job as far as it needs
        worker.join();
        job->finish(outcome);
        EXPECT_EQ(f.upper(), 0x60) << step.from;
        EXPECT_EQ(f.v.lowerOffset(), 0x65) << step.from;
        EXPECT_EQ(f.ui.beeps, 0) << step.from;
    }
}

TEST(AlignedView, ShiftKeysAndTurningItOffLeaveIt)
{
    {
        Aligned f;
        f.alignAll();
        f.v.stepForward(0x60);
        f.v.shiftBy(1);
        EXPECT_FALSE(f.v.aligned());
        EXPECT_EQ(f.v.state().shift, 6) << "the shift shown, then one more";
        EXPECT_EQ(f.ui.events.back(), "aligned off");
        EXPECT_EQ(f.cell(0, 1)->font, Colour::Red) << "byte k against byte k under the new shift";
    }
    {
        Aligned f;
        f.alignAll();
        f.v.stepForward(0x60);
        f.v.stopAlignment();
        EXPECT_FALSE(f.v.aligned());
        EXPECT_EQ(f.v.lowerOffset(), 0x65) << "the place shown stays, as the shift keys and F7 leave it";
        EXPECT_EQ(f.v.state().shift, 5);
        EXPECT_EQ(f.cell(0, 0x00)->font, Colour::Black) << "$60 against $65: lined up as before";
    }
    {
        Aligned f;
        f.alignAll();
        f.v.openInto(1, f.dir.write("c", f.a));
        EXPECT_FALSE(f.v.aligned()) << "a new file drops the table of the pair before";
    }
}

// The cursor's counterpart, which the values panel reads and the lower panel
// frames, is the byte the alignment puts opposite it, not the one the shift
// would: past 5 inserted bytes, file 1's $41 faces file 2's $46.
TEST(AlignedView, TheCursorsCounterpartIsTheOneTheAlignmentGives)
{
    Aligned f;
    f.alignAll();
    f.v.nextHunk(); // the insertion: the cursor on file 1's $40
    ASSERT_EQ(f.v.cursor().slot, 0);
    EXPECT_EQ(f.v.cursor().at, 0x40);
    f.v.moveCursor(1);
    EXPECT_EQ(viewer::counterpart(f.v.state()), 0x46);
    f.v.nextHunk(); // the change: file 1's $80 against file 2's $85
    EXPECT_EQ(f.v.cursor().at, 0x80);
    EXPECT_EQ(viewer::cursorValues(f.v.state(), dump::ByteOrder::Little).at[1], 0x85);
    f.v.stopAlignment(); // the place shown stays as a shift
    EXPECT_EQ(viewer::counterpart(f.v.state()), 0x85);
}

// Leaving the aligned comparison by a shift key is one change of the pair,
// told to the window once, and the viewer remembers why until the pair is
// aligned again, so that the window can say "F5 aligns again" whatever it
// starts anew meanwhile.
TEST(AlignedView, AShiftKeyLeavingItIsToldOnceAndRemembered)
{
    struct Case {
        const char* key;
        void (*press)(viewer::Viewer&);
        std::int64_t shift; ///< after the key, from the shift shown ($5 at $60)
    };
    const Case cases[] = {
        {"Alt+Right", [](viewer::Viewer& v) { v.shiftBy(1); }, 6},
        {"Alt+Shift+Right", [](viewer::Viewer& v) { v.shiftUpperBy(1); }, 4},
        {"Alt+Home", [](viewer::Viewer& v) { v.resetShift(); }, 0},
        {"Alt+PageDown past the end", [](viewer::Viewer& v) { v.shiftBy(0x1000); }, 5},
    };
    for (const Case& c : cases) {
        Aligned f;
        f.alignAll();
        f.v.stepForward(0x60);
        const int beeps = f.ui.beeps;
        f.ui.events.clear();
        c.press(f.v);
        EXPECT_FALSE(f.v.aligned()) << c.key;
        EXPECT_EQ(f.v.state().shift, c.shift) << c.key;
        EXPECT_EQ(f.ui.shiftChanges, 1) << c.key << ": one change, told once";
        EXPECT_EQ(std::count(f.ui.events.begin(), f.ui.events.end(), "aligned off"), 1) << c.key;
        EXPECT_TRUE(f.v.alignmentLeftByShift()) << c.key;
        EXPECT_EQ(f.ui.beeps - beeps, c.shift == 5 ? 1 : 0) << c.key << ": only the key that cannot move beeps";
        f.v.startAlignment();
        EXPECT_FALSE(f.v.alignmentLeftByShift()) << c.key << ": aligned again";
    }
    {
        Aligned f;
        f.alignAll();
        f.v.shiftBy(1);
        f.v.openInto(1, f.dir.write("c", f.b));
        EXPECT_FALSE(f.v.alignmentLeftByShift()) << "another file: a new pair, nothing left";
    }
    {
        Aligned f; // outside the aligned comparison a shift key is a plain change
        f.v.shiftBy(1);
        EXPECT_EQ(f.ui.shiftChanges, 1);
        EXPECT_TRUE(std::find(f.ui.events.begin(), f.ui.events.end(), "aligned off") == f.ui.events.end());
        EXPECT_FALSE(f.v.alignmentLeftByShift());
    }
}

// F7 searches from the shift the pages showed: it leaves the aligned
// comparison first (told at once, as a search may be cancelled), then tells
// the shift it found.
TEST(AlignedView, ResynchronisingLeavesItAndTellsEachChangeOnce)
{
    Aligned f;
    f.alignAll();
    f.v.stepForward(0x60); // the lower page at $65: the shift shown is +5
    f.v.resynchronise();
    EXPECT_FALSE(f.v.aligned());
    EXPECT_TRUE(f.v.alignmentLeftByShift());
    EXPECT_EQ(std::count(f.ui.events.begin(), f.ui.events.end(), "aligned off"), 1);
    EXPECT_LE(f.ui.shiftChanges, 2);
}

// F6 and Shift+F6 mean "next hunk" in the aligned comparison on the route
// every caller takes (the window's job, the tests, the benchmarks).
TEST(AlignedView, NextDifferenceStepsThroughTheHunks)
{
    Aligned f;
    f.alignAll();
    f.v.nextDifference();
    EXPECT_EQ(f.upper(), 0x20) << "two rows above the insertion at $40";
    f.v.nextDifference();
    EXPECT_EQ(f.upper(), 0x60) << "two rows above the change at $80";
    const int beeps = f.ui.beeps;
    f.v.nextDifference();
    EXPECT_EQ(f.upper(), 0x60);
    EXPECT_EQ(f.ui.beeps, beeps + 1) << "no hunk after the last";
    f.v.previousDifference();
    EXPECT_EQ(f.upper(), 0x20);
}
