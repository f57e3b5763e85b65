// Every unit a search can compare with (scalar, SSE2, AVX2, AVX-512, and
// the default: the widest with memchr and memmem) given the same inputs,
// each held against a search written out here byte by byte: random, zero,
// $FF and repeating content, patterns at block edges, every character
// layout, either case, and holes.

#include "TempDir.h"
#include "compare/Finder.h"
#include "compare/PatternScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using compare::CharacterLayout;
using compare::Finder;
using compare::PatternScan;
using testing_support::TempDir;

namespace {

using Unit = PatternScan::Unit;

/// A unit to force, or none: the default choice.
struct Way {
    const char* name;
    bool forced;
    Unit unit;
};

const Way kWays[] = {
    {"scalar", true, Unit::Scalar}, {"sse2", true, Unit::Sse2},    {"avx2", true, Unit::Avx2},
    {"avx512", true, Unit::Avx512}, {"default", false, Unit::Scalar},
};

bool isLetter(unsigned char b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }
bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
unsigned char at(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

/// Where characters begin, the text read from its first byte.
std::vector<bool> characterStarts(const std::string& s, CharacterLayout layout)
{
    std::vector<bool> starts(s.size(), false);
    for (std::size_t i = 0; i < s.size();) {
        starts[i] = true;
        switch (layout) {
        case CharacterLayout::Bytes: i += 1; break;
        case CharacterLayout::Utf16LE:
        case CharacterLayout::Utf16BE: i += 2; break;
        case CharacterLayout::ShiftJis: i += i + 1 < s.size() && isLead(at(s, i)) && isTrail(at(s, i + 1)) ? 2 : 1; break;
        }
    }
    return starts;
}

/// The pattern's letters that are characters of their own: those match in
/// either case when case is ignored.
std::vector<bool> lettersAlone(const std::string& p, CharacterLayout layout)
{
    std::vector<bool> alone(p.size(), false);
    const std::vector<bool> starts = characterStarts(p, layout);
    for (std::size_t j = 0; j < p.size(); ++j) {
        switch (layout) {
        case CharacterLayout::Bytes: alone[j] = isLetter(at(p, j)); break;
        case CharacterLayout::ShiftJis:
            // A character of one byte: the next byte begins one too (or there is none).
            alone[j] = starts[j] && (j + 1 == p.size() || starts[j + 1]) && isLetter(at(p, j));
            break;
        case CharacterLayout::Utf16LE:
            alone[j] = j % 2 == 0 && j + 1 < p.size() && at(p, j + 1) == 0 && isLetter(at(p, j));
            break;
        case CharacterLayout::Utf16BE:
            alone[j] = j % 2 == 1 && at(p, j - 1) == 0 && isLetter(at(p, j));
            break;
        }
    }
    return alone;
}

/// Every match, looked for at every place.
std::vector<std::int64_t> naiveMatches(const std::string& file, const std::string& pattern, bool ignoreCase,
                                       CharacterLayout layout)
{
    const std::vector<bool> starts = characterStarts(file, layout);
    const std::vector<bool> alone = lettersAlone(pattern, layout);
    std::vector<std::int64_t> found;
    for (std::size_t p = 0; p + pattern.size() <= file.size(); ++p) {
        bool same = starts[p];
        for (std::size_t j = 0; j < pattern.size() && same; ++j)
            same = file[p + j] == pattern[j] || (ignoreCase && alone[j] && (at(file, p + j) ^ 0x20) == at(pattern, j));
        if (same)
            found.push_back(static_cast<std::int64_t>(p));
    }
    return found;
}

/// One file opened for reading, closed at the end; sparse when holeAt >= 0.
struct OpenFile {
    TempDir dir;
    int fd = -1;
    std::int64_t length = 0;

    explicit OpenFile(const std::string& bytes) : length(static_cast<std::int64_t>(bytes.size()))
    {
        open(dir.write("f", bytes));
    }
    /// size bytes, all zero but data at dataAt, which the file system may
    /// keep as holes.
    OpenFile(std::int64_t size, std::int64_t dataAt, const std::string& data) : length(size)
    {
        open(dir.sparse("f", size, dataAt, data));
    }
    ~OpenFile() { ::close(fd); }

private:
    void open(const std::string& path)
    {
        fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            throw std::runtime_error("cannot open the test file");
    }
};

std::string randomBytes(std::size_t n, unsigned seed, const std::string& alphabet = "")
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = alphabet.empty() ? static_cast<char>(gen() & 0xFF) : alphabet[gen() % alphabet.size()];
    return s;
}

std::string repeated(const std::string& unit, std::size_t n)
{
    std::string s;
    while (s.size() < n)
        s += unit;
    s.resize(n);
    return s;
}

/// Letters of the text in the other case, every other one.
std::string otherCase(std::string s)
{
    for (std::size_t i = 0; i < s.size(); i += 2)
        if (isLetter(at(s, i)))
            s[i] = static_cast<char>(s[i] ^ 0x20);
    return s;
}

struct Content {
    const char* name;
    std::string bytes;
};

constexpr std::size_t kBlocks[] = {64, 1000, 4096};

std::vector<Content> contents()
{
    constexpr std::size_t n = 2 * 4096 + 77;
    return {
        {"random", randomBytes(n, 1)},
        {"zeros", std::string(n, '\0')},
        {"ff", std::string(n, '\xFF')},
        {"repeating", repeated("ABCab\x81" "A\x83\x41", n)},
        {"letters", randomBytes(n, 2, "aAbB")},
        {"shift-jis-like", randomBytes(n, 3, std::string("\x81\x83\xE0" "Aab \0", 8))},
        {"utf-16-like", randomBytes(n, 4, std::string("\0\0aAB", 5))},
    };
}

/// Patterns cut from the content where blocks meet, of lengths that fill a
/// vector register, fall short of it and spill over it; and patterns that
/// differ from the content only inside.
std::vector<std::string> patternsOf(const std::string& content)
{
    std::vector<std::string> out;
    for (const std::size_t m : {1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 33, 63, 64, 65, 100}) {
        for (const std::size_t edge : {std::size_t{64}, std::size_t{1000}, std::size_t{4096}, 2 * std::size_t{4096}}) {
            // Begins one byte before the edge, and ends on it.
            for (const std::size_t from : {edge - 1, edge - m + 1}) {
                if (from + m <= content.size() && from < content.size())
                    out.push_back(content.substr(from, m));
            }
        }
        out.push_back(content.substr(content.size() - m)); // the file's last bytes
        if (m >= 3) {
            std::string inner = content.substr(content.size() / 2, m);
            inner[m / 2] = static_cast<char>(inner[m / 2] ^ 0x01);
            out.push_back(inner); // its ends found everywhere its content repeats
        }
    }
    return out;
}

/// The searches to make in one file: every pattern, with case and without.
struct Search {
    std::string pattern;
    bool ignoreCase;
};

std::vector<Search> searchesOf(const std::string& content)
{
    std::vector<Search> out;
    std::set<std::pair<std::string, bool>> seen; // repeating content cuts the same pattern at many edges
    for (const std::string& p : patternsOf(content)) {
        for (const Search& s : {Search{p, false}, Search{otherCase(p), true}})
            if (seen.insert({s.pattern, s.ignoreCase}).second)
                out.push_back(s);
    }
    return out;
}

std::vector<std::int64_t> listed(Finder& finder)
{
    std::vector<std::int64_t> v;
    finder.forEach(0, [&v](std::int64_t at) {
        v.push_back(at);
        return true;
    });
    return v;
}

const char* layoutName(CharacterLayout l)
{
    switch (l) {
    case CharacterLayout::Bytes: return "bytes";
    case CharacterLayout::ShiftJis: return "shift-jis";
    case CharacterLayout::Utf16LE: return "utf-16le";
    case CharacterLayout::Utf16BE: return "utf-16be";
    }
    return "?";
}

constexpr CharacterLayout kLayouts[] = {CharacterLayout::Bytes, CharacterLayout::ShiftJis, CharacterLayout::Utf16LE,
                                        CharacterLayout::Utf16BE};

} // namespace

