// The alignment table: where an offset of one file stands in the other at,
// inside and past each kind of hunk, with the whole answer and with part of
// it; finding hunks for stepping; the totals; hunks that cannot follow.
#include "FilePair.h"
#include "compare/Aligner.h"
#include "viewer/AlignmentTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using compare::Hunk;
using compare::HunkKind;
using viewer::AlignmentTable;
using viewer::Counterpart;

namespace {

constexpr HunkKind C = HunkKind::Changed;
constexpr HunkKind I = HunkKind::Inserted;
constexpr HunkKind D = HunkKind::Deleted;

// The first offset is the hunk's place in file 1, the second its place in file 2. For an insertion
// or a deletion one of them is only a place between bytes, as that file holds none of the hunk.
Hunk hunk(HunkKind kind, std::int64_t at1, std::int64_t at2, std::int64_t length)
{
    // The head stays empty, so these hunks carry places and a length but no bytes of either file.
    return Hunk{kind, {at1, at2}, length, {}};
}

/// File 1 of 1000 bytes made into file 2 of 991: the shift after each hunk
/// is 0, +5, +5, -12, -9, -9. Hunks 4 and 5 start at one offset of file 1.
const std::vector<Hunk>& sixHunks()
{
    // Each file 2 offset is the file 1 offset plus the shift so far, which an edit here must keep
    // or append refuses the list: 300 + 5 = 305, 400 + 5 = 405, then 500 - 12 = 488. Hunk 5 starts
    // where hunk 4 ends in file 2, 488 + 3 = 491, with no equal byte between them. The list is
    // static, so the reference returned and spans over it stay valid.
    static const std::vector<Hunk> hunks = {
        hunk(C, 100, 100, 4),  // 0
        hunk(I, 200, 200, 5),  // 1
        hunk(C, 300, 305, 2),  // 2
        hunk(D, 400, 405, 17), // 3
        hunk(I, 500, 488, 3),  // 4
        hunk(C, 500, 491, 6),  // 5
    };
    return hunks;
}

AlignmentTable completeTable()
{
    // The lengths must agree with the last shift: 1000 - 9 = 991.
    AlignmentTable t(1000, 991);
    t.append(sixHunks());
    // Without this the table would still count as partial, and offsets past hunk 5 would come back
    // unsettled.
    t.finish();
    return t;
}

// One lookup: the file the offset belongs to (0 or 1), the offset, and the offset wanted in the
// other file.
struct Facing {
    int file;
    std::int64_t offset;
    std::int64_t want;
    const char* where;
};

} // namespace

TEST(AlignmentTable, CounterpartAtInsideAndPastEachKindOfHunk)
{
    const AlignmentTable t = completeTable();
    // Where only one file holds bytes, a place has two possible answers, and the table gives the
    // earlier one. File 1's 200 gets 200 and not 205, while 201 gets 201 + 5 = 206. The way back
    // therefore need not return to the start: 417 leads to 405 in file 2, and 405 leads to 400.
    const Facing cases[] = {
        {0, 0, 0, "the first byte, before any hunk"},
        {0, 50, 50, "before any hunk"},
        {0, 100, 100, "at a change"},
        {0, 103, 103, "at a change's last byte"},
        {0, 104, 104, "just past a change of shift 0"},
        {0, 199, 199, "just before an insertion's place"},
        {0, 200, 200, "at an insertion's place: where the inserted bytes start"},
        {0, 201, 206, "just past an insertion: shifted by its length"},
        {0, 300, 305, "at a change after the insertion"},
        {0, 301, 306, "inside that change"},
        {0, 302, 307, "just past it"},
        {0, 399, 404, "just before a deletion"},
        {0, 400, 405, "at a deletion: its place in file 2"},
        {0, 410, 405, "inside a deletion: its place in file 2"},
        {0, 416, 405, "at a deletion's last byte"},
        {0, 417, 405, "just past a deletion: 17 bytes fewer"},
        {0, 418, 406, "the byte after that"},
        {0, 500, 488, "where an insertion and a change share file 1's offset: the insertion first"},
        {0, 501, 492, "inside the change that follows the insertion"},
        {0, 505, 496, "at that change's last byte"},
        {0, 506, 497, "past both"},
        {0, 999, 990, "the last byte"},
        {0, 1000, 991, "the end"},
        {1, 0, 0, "file 2's first byte"},
        {1, 102, 102, "file 2: inside a change"},
        {1, 200, 200, "file 2: at inserted bytes, their place in file 1"},
        {1, 204, 200, "file 2: the last inserted byte"},
        {1, 205, 200, "file 2: just past the inserted bytes"},
        {1, 206, 201, "file 2: the byte after that"},
        {1, 306, 301, "file 2: inside the change after the insertion"},
        {1, 404, 399, "file 2: just before a deletion's place"},
        {1, 405, 400, "file 2: at a deletion's place, where the deleted bytes start"},
        {1, 406, 418, "file 2: just past a deletion's place"},
        {1, 488, 500, "file 2: at the second insertion"},
        {1, 490, 500, "file 2: its last byte"},
        {1, 491, 500, "file 2: the change that follows it"},
        {1, 496, 505, "file 2: that change's last byte"},
        {1, 497, 506, "file 2: past both"},
        {1, 991, 1000, "file 2: the end"},
    };
    for (const Facing& c : cases) {
        SCOPED_TRACE(c.where);
        // The comparison covers the settled flag too: in a finished table even the end offsets,
        // 1000 and 991, are settled.
        EXPECT_EQ(t.counterpart(c.file, c.offset), (Counterpart{c.want, true}));
    }
}

