// The hunks of Aligner. Fixtures are made of "low" bytes (1 to $7F) with
// "high" bytes ($80 to $FF) where something is inserted or changed, so a
// difference starts exactly where the fixture puts it and never agrees by
// chance; the expected offsets follow from how each fixture is put together.
#include "FilePair.h"
#include "compare/Aligner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using compare::Aligner;
using compare::Hunk;
using compare::HunkKind;
using compare::ScanStatus;
using testing_support::FilePair;

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;

std::string bytesIn(std::size_t n, unsigned seed, int lowest, int count)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(lowest + static_cast<int>(rng() % static_cast<unsigned>(count)));
    return s;
}
std::string low(std::size_t n, unsigned seed) { return bytesIn(n, seed, 1, 0x7F); }
std::string high(std::size_t n, unsigned seed = 99) { return bytesIn(n, seed, 0x80, 0x80); }

/// Low bytes unrelated to low(n, seed') for another seed, but high at both
/// ends: a stretch that differs first and last and agrees by chance about
/// every 127th byte in between, so no search lines it up and no single run
/// covers it.
std::string unlike(std::size_t n, unsigned seed)
{
    return high(1, seed) + low(n - 2, seed) + high(1, seed + 1);
}

std::string part(const std::string& s, std::size_t from, std::size_t to) { return s.substr(from, to - from); }
std::string from(const std::string& s, std::size_t at) { return s.substr(at); }

/// s with the bytes at [at, at + n) made high.
std::string changed(std::string s, std::size_t at, std::size_t n = 1)
{
    // Replaced whole: g++ 12 misreads a store into the copy as an overflow.
    std::string made = s.substr(at, n);
    for (char& c : made)
        c = static_cast<char>(c | 0x80);
    return s.replace(at, n, made);
}

struct Want {
    HunkKind kind;
    std::int64_t at1;
    std::int64_t at2;
    std::int64_t length;
    bool operator==(const Want&) const = default;
};

constexpr HunkKind C = HunkKind::Changed;
constexpr HunkKind I = HunkKind::Inserted;
constexpr HunkKind D = HunkKind::Deleted;

void PrintTo(const Want& w, std::ostream* os)
{
    *os << (w.kind == C ? "changed " : w.kind == I ? "inserted " : "deleted ") << w.at1 << ' ' << w.at2 << ' '
        << w.length;
}

std::vector<Hunk> hunksOf(const FilePair& files, std::int64_t shift = 0, std::size_t block = compare::DiffScan::kDefaultBlock)
{
    Aligner aligner(files.fd[0], files.len[0], files.fd[1], files.len[1], block);
    aligner.setShift(shift);
    std::vector<Hunk> out;
    EXPECT_EQ(aligner.forEachHunk([&](const Hunk& h) {
        out.push_back(h);
        return true;
    }),
              ScanStatus::Found);
    return out;
}

std::vector<Want> wantsOf(const std::vector<Hunk>& hunks)
{
    std::vector<Want> out;
    for (const Hunk& h : hunks)
        out.push_back(Want{h.kind, h.at[0], h.at[1], h.length});
    return out;
}

std::vector<Want> align(const std::string& a, const std::string& b, std::int64_t shift = 0)
{
    const FilePair files(a, b);
    return wantsOf(hunksOf(files, shift));
}

struct Case {
    const char* name;
    std::string a, b;
    std::vector<Want> want;
    std::int64_t shift = 0;
};

