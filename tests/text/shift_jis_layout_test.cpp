// The Shift_JIS codec's row layout, on its vector and its plain path, against
// a byte-at-a-time page walk written here from the rules alone: every row of
// many random pages, biased toward the bytes where the double-byte rules
// change their minds.
#include "PageTextImage.h"
#include "text/ShiftJisCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// The classes as documented, written out again so the reference shares no
// code with what it checks.
bool refLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool refTrail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool refPrint(int b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b <= 0xDF); }

struct RefRow {
    std::int64_t start = 0; ///< index of the row's first byte
    int cells = 0;
    std::uint32_t starts = 0;
    std::uint32_t follows = 0;
    std::string text;
};

/// One page walked a byte at a time, deciding each cell as it is met.
std::vector<RefRow> referenceRows(const std::uint8_t* data, std::int64_t count)
{
    std::vector<RefRow> rows;
    std::int64_t i = 0;
    while (i < count) {
        RefRow r;
        r.start = i;
        int j = 0; // cells drawn in this row
        while (j < 16 && i < count) {
            const int c = data[i];
            const bool hasNext = i + 1 < count;
            const int next = hasNext ? data[i + 1] : -1;
            if (j == 0 && refTrail(c) && hasNext && refLead(next)) {
                r.text += '.';
                ++i;
                ++j;
            } else if (refLead(c) && hasNext && refTrail(next)) {
                r.starts |= 1u << j;
                r.text += static_cast<char>(c);
                r.text += static_cast<char>(next);
                if (j == 15) {
                    // The trail belongs to the next row's first cell.
                    ++i;
                    ++j;
                } else {
                    r.follows |= 1u << (j + 1);
                    i += 2;
                    j += 2;
                }
            } else {
                r.text += refPrint(c) ? static_cast<char>(c) : '.';
                ++i;
                ++j;
            }
        }
        r.cells = j;
        rows.push_back(r);
    }
    return rows;
}

/// Random bytes, mostly from the edges of the classes and from the bytes
/// that are both lead and trail, so pairs chain and rows end on lead bytes.
std::vector<std::uint8_t> biasedBytes(std::size_t n, std::mt19937& rng)
{
    static const int kEdges[] = {0x00, 0x0A, 0x1F, 0x20, 0x2E, 0x3F, 0x40, 0x41, 0x7E, 0x7F, 0x80, 0x81,
                                 0x82, 0x9F, 0xA0, 0xA1, 0xB1, 0xDF, 0xE0, 0xEF, 0xFC, 0xFD, 0xFF};
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) {
        const unsigned r = rng();
        switch (r % 4) {
        case 0: b = static_cast<std::uint8_t>(r >> 8); break;                             // anything
        case 1: b = static_cast<std::uint8_t>(kEdges[(r >> 8) % std::size(kEdges)]); break; // edges
        case 2: // lead bytes (also trail bytes)
            b = static_cast<std::uint8_t>((r >> 8) & 1 ? 0x81 + (r >> 9) % 31 : 0xE0 + (r >> 9) % 29);
            break;
        default: b = static_cast<std::uint8_t>(0x40 + (r >> 8) % 0xBD); break; // mostly trail bytes
        }
    }
    return v;
}