// The frontier is the end of the last hunk appended, in each file's own offsets. Answers before it
// are final; from it on they are the offset moved by the last shift, marked unsettled until more
// hunks or finish() come.
TEST(AlignmentTable, PartialResultsGuessPastTheFrontierByTheLastShift)
{
    AlignmentTable t(1000, 991);
    EXPECT_EQ(t.counterpart(0, 300), (Counterpart{300, false})) << "nothing known: shift 0, unsettled";
    EXPECT_EQ(t.frontier(0), 0);

    t.append(std::span(sixHunks()).first(3));
    // Hunk 2 ends at 300 + 2 in file 1 and 305 + 2 in file 2; the difference of the two ends is
    // the last shift, 5.
    EXPECT_EQ(t.frontier(0), 302);
    EXPECT_EQ(t.frontier(1), 307);
    EXPECT_EQ(t.lastShift(), 5);
    EXPECT_EQ(t.counterpart(0, 250), (Counterpart{255, true})) << "before a hunk found: settled";
    EXPECT_EQ(t.counterpart(0, 301), (Counterpart{306, true})) << "inside the last hunk";
    EXPECT_EQ(t.counterpart(0, 302), (Counterpart{307, false})) << "at the frontier: the next byte may differ";
    EXPECT_EQ(t.counterpart(0, 600), (Counterpart{605, false}));
    EXPECT_EQ(t.counterpart(1, 605), (Counterpart{600, false}));

    // The deletion arrives: the guess past it changes, the answers before stay.
    t.append(sixHunks()[3]);
    // A deletion moves the frontier in file 1 only, to 400 + 17 = 417, and in file 2 it falls back
    // from 307's side of the gap to the deletion's place, 405. The shift becomes 405 - 417 = -12,
    // so the guess for 600 drops from 605 to 588.
    EXPECT_EQ(t.frontier(0), 417);
    EXPECT_EQ(t.frontier(1), 405);
    EXPECT_EQ(t.counterpart(0, 250), (Counterpart{255, true}));
    EXPECT_EQ(t.counterpart(0, 410), (Counterpart{405, true}));
    EXPECT_EQ(t.counterpart(0, 600), (Counterpart{588, false}));

    t.append(std::span(sixHunks()).subspan(4));
    // Having all six hunks does not complete the table, since another could still follow; only
    // finish() settles the tail. The answer for 600 is 591 before and after it, and just the flag
    // changes.
    EXPECT_FALSE(t.complete());
    EXPECT_EQ(t.counterpart(0, 600), (Counterpart{591, false}));
    t.finish();
    EXPECT_TRUE(t.complete());
    EXPECT_EQ(t.counterpart(0, 600), (Counterpart{591, true}));
    EXPECT_EQ(t.frontier(0), 1000);
    EXPECT_EQ(t.frontier(1), 991);
}