std::vector<Case> cases()
{
    const std::string n = low(5000, 1);
    const std::string x = high(9);
    const std::string y = high(2, 7);
    // Noise, 300 zero bytes at 1000, noise.
    const std::string z = low(1000, 2) + std::string(300, '\0') + low(1000, 3);
    return {
        {"identical", n, n, {}},
        {"both empty", "", "", {}},
        {"first empty", "", n, {{I, 0, 0, 5000}}},
        {"second empty", n, "", {{D, 0, 0, 5000}}},
        {"inserted into file 2 at offset 0", n, part(x, 0, 7) + n, {{I, 0, 0, 7}}},
        {"inserted into file 1 at offset 0", part(x, 0, 7) + n, n, {{D, 0, 0, 7}}},
        {"inserted into file 2", n, part(n, 0, 2000) + part(x, 0, 3) + from(n, 2000), {{I, 2000, 2000, 3}}},
        {"inserted into file 1", part(n, 0, 2000) + part(x, 0, 5) + from(n, 2000), n, {{D, 2000, 2000, 5}}},
        {"file 2 longer: its tail", n, n + x, {{I, 5000, 5000, 9}}},
        {"file 1 longer: its tail", n + x, n, {{D, 5000, 5000, 9}}},
        {"inserted into file 2 ten bytes before the end", n, part(n, 0, 4990) + part(x, 0, 3) + from(n, 4990),
         {{I, 4990, 4990, 3}}},
        {"inserted into file 1 ten bytes before the end", part(n, 0, 4990) + part(x, 0, 4) + from(n, 4990), n,
         {{D, 4990, 4990, 4}}},
        {"changes alone", n, changed(changed(n, 100), 3000, 4), {{C, 100, 100, 1}, {C, 3000, 3000, 4}}},
        {"a change at the last byte", n, changed(n, 4999), {{C, 4999, 4999, 1}}},
        {"two changes ten bytes apart are one", n, changed(changed(n, 100), 110), {{C, 100, 100, 11}}},
        {"a byte moved by one in a run of zeros: a change of two", part(z, 0, 1100) + "\x80" + from(z, 1101),
         part(z, 0, 1101) + "\x80" + from(z, 1102), {{C, 1100, 1100, 2}}},
        {"two insertions 100 bytes apart", n,
         part(n, 0, 1000) + part(x, 0, 3) + part(n, 1000, 1100) + y + from(n, 1100),
         {{I, 1000, 1000, 3}, {I, 1100, 1103, 2}}},
        // Too close for 32 bytes to agree between them: the ten bytes
        // between are a change, both insertions one insertion after it.
        {"two insertions ten bytes apart", n,
         part(n, 0, 1000) + part(x, 0, 3) + part(n, 1000, 1010) + y + from(n, 1010),
         {{C, 1000, 1000, 10}, {I, 1010, 1010, 5}}},
        {"an insertion into each file", part(n, 0, 3000) + part(x, 0, 4) + from(n, 3000),
         part(n, 0, 1000) + y + from(n, 1000), {{I, 1000, 1000, 2}, {D, 3000, 3002, 4}}},
        {"a change in a run of zeros", z, changed(z, 1100), {{C, 1100, 1100, 1}}},
        // Every shift agrees inside the run: the extra zeros are where the run ends.
        {"two zeros more in file 2", z, part(z, 0, 1100) + std::string(2, '\0') + from(z, 1100), {{I, 1300, 1300, 2}}},
        {"two zeros more in file 1", part(z, 0, 1100) + std::string(2, '\0') + from(z, 1100), z, {{D, 1300, 1300, 2}}},
        // Under the old shift the padding agrees again after three bytes, but
        // one inserted byte is the smaller answer: a change of three would
        // leave the shift to come out where the padding ends.
        {"inserted before zero padding", part(n, 0, 1000) + "AB" + std::string(200, '\0') + from(n, 1000),
         part(n, 0, 1000) + "\x90" "AB" + std::string(200, '\0') + from(n, 1000), {{I, 1000, 1000, 1}}},
        {"unrelated files", low(20000, 5), unlike(20000, 6), {{C, 0, 0, 20000}}},
        {"unrelated files, the first longer", low(20000, 5), unlike(15000, 6), {{C, 0, 0, 15000}, {D, 15000, 15000, 5000}}},
        {"starting from a shift of 5", n, part(x, 0, 5) + n, {{I, 0, 0, 5}}, 5},
        {"starting from a shift of -3", part(x, 0, 3) + n, n, {{D, 0, 0, 3}}, -3},
        {"starting from a shift past file 2's end", part(n, 0, 100), part(n, 0, 50), {{I, 0, 0, 50}, {D, 0, 50, 100}}, 60},
    };
}