TEST(ScanUnits, TheBaselineUnitsAlwaysRun)
{
    EXPECT_TRUE(PatternScan::runs(Unit::Scalar));
#if defined(__x86_64__)
    EXPECT_TRUE(PatternScan::runs(Unit::Sse2));
#endif
    EXPECT_TRUE(PatternScan::runs(PatternScan::widest()));
    PatternScan scan("x", {});
    EXPECT_TRUE(scan.force(Unit::Scalar));
}

/// The property: in every file, every way finds exactly the matches a search
/// at every place finds, with blocks small and large.
TEST(ScanUnits, EveryUnitFindsWhatASearchAtEveryPlaceFinds)
{
    for (const Content& c : contents()) {
        const OpenFile f(c.bytes);
        const std::vector<Search> searches = searchesOf(c.bytes);
        for (const CharacterLayout layout : kLayouts) {
            for (const Search& s : searches) {
                const std::vector<std::int64_t> want = naiveMatches(c.bytes, s.pattern, s.ignoreCase, layout);
                for (const std::size_t block : kBlocks) {
                    for (const Way& way : kWays) {
                        Finder finder(f.fd, f.length, s.pattern, compare::FindRules{s.ignoreCase, layout}, block);
                        if (way.forced && !finder.scanWith(way.unit))
                            continue; // this processor lacks it
                        SCOPED_TRACE(std::string(c.name) + ", " + layoutName(layout) + ", " + way.name + ", block " +
                                     std::to_string(block) + ", pattern of " + std::to_string(s.pattern.size()) +
                                     (s.ignoreCase ? " bytes, either case" : " bytes"));
                        ASSERT_EQ(listed(finder), want);
                    }
                }
            }
        }
    }
}