std::string textOf(const text::RowLayout& row)
{
    return std::string(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
}

void expectSameRows(const text::TextCodec& codec, const std::uint8_t* data, std::int64_t count, const std::string& what)
{
    const std::vector<RefRow> ref = referenceRows(data, count);
    ASSERT_EQ(static_cast<std::int64_t>(ref.size()), (count + 15) / 16) << what;
    for (std::size_t r = 0; r < ref.size(); ++r) {
        ASSERT_EQ(ref[r].start, static_cast<std::int64_t>(16 * r)) << what << " row " << r;
        text::RowLayout row;
        codec.layoutRow(data, ref[r].start, count, 0, row);
        ASSERT_EQ(row.cells, ref[r].cells) << what << " row " << r;
        ASSERT_EQ(row.full(), ref[r].cells == 16) << what << " row " << r;
        ASSERT_EQ(row.starts, ref[r].starts) << what << " row " << r;
        ASSERT_EQ(row.follows, ref[r].follows) << what << " row " << r;
        ASSERT_EQ(textOf(row), ref[r].text) << what << " row " << r;
    }
}

/// Both paths of the Shift_JIS codec.
template <class Codec>
class ShiftJisPaths : public ::testing::Test {
protected:
    Codec codec;
};
using Paths = ::testing::Types<text::BasicShiftJisCodec<true>, text::BasicShiftJisCodec<false>>;
TYPED_TEST_SUITE(ShiftJisPaths, Paths);

TYPED_TEST(ShiftJisPaths, EveryRowOfRandomPagesAsAByteAtATimeWalk)
{
    std::mt19937 rng(20240617);
    const std::vector<std::uint8_t> buffer = biasedBytes(1 << 16, rng);
    // Counts around row and page edges, and random ones; every start offset
    // mod 16 so the rows' loads are aligned every way.
    std::vector<std::int64_t> counts = {1, 2, 3, 15, 16, 17, 18, 31, 32, 33, 47, 48, 49, 240, 255, 256, 257, 1000};
    for (int k = 0; k < 40; ++k)
        counts.push_back(1 + static_cast<std::int64_t>(rng() % 600));
    for (const std::int64_t count : counts) {
        for (int round = 0; round < 40; ++round) {
            const std::size_t at = rng() % (buffer.size() - static_cast<std::size_t>(count));
            expectSameRows(this->codec, buffer.data() + at, count,
                           "count " + std::to_string(count) + " at " + std::to_string(at));
        }
    }
}

TYPED_TEST(ShiftJisPaths, RowsThatAreAllLeadAndTrailBytes)
{
    // Long runs of bytes that are lead and trail at once pair every other
    // byte; the run's parity at the row start decides everything after it.
    std::mt19937 rng(932);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(1 + rng() % 70));
        for (auto& b : v) {
            const unsigned r = rng() % 8;
            b = r < 5 ? static_cast<std::uint8_t>(0x81 + rng() % 31) : r < 7 ? 0x40 : 0x20;
        }
        expectSameRows(this->codec, v.data(), static_cast<std::int64_t>(v.size()), "round " + std::to_string(round));
    }
}

TYPED_TEST(ShiftJisPaths, WorkedCases)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int cells;
        std::uint32_t starts;
        std::uint32_t follows;
        std::string text;
    };
    const std::vector<std::uint8_t> q15(15, 'q');
    auto join = [](std::vector<std::uint8_t> a, std::initializer_list<std::uint8_t> b) {
        a.insert(a.end(), b);
        return a;
    };
    const Case cases[] = {
        {"one printable byte", {'A'}, 1, 0, 0, "A"},
        {"a lone lead byte never pairs", {0x82}, 1, 0, 0, "."},
        {"a pair", {0x82, 0xA0}, 2, 0b1, 0b10, "\x82\xA0"},
        {"first-cell rule", {0x41, 0x82, 0xA0}, 3, 0b10, 0b100, ".\x82\xA0"},
        {"first-cell rule needs a lead byte second", {0x41, 0x42}, 2, 0, 0, "AB"},
        {"three leads: the first pair wins", {0x20, 0x82, 0x82, 0x82}, 4, 0b10, 0b100, " \x82\x82."},
        {"lead, control", {0x82, 0x0A, 0x31}, 3, 0, 0, "..1"},
        {"katakana and DEL", {0xB1, 0x7F, 0xDF}, 3, 0, 0, "\xB1.\xDF"},
        {"lead in the 16th cell borrows the next row's first byte", join(q15, {0x82, 0xA0}), 16, 1u << 15, 0,
         std::string(15, 'q') + "\x82\xA0"},
        {"lead in the 16th cell at the data's end", join(q15, {0x82}), 16, 0, 0, std::string(15, 'q') + "."},
    };
    for (const auto& c : cases) {
        text::RowLayout row;
        this->codec.layoutRow(c.bytes.data(), 0, static_cast<std::int64_t>(c.bytes.size()), 0, row);
        EXPECT_EQ(row.cells, c.cells) << c.name;
        EXPECT_EQ(row.starts, c.starts) << c.name;
        EXPECT_EQ(row.follows, c.follows) << c.name;
        EXPECT_EQ(textOf(row), c.text) << c.name;
    }
}