TEST(Aligner, HunksOfInsertionsDeletionsAndChanges)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(align(c.a, c.b, c.shift), c.want);
    }
}

TEST(Aligner, HunksCarryTheFirstBytesOfTheSidesThatHoldThem)
{
    const std::string n = low(3000, 1);
    const std::string ins = "\x81\x82\x83";
    std::string b = part(n, 0, 1000) + ins + from(n, 1000);
    b = changed(changed(b, 2003, 12), 2520); // then two runs 5 bytes apart, one change
    b = changed(b, 2526);
    const FilePair files(n, b);
    const std::vector<Hunk> hunks = hunksOf(files);
    ASSERT_EQ(hunks.size(), 3u);
    EXPECT_EQ(wantsOf({hunks[2]}), (std::vector<Want>{{C, 2517, 2520, 7}}));
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(hunks[2].head.count[f], 7);
        const std::string& side = f == 0 ? n : b;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(hunks[2].head.bytes[f]), 7), side.substr(f == 0 ? 2517 : 2520, 7));
    }
    EXPECT_EQ(hunks[0].head.count[0], 0);
    EXPECT_EQ(hunks[0].head.count[1], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hunks[0].head.bytes[1]), 3), ins);
    EXPECT_EQ(wantsOf({hunks[1]}), (std::vector<Want>{{C, 2000, 2003, 12}}));
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(hunks[1].head.count[f], 8);
        const std::string& side = f == 0 ? n : b;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(hunks[1].head.bytes[f]), 8), side.substr(f == 0 ? 2000 : 2003, 8));
    }
}

/// Insertions into either file across the edges of 64 KiB and 1 MiB, read
/// in the program's blocks and in small odd ones.
TEST(Aligner, AcrossBlockEdges)
{
    const std::string base = low(MiB + 100000, 11);
    const std::string a = part(base, 0, 131070) + high(4, 1) + part(base, 131070, 1048570) + high(6, 2) + from(base, 1048570);
    const std::string b = part(base, 0, 65535) + high(3, 3) + part(base, 65535, 1048500) + high(1, 4) + from(base, 1048500);
    // In file 1 base's byte i is at i, +4 from 131070, +10 from 1048570;
    // in file 2 at i, +3 from 65535, +4 from 1048500.
    const std::vector<Want> want = {
        {I, 65535, 65535, 3},
        {D, 131070, 131073, 4},
        {I, 1048504, 1048503, 1},
        {D, 1048574, 1048574, 6},
    };
    const FilePair files(a, b);
    for (const std::size_t block : {std::size_t{1000}, std::size_t{4096}, std::size_t{64 * KiB}, compare::DiffScan::kDefaultBlock}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(wantsOf(hunksOf(files, 0, block)), want);
    }
}

/// Nothing lines up within reach: a change up to where the files agree
/// again under the same shift, or to the end of the shorter one.
TEST(Aligner, StretchesWhereNothingLinesUp)
{
    {
        SCOPED_TRACE("more than 64 KiB inserted: a change, then file 2's tail");
        const std::string l = low(1000, 1), h = high(200000, 2), t = low(100, 3);
        EXPECT_EQ(align(l + h + t, l + low(70000, 4) + h + t), (std::vector<Want>{{C, 1000, 1000, 200100}, {I, 201100, 201100, 70000}}));
    }
    {
        SCOPED_TRACE("300000 bytes replaced, then an insertion: searching resumes after the stretch");
        const std::string n = low(600000, 7);
        const std::string b = part(n, 0, 100000) + unlike(300000, 8) + part(n, 400000, 500000) + high(3) + from(n, 500000);
        EXPECT_EQ(align(n, b), (std::vector<Want>{{C, 100000, 100000, 300000}, {I, 500000, 500000, 3}}));
    }
}