/// Backwards each way steps through the same matches from the end.
TEST(ScanUnits, EveryUnitStepsBackThroughTheSameMatches)
{
    const std::vector<Content> all = contents();
    for (const Content& c : {all[0], all[3], all[4]}) {
        const OpenFile f(c.bytes);
        for (const Search& s : searchesOf(c.bytes)) {
            if (s.pattern.size() % 4 != 0)
                continue; // a few lengths are enough here
            const std::vector<std::int64_t> want = naiveMatches(c.bytes, s.pattern, s.ignoreCase, CharacterLayout::Bytes);
            for (const Way& way : kWays) {
                Finder finder(f.fd, f.length, s.pattern, s.ignoreCase, 1000);
                if (way.forced && !finder.scanWith(way.unit))
                    continue;
                SCOPED_TRACE(std::string(c.name) + ", " + way.name + ", pattern of " + std::to_string(s.pattern.size()));
                std::vector<std::int64_t> backwards;
                for (auto r = finder.prev(f.length); r.found(); r = finder.prev(r.offset))
                    backwards.insert(backwards.begin(), r.offset);
                ASSERT_EQ(backwards, want);
            }
        }
    }
}

/// A file that is mostly hole: the data, its edges and the zeros around it
/// are found alike by every way.
TEST(ScanUnits, EveryUnitAgreesAcrossHoles)
{
    constexpr std::int64_t kSize = 3 << 20;
    constexpr std::int64_t kDataAt = (1 << 20) + 4000;
    const std::string data = "ab" + randomBytes(5000, 5) + std::string(50, '\0') + "\xDE\xAD" + std::string(3, '\0');
    const OpenFile f(kSize, kDataAt, data);
    std::string whole(static_cast<std::size_t>(kSize), '\0');
    whole.replace(static_cast<std::size_t>(kDataAt), data.size(), data);
    const std::vector<Search> searches = {
        {std::string(3, '\0') + "ab", false}, {"AB", true}, {data.substr(1000, 40), false},
        {std::string(2, '\0') + "\xDE\xAD" + std::string(3, '\0'), false}, {data.substr(data.size() - 9), false},
    };
    for (const Search& s : searches) {
        const std::vector<std::int64_t> want = naiveMatches(whole, s.pattern, s.ignoreCase, CharacterLayout::Bytes);
        ASSERT_FALSE(want.empty());
        for (const Way& way : kWays) {
            Finder finder(f.fd, f.length, s.pattern, s.ignoreCase);
            if (way.forced && !finder.scanWith(way.unit))
                continue;
            SCOPED_TRACE(std::string(way.name) + ", pattern of " + std::to_string(s.pattern.size()));
            EXPECT_EQ(listed(finder), want);
            EXPECT_EQ(finder.prev(kSize).offset, want.back());
        }
    }
}