TEST(AlignmentTable, FindsHunksForSteppingInEitherFile)
{
    const AlignmentTable t = completeTable();
    using Opt = std::optional<std::size_t>;
    // A hunk covers its start but not its end: the change at 100 of length 4 holds 100 to 103. An
    // insertion has no bytes in file 1, yet it is found at the one offset where it stands.
    EXPECT_EQ(t.hunkAt(0, 99), Opt{});
    EXPECT_EQ(t.hunkAt(0, 100), Opt{0});
    EXPECT_EQ(t.hunkAt(0, 104), Opt{});
    EXPECT_EQ(t.hunkAt(0, 200), Opt{1}) << "an insertion's place in file 1";
    EXPECT_EQ(t.hunkAt(1, 204), Opt{1});
    EXPECT_EQ(t.hunkAt(1, 205), Opt{});
    EXPECT_EQ(t.hunkAt(0, 416), Opt{3});
    EXPECT_EQ(t.hunkAt(1, 405), Opt{3}) << "a deletion's place in file 2";
    EXPECT_EQ(t.hunkAt(0, 500), Opt{4}) << "the insertion before the change at the same offset";
    EXPECT_EQ(t.hunkAt(0, 501), Opt{5});

    EXPECT_EQ(t.firstFrom(0, 0), Opt{0});
    EXPECT_EQ(t.firstFrom(0, 101), Opt{1});
    EXPECT_EQ(t.firstFrom(0, 500), Opt{4});
    // Hunk 4 starts at 488 in file 2, before 489, so the search passes it although 489 lies inside
    // it. Only a hunk's start counts here, unlike in hunkAt.
    EXPECT_EQ(t.firstFrom(1, 489), Opt{5});
    EXPECT_EQ(t.firstFrom(0, 501), Opt{});
    // The bound is strict, whereas firstFrom includes its offset. From 500 this skips both hunks
    // that start there and gives hunk 3.
    EXPECT_EQ(t.lastBefore(0, 100), Opt{});
    EXPECT_EQ(t.lastBefore(0, 101), Opt{0});
    EXPECT_EQ(t.lastBefore(0, 500), Opt{3});
    EXPECT_EQ(t.lastBefore(1, 1000), Opt{5});

    // F6 and Shift+F6 from hunk to hunk, through the two at one offset.
    std::vector<std::size_t> forward;
    // Stepping needs the offsets of both files. Hunks 4 and 5 both start at 500 in file 1 and
    // differ only in file 2, 488 against 491; with file 1's offset alone, a strict step from hunk
    // 4 would jump over hunk 5. Starting at -1 lets a hunk at offset 0 count as well.
    std::int64_t at1 = -1, at2 = -1;
    while (const Opt i = t.next(at1, at2)) {
        forward.push_back(*i);
        at1 = t.record(*i).at[0];
        at2 = t.record(*i).at[1];
    }
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    std::vector<std::size_t> back;
    // The walk back starts from the ends of both files, which lie after every hunk's start.
    at1 = 1000, at2 = 991;
    while (const Opt i = t.previous(at1, at2)) {
        back.push_back(*i);
        at1 = t.record(*i).at[0];
        at2 = t.record(*i).at[1];
    }
    EXPECT_EQ(back, (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(t.next(150, 150), Opt{1}) << "from a page between hunks";
    EXPECT_EQ(t.previous(150, 150), Opt{0});
}

TEST(AlignmentTable, TotalsPerKindAndHunksAsFound)
{
    AlignmentTable t(1000, 991);
    // A copy, because the shared list must stay without bytes for the other tests.
    Hunk withBytes = sixHunks()[0];
    withBytes.head.count[0] = withBytes.head.count[1] = 4;
    for (int i = 0; i < 4; ++i) {
        withBytes.head.bytes[0][i] = static_cast<std::uint8_t>(0x10 + i);
        withBytes.head.bytes[1][i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    t.append(withBytes);
    t.append(std::span(sixHunks()).subspan(1));
    EXPECT_EQ(t.size(), 6u);
    // Each total is the number of hunks, then their bytes: changes 4 + 2 + 6 = 12, insertions 5 +
    // 3 = 8, one deletion of 17.
    EXPECT_EQ(t.total(C), (viewer::HunkTotal{3, 12}));
    EXPECT_EQ(t.total(I), (viewer::HunkTotal{2, 8}));
    EXPECT_EQ(t.total(D), (viewer::HunkTotal{1, 17}));
    const Hunk back = t.hunk(0);
    EXPECT_EQ(back.kind, C);
    EXPECT_EQ(back.length, 4);
    EXPECT_EQ(back.head.count[1], 4);
    EXPECT_EQ(back.head.bytes[1][3], 0xF3);
    EXPECT_EQ(back.head.bytes[0][0], 0x10);
    EXPECT_EQ(t.hunk(3).at[1], 405);
}

TEST(AlignmentTable, RefusesHunksThatCannotFollow)
{
    struct Bad {
        Hunk hunk;
        const char* why;
    };
    // After three hunks the frontier is 302 and 307 and the shift is 5, so a hunk at 310 must
    // stand at 315 in file 2. The last two keep that shift and fail by length alone: 990 + 11 =
    // 1001 is past 1000, and 1000 + 9 = 1009 is past 1004.
    const Bad cases[] = {
        {hunk(C, 301, 306, 1), "starts inside the last hunk in file 1"},
        {hunk(C, 310, 310, 1), "leaves the shift of the equal bytes before it"},
        {hunk(C, 310, 315, 0), "empty"},
        {hunk(D, 990, 995, 11), "reaches past file 1's end"},
        {hunk(I, 995, 1000, 9), "reaches past file 2's end"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.why);
        AlignmentTable t(1000, 1004);
        t.append(std::span(sixHunks()).first(3));
        EXPECT_THROW(t.append(c.hunk), std::invalid_argument);
        // A refused hunk leaves the table as it was, with neither its count nor its frontier
        // moved.
        EXPECT_EQ(t.size(), 3u);
        EXPECT_EQ(t.frontier(0), 302);
    }
    AlignmentTable t(1000, 991);
    t.finish();
    // This same hunk is accepted by an open table of these lengths; here finish() has closed it.
    EXPECT_THROW(t.append(sixHunks()[0]), std::invalid_argument);
}

TEST(AlignmentTable, BytesFacingEachOtherOutsideHunksAreEqual)
{
    // A real pair: random bytes with insertions, deletions and changes. Every
    // byte outside the hunks must face an equal byte, and the counterpart
    // lead back to where it came from.
    std::mt19937 rng(3);
    std::string a(200000, '\0');
    for (char& c : a)
        c = static_cast<char>(rng());
    std::string b = a;
    // The edits run from the back of the file to the front, so each offset is still file 1's own
    // when it is used.
    b.insert(150000, std::string(300, '\x11'));
    b.erase(90000, 17);
    b[60000] = static_cast<char>(b[60000] ^ 0x55);
    b.insert(30000, "\x01\x02\x03\x04\x05");
    const testing_support::FilePair files(a, b);
    compare::Aligner aligner(files.fd[0], files.len[0], files.fd[1], files.len[1]);
    AlignmentTable t(files.len[0], files.len[1]);
    aligner.forEachHunk([&](const Hunk& h) {
        t.append(h);
        return true;
    });
    t.finish();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t.total(I), (viewer::HunkTotal{2, 305}));
    EXPECT_EQ(t.total(D), (viewer::HunkTotal{1, 17}));
    for (std::int64_t p = 0; p < files.len[0]; ++p) {
        // At an insertion's place the counterpart is the first inserted byte, not the equal one,
        // so comparing bytes there would fail.
        if (t.hunkAt(0, p))
            continue; // in a hunk, or where inserted bytes stand before it
        const Counterpart q = t.counterpart(0, p);
        // Assertions stop at the first bad byte; expectations would report each of up to 200000.
        ASSERT_TRUE(q.settled);
        ASSERT_EQ(a[static_cast<std::size_t>(p)], b[static_cast<std::size_t>(q.offset)]) << "at " << p;
        // Back from file 2 to where it came from; only the byte after
        // deleted bytes comes back to their start, the place they stand at.
        const std::optional<std::size_t> deletion = t.hunkAt(1, q.offset);
        // In the six hunks' terms, file 1's 417 faces 405, where the deletion stands, and the
        // plain way back gives 400. The deletion's end in file 1, 400 + 17, is the byte that
        // started the trip.
        const std::int64_t back = deletion ? t.record(*deletion).end(0) : t.counterpart(1, q.offset).offset;
        ASSERT_EQ(back, p) << "at " << p;
        if (deletion) {
            ASSERT_EQ(t.counterpart(1, q.offset).offset, t.record(*deletion).at[0]);
        }
    }
}

namespace {

// Where bytes about to be overwritten stand, in the six hunks' table:
// within an equal stretch (and what faces them), inside one hunk that
// holds them, or across an edge (a hunk's, or the place of bytes only the
// other file holds).
TEST(AlignmentTableEdits, WhereOverwrittenBytesStand)
{
    using Kind = AlignmentTable::Standing::Kind;
    // A run of n bytes from at in one file, and how it should stand. For an equal stretch, index
    // is the number of hunks before it and other is where its first byte stands in the other file.
    struct Case {
        int file;
        std::int64_t at, n;
        Kind kind;
        std::size_t index;
        std::int64_t other;
        const char* where;
    };
    // Standing is asked about bytes, not places, so its answer can differ from counterpart's: the
    // byte at 200 in file 1 faces 205, though counterpart gives 200. A run of two from 199 is
    // across because the inserted bytes stand between its bytes.
    const Case cases[] = {
        {0, 0, 100, Kind::Equal, 0, 0, "the whole stretch before the first hunk"},
        {0, 50, 51, Kind::Across, 0, 0, "into the first change"},
        {0, 101, 2, Kind::InHunk, 0, 0, "inside the first change"},
        {0, 199, 1, Kind::Equal, 1, 199, "the byte before an insertion's place"},
        {0, 199, 2, Kind::Across, 0, 0, "over an insertion's place"},
        {0, 200, 1, Kind::Equal, 2, 205, "the byte after an insertion's place, facing +5"},
        {1, 200, 5, Kind::InHunk, 1, 0, "the inserted bytes in file 2"},
        {0, 405, 2, Kind::InHunk, 3, 0, "inside the deleted bytes in file 1"},
        {1, 404, 2, Kind::Across, 0, 0, "over a deletion's place in file 2"},
        {0, 990, 10, Kind::Equal, 6, 981, "the tail, facing -9"},
        {0, 995, 10, Kind::Across, 0, 0, "past the end"},
    };
    const AlignmentTable t = completeTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const AlignmentTable::Standing s = t.standing(c.file, c.at, c.n);
        EXPECT_EQ(s.kind, c.kind);
        if (c.kind == Kind::Equal) {
            EXPECT_EQ(s.index, c.index);
            EXPECT_EQ(s.other, c.other);
        }
    }
    // Nothing is known of a table still being filled.
    AlignmentTable partial(1000, 991);
    partial.append(sixHunks()[0]);
    // Byte 10 lies well before the only hunk, where counterpart would already be settled, yet
    // standing gives no equal stretch until finish().
    EXPECT_EQ(partial.standing(0, 10, 1).kind, Kind::Across);
}

// A hunk copied across goes, and the edited file's later offsets move by
// what it grew; putting it back gives the table as it was.
TEST(AlignmentTableEdits, ResolvingAHunkMovesTheEditedFileAndRestoringUndoesIt)
{
    struct Case {
        std::size_t index;
        int edited;
        std::int64_t delta;
        const char* what;
    };
    const Case cases[] = {
        {1, 1, -5, "an insertion copied up into file 2 is deleted there"},
        {1, 0, +5, "an insertion copied into file 1 is inserted there"},
        {3, 1, +17, "a deletion copied into file 2 puts the bytes back"},
        {2, 0, 0, "a change keeps every offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlignmentTable t = completeTable();
        // Both hunks are copied out before resolve, which removes the one and moves the other. The
        // later restore needs the removed hunk with its old offsets. Each case must name a hunk
        // that has another after it.
        const Hunk gone = t.hunk(c.index);
        const Hunk after = t.hunk(c.index + 1);
        const std::int64_t length = t.length(c.edited);
        t.resolve(c.index, c.edited);
        EXPECT_EQ(t.size(), 5u);
        EXPECT_EQ(t.length(c.edited), length + c.delta);
        // The following hunk has taken over the index. With the insertion at 200 removed from file
        // 2, hunk 2 goes from 305 to 300 there and stays at 300 in file 1.
        EXPECT_EQ(t.hunk(c.index).at[c.edited], after.at[c.edited] + c.delta);
        EXPECT_EQ(t.hunk(c.index).at[1 - c.edited], after.at[1 - c.edited]);
        const auto ofKind = std::count_if(sixHunks().begin(), sixHunks().end(), [&](const Hunk& h) { return h.kind == gone.kind; });
        // Counted from the full list, so the insertions go from 2 to 1 and the single deletion to
        // 0.
        EXPECT_EQ(t.total(gone.kind).places, ofKind - 1);
        t.restore(c.index, gone, c.edited);
        ASSERT_EQ(t.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(t.hunk(i).at[0], sixHunks()[i].at[0]);
            EXPECT_EQ(t.hunk(i).at[1], sixHunks()[i].at[1]);
        }
        EXPECT_EQ(t.length(c.edited), length);
    }
    AlignmentTable partial(1000, 991);
    partial.append(sixHunks()[0]);
    // Only a finished table can be resolved; a partial one refuses with the same exception as a
    // hunk that cannot follow.
    EXPECT_THROW(partial.resolve(0, 1), std::invalid_argument);
}

} // namespace