/// Once kFailures searches have found nothing, none is made again: an
/// insertion after that is a change to the end, then the tail.
TEST(Aligner, SearchingStopsAfterItsBudget)
{
    const int stretches = Aligner::kFailures / Aligner::kTriesPerStretch + 1;
    // Each stretch outlasts its searches (one every 128 KiB).
    const std::int64_t stretch = Aligner::kTriesPerStretch * 128 * KiB + 64 * KiB;
    const std::int64_t period = stretch + 1000;
    const std::int64_t size = stretches * period + 20000;
    std::string a = low(static_cast<std::size_t>(size), 5);
    a.replace(a.size() - 4, 4, "\x11\x22\x33\x44"); // the last bytes differ under a shift of 3
    std::string b = a;
    std::vector<Want> want;
    for (int k = 0; k < stretches; ++k) {
        b.replace(static_cast<std::size_t>(k * period), static_cast<std::size_t>(stretch),
                  unlike(static_cast<std::size_t>(stretch), static_cast<unsigned>(10 + k)));
        want.push_back({C, k * period, k * period, stretch});
    }
    const std::int64_t at = stretches * period + 10000;
    b.insert(static_cast<std::size_t>(at), high(3));
    want.push_back({C, at, at, size - at});
    want.push_back({I, size, size, 3});
    EXPECT_EQ(align(a, b), want);
}

/// The hunks describe file 2 from file 1: the files agree between them, a
/// change differs at its first byte (and at its last, with lastDiffers), and
/// both files end together.
void expectDescribes(const std::string& a, const std::string& b, const std::vector<Hunk>& hunks, bool lastDiffers = true)
{
    std::size_t i = 0, j = 0;
    for (const Hunk& h : hunks) {
        const auto at1 = static_cast<std::size_t>(h.at[0]), at2 = static_cast<std::size_t>(h.at[1]);
        const auto n = static_cast<std::size_t>(h.length);
        ASSERT_GE(at1, i);
        ASSERT_EQ(at2 - j, at1 - i);
        ASSERT_EQ(a.compare(i, at1 - i, b, j, at1 - i), 0) << "agree before " << at1;
        ASSERT_GT(n, 0u);
        i = at1;
        j = at2;
        if (h.kind == C) {
            ASSERT_LE(i + n, a.size());
            ASSERT_LE(j + n, b.size());
            EXPECT_NE(a[i], b[j]) << at1;
            if (lastDiffers) {
                EXPECT_NE(a[i + n - 1], b[j + n - 1]) << at1;
            }
        }
        i += h.kind == I ? 0 : n;
        j += h.kind == D ? 0 : n;
        ASSERT_LE(i, a.size());
        ASSERT_LE(j, b.size());
    }
    EXPECT_EQ(a.size() - i, b.size() - j);
    EXPECT_EQ(a.compare(i, std::string::npos, b, j, std::string::npos), 0);
}

/// Two files made from one base: file 2 has edits at least 200 bytes apart
/// (changes with every byte flipped, insertions of random bytes into either
/// file), and the bytes each kind of edit touched.
struct Edited {
    std::string a, b;
    std::int64_t sums[3] = {0, 0, 0}; ///< changed, inserted, deleted
    int edits = 0;
};