/// Straight on memory: content from small alphabets, so that the ends of a
/// pattern are found at many places its middle is not, and patterns with
/// letters folding at random places; every way gives every match from
/// every start.
TEST(ScanUnits, OnMemoryEveryUnitAgreesWithEveryPlaceLookedAt)
{
    std::mt19937 gen(41);
    for (int round = 0; round < 400; ++round) {
        const std::string alphabet = round % 3 == 0 ? std::string("\0\1", 2) : round % 3 == 1 ? "aAb" : "xyXY";
        std::string data = randomBytes(gen() % 700, static_cast<unsigned>(round), alphabet);
        const std::size_t m = 1 + gen() % (round % 4 == 0 ? 140 : 12);
        std::string pattern = randomBytes(m, static_cast<unsigned>(round) + 1000, alphabet);
        std::vector<bool> fold(m, false);
        for (std::size_t j = 0; j < m; ++j)
            fold[j] = isLetter(at(pattern, j)) && gen() % 2 == 0;
        if (!data.empty() && data.size() >= m && gen() % 2 == 0) // one sure match, its folded letters flipped
            for (std::size_t j = 0, p = gen() % (data.size() - m + 1); j < m; ++j)
                data[p + j] = fold[j] && gen() % 2 ? static_cast<char>(pattern[j] ^ 0x20) : pattern[j];
        const auto* d = reinterpret_cast<const std::uint8_t*>(data.data());
        const auto n = static_cast<std::int64_t>(data.size());
        std::vector<std::int64_t> want;
        for (std::int64_t p = 0; p + static_cast<std::int64_t>(m) <= n; ++p) {
            bool same = true;
            for (std::size_t j = 0; j < m && same; ++j)
                same = d[p + static_cast<std::int64_t>(j)] == at(pattern, j) ||
                       (fold[j] && (d[p + static_cast<std::int64_t>(j)] ^ 0x20) == at(pattern, j));
            if (same)
                want.push_back(p);
        }
        for (const Way& way : kWays) {
            PatternScan scan(pattern, fold);
            if (way.forced && !scan.force(way.unit))
                continue;
            SCOPED_TRACE("round " + std::to_string(round) + ", " + way.name);
            std::vector<std::int64_t> got;
            for (std::int64_t p = scan.first(d, n, 0); p >= 0; p = scan.first(d, n, p + 1))
                got.push_back(p);
            ASSERT_EQ(got, want);
            // From a start between matches, the next match after it.
            const std::int64_t from = n > 0 ? static_cast<std::int64_t>(gen() % static_cast<unsigned>(n)) : 0;
            const auto next = std::lower_bound(want.begin(), want.end(), from);
            EXPECT_EQ(scan.first(d, n, from), next == want.end() ? -1 : *next);
        }
    }
}

/// Content that holds the pattern's first and last bytes everywhere but its
/// middle almost nowhere: the filter passes every place, so the default
/// search goes on with memmem, and still finds exactly the matches, from
/// every start (so also where it turns to memmem just before one).
TEST(ScanUnits, ContentThatPassesTheFilterEverywhereStillFindsTheMatches)
{
    struct Case {
        const char* name;
        std::string content;
        std::string pattern;
        std::vector<bool> fold;
        std::vector<std::size_t> places; ///< where a match is written over the content
        std::string placed;
    };
    const std::string zeros = std::string(40, '\0') + "\1" + std::string(40, '\0');
    const std::string as = std::string(40, 'a') + "b" + std::string(40, 'a');
    std::string asFound = as;
    for (std::size_t j = 0; j < asFound.size(); j += 3)
        asFound[j] = static_cast<char>(asFound[j] ^ 0x20);
    // A match every 401 bytes: far enough apart for the filter to give up
    // between them, at every place as the start moves.
    std::vector<std::size_t> dense;
    for (std::size_t p = 0; p + zeros.size() <= 20000; p += 401)
        dense.push_back(p);
    const std::vector<Case> cases = {
        {"zeros", std::string(200000, '\0'), zeros, {}, {3, 70000, 150001, 200000 - zeros.size()}, zeros},
        {"zeros, matches often", std::string(20000, '\0'), zeros, {}, dense, zeros},
        {"letters either case", randomBytes(200000, 6, "aA"), as, std::vector<bool>(as.size(), true),
         {3, 70000, 150001, 200000 - as.size()}, asFound},
    };
    for (const Case& c : cases) {
        std::string data = c.content;
        for (const std::size_t p : c.places)
            data.replace(p, c.placed.size(), c.placed);
        const auto* d = reinterpret_cast<const std::uint8_t*>(data.data());
        const auto n = static_cast<std::int64_t>(data.size());
        const auto m = static_cast<std::int64_t>(c.pattern.size());
        std::vector<std::int64_t> want;
        for (std::int64_t p = 0; p + m <= n; ++p) {
            bool same = true;
            for (std::int64_t j = 0; j < m && same; ++j) {
                const auto k = static_cast<std::size_t>(j);
                same = d[p + j] == at(c.pattern, k) || (!c.fold.empty() && c.fold[k] && (d[p + j] ^ 0x20) == at(c.pattern, k));
            }
            if (same)
                want.push_back(p);
        }
        for (const Way& way : kWays) {
            PatternScan scan(c.pattern, c.fold);
            if (way.forced && !scan.force(way.unit))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            std::vector<std::int64_t> got;
            for (std::int64_t p = scan.first(d, n, 0); p >= 0; p = scan.first(d, n, p + 1))
                got.push_back(p);
            EXPECT_EQ(got, want);
            // Every start where matches are close; a few where they are far apart.
            for (std::int64_t from = 0; from < (n <= 20000 ? 900 : 20); ++from) {
                const auto next = std::lower_bound(want.begin(), want.end(), from);
                ASSERT_EQ(scan.first(d, n, from), next == want.end() ? -1 : *next) << "from " << from;
            }
        }
    }
}