TEST(RowLayout, ClassMasksOfEveryByteInEveryLane)
{
    for (int b = 0; b < 256; ++b) {
        for (int lane = 0; lane < 16; ++lane) {
            std::uint8_t v[16];
            for (int k = 0; k < 16; ++k)
                v[k] = static_cast<std::uint8_t>(k == lane ? b : (b + 97 * k) & 0xFF);
            std::uint32_t lead = 0, trail = 0, print = 0;
            for (int k = 0; k < 16; ++k) {
                lead |= (refLead(v[k]) ? 1u : 0u) << k;
                trail |= (refTrail(v[k]) ? 1u : 0u) << k;
                print |= (refPrint(v[k]) ? 1u : 0u) << k;
            }
            const text::ClassMasks used = text::ShiftJisCodec::classMasks(v);
            const text::ClassMasks table = text::sjis::classMasksByTable(v);
            for (const text::ClassMasks& m : {used, table}) {
                ASSERT_EQ(m.lead, lead) << b << " lane " << lane;
                ASSERT_EQ(m.trail, trail) << b << " lane " << lane;
                ASSERT_EQ(m.print, print) << b << " lane " << lane;
            }
        }
    }
}

TEST(RowLayout, ShownBytesKeepTheMarkedOnesAndDotTheRest)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 1000; ++round) {
        std::uint8_t v[16];
        for (auto& b : v)
            b = static_cast<std::uint8_t>(rng());
        const std::uint32_t shown = rng() & 0xFFFF;
        std::string want;
        for (int k = 0; k < 16; ++k)
            want += (shown >> k) & 1 ? static_cast<char>(v[k]) : '.';
        std::uint8_t table[16];
        text::sjis::showBytesByTable(v, shown, table);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(table), 16), want) << shown;
#if defined(__SSE2__)
        std::uint8_t vector[16];
        text::sjis::showBytesByVector(v, shown, vector);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(vector), 16), want) << shown;
#endif
    }
}

TEST(RowLayout, TakePairsMatchesALeftToRightScanForEveryCandidateSet)
{
    for (std::uint32_t candidates = 0; candidates < (1u << 16); ++candidates) {
        std::uint32_t want = 0;
        for (int p = 0; p < 16; ++p) {
            const bool trailOfPrevious = p > 0 && (want >> (p - 1)) & 1u;
            if ((candidates >> p) & 1u && !trailOfPrevious)
                want |= 1u << p;
        }
        ASSERT_EQ(text::takePairs(candidates), want) << candidates;
    }
}

/// The text image the reference rows make, line by line as the export
/// describes it.
std::string referenceImage(const std::uint8_t* data, std::int64_t count, std::int64_t offset)
{
    std::string out;
    for (const RefRow& r : referenceRows(data, count)) {
        char address[32];
        std::snprintf(address, sizeof address, " %07llX:", static_cast<unsigned long long>(offset + r.start));
        out += address;
        for (int k = 0; k < r.cells; ++k) {
            char cell[4];
            std::snprintf(cell, sizeof cell, " %02X", data[r.start + k]);
            out += cell;
        }
        out += std::string(static_cast<std::size_t>((16 - r.cells) * 3 + 2), ' ');
        out += r.text;
        if (r.cells < 16)
            out += std::string(18, ' ');
        out += "\r\n";
    }
    // A page of 256 bytes with fewer than 16 full rows ends in blank lines:
    // 16 less the full rows, plus one, as the panel draws them.
    const std::int64_t fullRows = count > 0 ? count / 16 : 0;
    if (fullRows < 16)
        for (std::int64_t k = 0; k < 16 - fullRows + 1; ++k)
            out += "\r\n";
    return out;
}

TYPED_TEST(ShiftJisPaths, TextImagesOfRandomPagesAsTheReference)
{
    std::mt19937 rng(4242);
    const std::vector<std::uint8_t> buffer = biasedBytes(1 << 14, rng);
    for (int round = 0; round < 3000; ++round) {
        const std::int64_t count = round % 3 == 0 ? 256 : static_cast<std::int64_t>(rng() % 257);
        const std::size_t at = rng() % (buffer.size() - 256);
        const std::int64_t offset = static_cast<std::int64_t>(rng() % 0x20000000);
        ASSERT_EQ(testing_support::pageTextImage(buffer.data() + at, count, offset, 256, this->codec),
                  referenceImage(buffer.data() + at, count, offset))
            << "count " << count << " at " << at;
    }
}

} // namespace