Edited edited(const std::string& base, unsigned seed, int edits, std::size_t maxGap, std::size_t maxShift)
{
    std::mt19937 rng(seed);
    Edited e;
    e.edits = edits;
    std::size_t at = 0;
    for (int k = 0; k < edits; ++k) {
        const std::size_t next = at + 200 + rng() % maxGap;
        e.a += part(base, at, next);
        e.b += part(base, at, next);
        at = next;
        const int kind = static_cast<int>(rng() % 3);
        const std::size_t n = 1 + rng() % (kind == 0 ? 64 : maxShift);
        if (kind == 0) { // changed: every byte flipped
            std::string flipped = part(base, at, at + n);
            for (char& c : flipped)
                c = static_cast<char>(~c);
            e.a += part(base, at, at + n);
            e.b += flipped;
            at += n;
        } else {
            (kind == 1 ? e.b : e.a) += bytesIn(n, seed * 100 + static_cast<unsigned>(k), 0, 256);
        }
        e.sums[kind] += static_cast<std::int64_t>(n);
    }
    e.a += from(base, at);
    e.b += from(base, at);
    return e;
}

/// Random files with changes, insertions and deletions at least 200 bytes
/// apart: every edit is found, each as what it is.
TEST(Aligner, RandomEditsAreFoundEachAsWhatItIs)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Edited e = edited(bytesIn(2 * MiB, seed, 0, 256), seed, 40, 40000, 5000);
        const FilePair files(e.a, e.b);
        for (const std::size_t block : {std::size_t{4096}, compare::DiffScan::kDefaultBlock}) {
            const std::vector<Hunk> hunks = hunksOf(files, 0, block);
            expectDescribes(e.a, e.b, hunks);
            std::int64_t found[3] = {0, 0, 0};
            for (const Hunk& h : hunks)
                found[static_cast<int>(h.kind)] += h.length;
            EXPECT_EQ(std::vector<std::int64_t>(found, found + 3), std::vector<std::int64_t>(e.sums, e.sums + 3));
            EXPECT_LE(hunks.size(), 40u);
        }
    }
}

/// The same edits on bases where most windows look alike: zeros, code
/// followed by $FF padding, and short repeating patterns. Inside such a run
/// an insertion could be anywhere; it may show as a change where it was made
/// and as bytes inserted or deleted where the run ends. So the hunks still
/// describe file 2 exactly, and each edit costs at most twice its bytes and
/// two hunks. (A change before an insertion ends where the insertion is
/// found; with few byte values its last byte may be equal by chance.)
TEST(Aligner, RandomEditsOnPaddingAndRepeatedBytes)
{
    const std::size_t size = 512 * KiB;
    const auto repeated = [&](const std::string& unit) {
        std::string s;
        while (s.size() < size)
            s += unit;
        return s.substr(0, size);
    };
    struct Base {
        const char* name;
        std::string bytes;
    };
    const Base bases[] = {
        {"zeros", std::string(size, '\0')},
        {"code then $FF padding", bytesIn(size / 4, 7, 0, 256) + std::string(size - size / 4, '\xFF')},
        {"DE AD BE EF repeated", repeated("\xDE\xAD\xBE\xEF")},
        {"00 FF repeated", repeated(std::string("\0\xFF", 2))},
        {"a 13-byte record repeated", repeated(bytesIn(13, 8, 0, 256))},
    };
    for (const Base& base : bases) {
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(base.name) + ", seed " + std::to_string(seed));
            const Edited e = edited(base.bytes, seed, 12, 20000, 20000);
            const FilePair files(e.a, e.b);
            const std::vector<Hunk> hunks = hunksOf(files);
            expectDescribes(e.a, e.b, hunks, false);
            std::int64_t found = 0;
            for (const Hunk& h : hunks)
                found += h.length;
            EXPECT_LE(found, 2 * (e.sums[0] + e.sums[1] + e.sums[2]));
            EXPECT_LE(hunks.size(), static_cast<std::size_t>(2 * e.edits));
        }
    }
}

/// One insertion or deletion into content that repeats (padding, short
/// patterns, lines of Shift_JIS text, long records) is one hunk of its
/// kind and length, wherever in the repeat it shows, with no changed bytes:
/// under the old shift such content agrees again after an insertion, or
/// differs everywhere after a shift of phase, and neither is a change.
TEST(Aligner, OneInsertionOrDeletionInRepeatingContentIsOneHunk)
{
    const std::size_t size = 20000;
    const auto repeated = [&](const std::string& unit) {
        std::string s;
        while (s.size() < size)
            s += unit;
        return s.substr(0, size);
    };
    // 「これはテスト行です」, a number and letters: a 60-byte line.
    std::string line = "\x82\xb1\x82\xea\x82\xcd\x83\x65\x83\x58\x83\x67\x8d\x73\x82\xc5\x82\xb7 0001 ";
    line += std::string(58 - line.size(), 'x') + "\r\n";
    struct Base {
        const char* name;
        std::string bytes;
        std::size_t period;
    };
    const Base bases[] = {
        {"zeros", std::string(size, '\0'), 1},
        {"$FF", std::string(size, '\xFF'), 1},
        {"AB", repeated("AB"), 2},
        {"3 bytes", repeated(bytesIn(3, 3, 0, 256)), 3},
        {"7 bytes", repeated(bytesIn(7, 4, 0, 256)), 7},
        {"Shift_JIS lines", repeated(line), line.size()},
        {"61 bytes", repeated(bytesIn(61, 5, 0, 256)), 61},
        {"255 bytes", repeated(bytesIn(255, 6, 0, 256)), 255},
        {"4096 bytes", repeated(bytesIn(4096, 7, 0, 256)), 4096},
    };
    for (const Base& base : bases) {
        const std::size_t p = base.period;
        std::vector<std::size_t> lengths = {1, 5, 12, 300, 4097, p, p + 1};
        if (p > 1)
            lengths.push_back(p - 1);
        for (const std::size_t n : lengths) {
            for (const std::size_t at : {std::size_t{0}, std::size_t{1}, size / 3, size - 40, size - n}) {
                struct Edit {
                    const char* what;
                    HunkKind kind;
                    std::string b;
                };
                const std::string doubled = base.bytes + base.bytes;
                std::vector<Edit> edits = {
                    {"random bytes inserted", I, part(base.bytes, 0, at) + high(n, static_cast<unsigned>(n + at)) + from(base.bytes, at)},
                    {"a piece of the repeat inserted", I, part(base.bytes, 0, at) + doubled.substr(at + 3, n) + from(base.bytes, at)},
                };
                if (at + n <= size)
                    edits.push_back({"deleted", D, part(base.bytes, 0, at) + from(base.bytes, at + n)});
                for (const Edit& e : edits) {
                    SCOPED_TRACE(std::string(base.name) + ": " + e.what + ", " + std::to_string(n) + " at " + std::to_string(at));
                    const FilePair files(base.bytes, e.b);
                    const std::vector<Hunk> hunks = hunksOf(files);
                    expectDescribes(base.bytes, e.b, hunks, false);
                    ASSERT_EQ(hunks.size(), 1u);
                    EXPECT_EQ(hunks[0].kind, e.kind);
                    EXPECT_EQ(hunks[0].length, static_cast<std::int64_t>(n));
                }
            }
        }
    }
}

TEST(Aligner, StopsWhenAskedAndWhenCancelled)
{
    const std::string n = low(5000, 1);
    const FilePair files(n, changed(changed(n, 100), 3000));
    Aligner aligner(files.fd[0], files.len[0], files.fd[1], files.len[1]);
    int seen = 0;
    EXPECT_EQ(aligner.forEachHunk([&](const Hunk&) { return ++seen < 1; }), ScanStatus::Stopped);
    EXPECT_EQ(seen, 1);
    std::atomic<bool> cancel{true};
    aligner.setCancelFlag(&cancel);
    seen = 0;
    EXPECT_EQ(aligner.forEachHunk([&](const Hunk&) { return ++seen > 0; }), ScanStatus::Cancelled);
    EXPECT_EQ(seen, 0);
}

} // namespace
