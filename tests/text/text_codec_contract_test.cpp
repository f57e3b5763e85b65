// What every text codec promises the page walk, the formatter, the clipboard
// and the panel canvas, run against each codec: both paths of Shift_JIS and
// every encoding the text column offers. A new codec adds itself to Codecs
// (and, when iconv alone defines its characters, to StreamCodecs).
#include "PageTextImage.h"
#include "text/IconvCharacter.h"
#include "text/ShiftJisCodec.h"
#include "text/TextCodec.h"
#include "text/TextEncoding.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdio>
#include <cstdint>
#include <cwchar>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

/// A codec under test: the codec, and whether its text column holds the
/// file's own bytes (Shift_JIS), one byte a cell.
template <bool Vector>
struct ShiftJisCase {
    static const text::TextCodec& codec()
    {
        static const text::BasicShiftJisCodec<Vector> c;
        return c;
    }
    static constexpr bool kFileBytes = true;
    static constexpr const char* kName = "CP932";
};

template <const char* Name>
struct EncodingCase {
    static const text::TextCodec& codec() { return text::findTextEncoding(Name)->codec; }
    static constexpr bool kFileBytes = false;
    static constexpr const char* kName = Name;
};

constexpr char kUtf8[] = "UTF-8";
constexpr char kEucJp[] = "EUC-JP";
constexpr char kUtf16Le[] = "UTF-16LE";
constexpr char kUtf16Be[] = "UTF-16BE";
constexpr char kWindows1252[] = "WINDOWS-1252";
constexpr char kAscii[] = "ASCII";

using Utf8Case = EncodingCase<kUtf8>;
using EucJpCase = EncodingCase<kEucJp>;
using Utf16LeCase = EncodingCase<kUtf16Le>;
using Utf16BeCase = EncodingCase<kUtf16Be>;
using Windows1252Case = EncodingCase<kWindows1252>;
using AsciiCase = EncodingCase<kAscii>;

std::string textOf(const text::RowLayout& row)
{
    return std::string(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
}

int codePoints(const std::string& utf8)
{
    int n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

/// Pages of random bytes, half of them from a small set so that characters,
/// dots and row edges meet in every way for every encoding.
std::vector<std::uint8_t> randomPage(std::mt19937& rng, std::size_t n)
{
    static const int kBytes[] = {0x00, 0x0A, 0x20, 0x2E, 0x41, 0x7F, 0x80, 0x81, 0x82, 0x85, 0x8E, 0x8F,
                                 0x9F, 0xA0, 0xA2, 0xA4, 0xB1, 0xBF, 0xC3, 0xD8, 0xDC, 0xDF, 0xE0, 0xE3,
                                 0xED, 0xEF, 0xF0, 0xF4, 0xFC, 0xFD, 0xFF, 0x30, 0x42, 0x3D, 0xDE};
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(rng() % 2 ? rng() : kBytes[rng() % std::size(kBytes)]);
    return v;
}

/// Every row of a page, each laid out with the carry of the row before, as
/// the page walk does.
std::vector<text::RowLayout> layOutPage(const text::TextCodec& codec, const std::vector<std::uint8_t>& data)
{
    std::vector<text::RowLayout> rows;
    const auto count = static_cast<std::int64_t>(data.size());
    int carry = 0;
    for (std::int64_t i = 0; i < count; i += 16) {
        rows.emplace_back();
        codec.layoutRow(data.data(), i, count, carry, rows.back());
        carry = rows.back().spill;
    }
    return rows;
}

std::string hexBytes(const std::vector<std::uint8_t>& v)
{
    std::string s;
    for (const std::uint8_t b : v) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

template <class Case>
class TextCodecContract : public ::testing::Test {
protected:
    const text::TextCodec& codec = Case::codec();
};
using Codecs = ::testing::Types<ShiftJisCase<true>, ShiftJisCase<false>, Utf8Case, EucJpCase, Utf16LeCase,
                                Utf16BeCase, Windows1252Case, AsciiCase>;
TYPED_TEST_SUITE(TextCodecContract, Codecs);

// The characters of a row's text column tile its text and its grid: each
// starts where the one before ends, one stands for each cell that does not
// continue a character, a character of several bytes is marked in starts
// and follows, and only a character started in the last cell takes bytes of
// the next row.
TYPED_TEST(TextCodecContract, CharactersTileTheRowAsTheLayoutMarksThem)
{
    std::mt19937 rng(1);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::uint8_t> data = randomPage(rng, 1 + rng() % 300);
        const auto count = static_cast<std::int64_t>(data.size());
        const std::vector<text::RowLayout> rows = layOutPage(this->codec, data);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const text::RowLayout& row = rows[r];
            const std::string where = "round " + std::to_string(round) + " row " + std::to_string(r);
            ASSERT_EQ(row.cells, static_cast<int>(std::min<std::int64_t>(16, count - 16 * std::int64_t(r))));
            std::vector<text::TextChar> chars;
            this->codec.characters(textOf(row), chars);
            int next = 0;
            int column = 0;
            for (const text::TextChar& c : chars) {
                ASSERT_EQ(c.first, next) << where;
                ASSERT_EQ(c.column, column) << where;
                ASSERT_TRUE(c.span == 1 || c.span == 2);
                next += c.length;
                column += c.span;
            }
            ASSERT_EQ(next, row.textLength) << where;
            ASSERT_EQ(column, row.textCells) << where;
            ASSERT_LE(static_cast<std::size_t>(row.textLength), text::TextCodec::kMaxRowUtf8) << where;
            ASSERT_EQ(static_cast<int>(chars.size()), row.cells - std::popcount(row.follows)) << where;
            ASSERT_EQ(row.follows & row.starts, 0u) << where;
            for (int p = 1; p < row.cells; ++p) {
                if ((row.follows >> p) & 1u) {
                    ASSERT_TRUE(((row.follows | row.starts) >> (p - 1)) & 1u) << where << " cell " << p;
                }
            }
            ASSERT_TRUE(row.spill == 0 || row.full()) << where;
            ASSERT_TRUE(row.spill == 0 || ((row.starts | row.follows) >> 15) || row.text[row.textLength - 1] == '.')
                << where << ": only the last cells' character spills";
            ASSERT_TRUE(row.spill == 0 || 16 * std::int64_t(r) + 16 < count) << where << ": reads past the data";
            if constexpr (TypeParam::kFileBytes) {
                // One byte a cell: the marks name the characters' bytes.
                std::uint32_t starts = 0;
                std::uint32_t follows = 0;
                for (const text::TextChar& c : chars) {
                    ASSERT_LT(c.first, row.cells) << "every character starts in a cell";
                    if (c.length > 1) {
                        starts |= 1u << c.first;
                        for (int k = 1; k < c.length && c.first + k < row.cells; ++k)
                            follows |= 1u << (c.first + k);
                    }
                }
                ASSERT_EQ(row.starts, starts) << where;
                ASSERT_EQ(row.follows, follows) << where;
            }
        }
    }
}

// A row is laid out from its own bytes, those after it and the carry from
// the row before, never from the rows before themselves.
// decode reads the character that begins at its first byte, alone, as
// iconv does: the shortest run of bytes it converts to exactly one code
// point, none when it finds them invalid or the data ends first.
TYPED_TEST(TextCodecContract, DecodeReadsTheCharacterThatBeginsThereAsIconv)
{
    const text::IconvCharacter iconv{TypeParam::kName};
    auto expectAsIconv = [&](const std::vector<std::uint8_t>& data) {
        text::Decoded want;
        for (std::size_t n = 1; n <= data.size() && n <= 4; ++n) {
            const text::IconvCharacter::Result r = iconv.convert(data.data(), n);
            if (r.status == text::IconvCharacter::Status::Character)
                want = {static_cast<int>(n), r.cp};
            if (r.status != text::IconvCharacter::Status::Incomplete)
                break;
        }
        const text::Decoded got = this->codec.decode(data.data(), static_cast<std::int64_t>(data.size()));
        ASSERT_EQ(got.length, want.length) << hexBytes(data);
        if (want.length > 0) {
            ASSERT_EQ(got.cp, want.cp) << hexBytes(data);
        }
    };
    for (int a = 0; a < 256; ++a) {
        const auto x = static_cast<std::uint8_t>(a);
        expectAsIconv({x});
        for (int b = 0; b < 256; ++b) {
            const auto y = static_cast<std::uint8_t>(b);
            expectAsIconv({x, y});
            expectAsIconv({x, y, 0xA1, 0xA1, 0x41});
        }
    }
    std::mt19937 rng(24);
    for (int round = 0; round < 20000; ++round)
        expectAsIconv(randomPage(rng, 1 + rng() % 5));
}

TYPED_TEST(TextCodecContract, RowsDependOnTheRowsBeforeOnlyThroughTheCarry)
{
    std::mt19937 rng(2);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::uint8_t> data = randomPage(rng, 17 + rng() % 100);
        const auto count = static_cast<std::int64_t>(data.size());
        for (int carry = 0; carry < 4; ++carry) {
            text::RowLayout inPage;
            text::RowLayout alone;
            this->codec.layoutRow(data.data(), 16, count, carry, inPage);
            this->codec.layoutRow(data.data() + 16, 0, count - 16, carry, alone);
            ASSERT_EQ(textOf(inPage), textOf(alone));
            ASSERT_EQ(inPage.starts, alone.starts);
            ASSERT_EQ(inPage.spill, alone.spill);
        }
    }
}

// The fast UTF-8 of a row is its characters' Unicode one after another, and
// each character's Unicode is one code point (U+FFFD when it has none).
TYPED_TEST(TextCodecContract, RowUtf8IsEachCharacterOnItsOwn)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::uint8_t> data = randomPage(rng, 1 + rng() % 40);
        const auto count = static_cast<std::int64_t>(data.size());
        text::RowLayout row;
        this->codec.layoutRow(data.data(), 0, count, static_cast<int>(rng() % 3), row);
        const std::string text = textOf(row);
        std::vector<text::TextChar> chars;
        this->codec.characters(text, chars);
        std::string want;
        for (const text::TextChar& c : chars) {
            const std::string one = this->codec.unicode(text.substr(static_cast<std::size_t>(c.first),
                                                                    static_cast<std::size_t>(c.length)));
            ASSERT_EQ(codePoints(one), 1);
            ASSERT_TRUE(platform::isValidUtf8(one));
            want += one;
        }
        char out[text::TextCodec::kMaxRowUtf8 + text::TextCodec::kUtf8Slack];
        const char* end = this->codec.rowUtf8(row, out);
        ASSERT_EQ(std::string(static_cast<const char*>(out), end), want) << "round " << round;
        ASSERT_EQ(this->codec.toUtf8(text), want);
    }
}

TYPED_TEST(TextCodecContract, AsciiTextIsItselfOneCellACharacter)
{
    const std::string text = " ADDRESS: +0 0123456789ABCDEF .";
    std::vector<text::TextChar> chars;
    this->codec.characters(text, chars);
    ASSERT_EQ(chars.size(), text.size());
    for (std::size_t k = 0; k < chars.size(); ++k)
        EXPECT_EQ(chars[k].span, 1);
    EXPECT_EQ(this->codec.toUtf8(text), text);
    EXPECT_EQ(this->codec.unicode("\xFF\xFF\xFF"), std::string(text::TextCodec::kReplacement))
        << "bytes that are no character";
}

// The data's end cuts a character short: its bytes show as dots, and
// nothing is read past the end.
TYPED_TEST(TextCodecContract, TheDataEndsInTheMiddleOfACharacter)
{
    std::mt19937 rng(4);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> data = randomPage(rng, 1 + rng() % 24);
        const auto count = static_cast<std::int64_t>(data.size());
        data.resize(data.size() + 8, 0xA4); // bytes a careless codec would read
        const std::vector<std::uint8_t> exact(data.begin(), data.begin() + count);
        const std::int64_t last = (count - 1) / 16 * 16;
        text::RowLayout padded;
        text::RowLayout alone;
        this->codec.layoutRow(data.data(), last, count, 0, padded);
        this->codec.layoutRow(exact.data(), last, count, 0, alone);
        ASSERT_EQ(textOf(padded), textOf(alone)) << "round " << round;
        ASSERT_EQ(padded.spill, 0);
    }
}

// --- Codecs whose characters iconv alone defines -------------------------

/// One page read as a stream with iconv, written here from the rules alone:
/// at each byte the shortest run (in the encoding's units) that iconv
/// converts to one code point is a character; where there is none, each
/// byte of one unit shows ".". A character is shown whole in the row it
/// starts in; its bytes in the next row show ".". Controls, and characters
/// the C library gives no width, show ".".
struct RefRow {
    std::string text;
    std::uint32_t starts = 0;
    std::uint32_t follows = 0;
    int spill = 0;
    int cells = 0; ///< of the text grid
};

/// The C library's width in its UTF-8 locale: 2 wide, 1 narrow, 0 or less
/// none (shown as ".").
int refWidth(char32_t cp)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t before = uselocale(utf8);
    const int w = wcwidth(static_cast<wchar_t>(cp));
    uselocale(before);
    return w;
}

std::string refUtf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::vector<RefRow> referenceRows(const text::IconvCharacter& iconv, int unit, const std::vector<std::uint8_t>& data)
{
    const auto count = static_cast<int>(data.size());
    std::vector<RefRow> rows(static_cast<std::size_t>((count + 15) / 16));
    auto dot = [&](int p) {
        RefRow& r = rows[static_cast<std::size_t>(p / 16)];
        r.text += '.';
        ++r.cells;
    };
    for (int p = 0; p < count;) {
        int length = 0;
        char32_t cp = 0;
        for (int n = unit; n <= 4 && p + n <= count; n += unit) {
            const auto r = iconv.convert(data.data() + p, static_cast<std::size_t>(n));
            if (r.status == text::IconvCharacter::Status::Character) {
                length = n;
                cp = r.cp;
            }
            if (r.status != text::IconvCharacter::Status::Incomplete)
                break;
        }
        if (length == 0) {
            const int end = std::min(p + unit, count);
            for (; p < end; ++p)
                dot(p);
            continue;
        }
        RefRow& r = rows[static_cast<std::size_t>(p / 16)];
        const bool hidden = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || refWidth(cp) <= 0;
        r.text += hidden ? std::string(".") : refUtf8(cp);
        r.cells += hidden ? 1 : refWidth(cp);
        if (length > 1)
            r.starts |= 1u << (p % 16);
        for (int k = p + 1; k < p + length; ++k) {
            if (k / 16 == p / 16)
                rows[static_cast<std::size_t>(k / 16)].follows |= 1u << (k % 16);
            else {
                ++r.spill;
                dot(k);
            }
        }
        p += length;
    }
    return rows;
}

template <class Case>
class StreamCodecContract : public ::testing::Test {
protected:
    const text::TextCodec& codec = Case::codec();
    text::IconvCharacter iconv{Case::kName};
    int unit = std::string(Case::kName).rfind("UTF-16", 0) == 0 ? 2 : 1;

    void expectAsIconv(const std::vector<std::uint8_t>& data, const std::string& what)
    {
        const std::vector<RefRow> ref = referenceRows(iconv, unit, data);
        const std::vector<text::RowLayout> rows = layOutPage(codec, data);
        ASSERT_EQ(rows.size(), ref.size()) << what;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(textOf(rows[r]), ref[r].text) << what << " row " << r;
            ASSERT_EQ(rows[r].starts, ref[r].starts) << what << " row " << r;
            ASSERT_EQ(rows[r].follows, ref[r].follows) << what << " row " << r;
            ASSERT_EQ(rows[r].spill, ref[r].spill) << what << " row " << r;
            ASSERT_EQ(rows[r].textCells, ref[r].cells) << what << " row " << r;
        }
    }
};
using StreamCodecs = ::testing::Types<Utf8Case, EucJpCase, Utf16LeCase, Utf16BeCase, Windows1252Case, AsciiCase>;
TYPED_TEST_SUITE(StreamCodecContract, StreamCodecs);

std::string hexOf(const std::vector<std::uint8_t>& v)
{
    std::string s;
    char buf[4];
    for (const std::uint8_t b : v) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

// Every sequence of one and two bytes, alone, at the start of a row, and
// across a row's end (in its 15th and 16th cells, and in its 16th and the
// next row's first), with a byte after it that a swallowing codec would take.
TYPED_TEST(StreamCodecContract, EveryOneAndTwoByteSequenceDecodesAsIconv)
{
    for (int a = 0; a < 256; ++a) {
        const auto x = static_cast<std::uint8_t>(a);
        this->expectAsIconv({x}, hexOf({x}));
        for (int b = 0; b < 256; ++b) {
            const auto y = static_cast<std::uint8_t>(b);
            this->expectAsIconv({x, y, 0x41, 0x00}, hexOf({x, y}));
            // Built byte by byte: GCC 12 at -O3 misreads an insert here (-Warray-bounds).
            const auto atCell = [&](std::size_t cell) {
                std::vector<std::uint8_t> edge(cell, 0x20);
                for (const std::uint8_t v : {x, y, std::uint8_t{0x41}, std::uint8_t{0x00}, std::uint8_t{0x41}})
                    edge.push_back(v);
                return edge;
            };
            this->expectAsIconv(atCell(14), "at cell 14: " + hexOf({x, y}));
            this->expectAsIconv(atCell(15), "at cell 15: " + hexOf({x, y}));
        }
    }
}

TYPED_TEST(StreamCodecContract, RandomPagesDecodeAsIconv)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<std::uint8_t> data = randomPage(rng, 1 + rng() % 80);
        this->expectAsIconv(data, "round " + std::to_string(round) + ": " + hexOf(data));
    }
}

// --- The rules, worked by hand in each encoding ---------------------------

std::vector<std::uint8_t> bytes(std::initializer_list<int> v)
{
    std::vector<std::uint8_t> out;
    for (const int b : v)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> repeat(std::initializer_list<int> unit, int times)
{
    std::vector<std::uint8_t> out;
    for (int k = 0; k < times; ++k)
        out = out + bytes(unit);
    return out;
}

TEST(TextEncodingRules, WorkedRows)
{
    struct Case {
        const char* encoding;
        const char* what;
        std::vector<std::uint8_t> data;
        std::vector<std::string> rows; ///< each row's text column, UTF-8
        std::vector<int> cells;        ///< each row's cells of the text grid
    };
    const std::string a15(15, 'A');
    const Case cases[] = {
        {"UTF-8", "a character in the 16th cell is whole there; the next row dots its bytes",
         repeat({'A'}, 15) + bytes({0xE3, 0x81, 0x82, 'B'}), {a15 + "あ", "..B"}, {17, 3}},
        {"UTF-8", "a truncated sequence never swallows the byte after it", bytes({0xE3, 0x81, 'A', 0xC3, 0xA9}),
         {"..Aé"}, {4}},
        {"UTF-8", "no overlong form, no surrogate", bytes({0xC0, 0xAF, 0xED, 0xA0, 0x80}), {"....."}, {5}},
        {"UTF-8", "controls, C1 controls too", bytes({0x0A, 0xC2, 0x85, 0x7F, 'z'}), {"...z"}, {4}},
        {"UTF-8", "a byte order mark and a lone combining accent draw nothing: dots",
         bytes({0xEF, 0xBB, 0xBF, 'e', 0xCC, 0x81}), {".e."}, {3}},
        {"UTF-8", "the data ends inside a character", bytes({'A', 0xF0, 0x9F, 0x98}), {"A..."}, {4}},
        {"EUC-JP", "the carry keeps the next row in step", repeat({'A'}, 15) + bytes({0xA4, 0xA2, 0xA4, 0xA4}),
         {a15 + "あ", ".い"}, {17, 3}},
        {"EUC-JP", "half-width katakana is narrow; JIS X 0212 takes three bytes",
         bytes({0x8E, 0xB1, 0x8F, 0xB0, 0xA1, 0xA4, 'A'}), {"ｱ丂.A"}, {5}},
        {"UTF-16LE", "a surrogate pair from the 15th cell", repeat({'A', 0}, 7) + bytes({0x3D, 0xD8, 0x00, 0xDE, 'B', 0}),
         {"AAAAAAA😀", "..B"}, {9, 3}},
        {"UTF-16LE", "a lone surrogate is two dots; a last odd byte one",
         bytes({0x00, 0xD8, 'A', 0, 0x42, 0x30, 'C'}), {"..Aあ."}, {6}},
        {"UTF-16BE", "big-endian units", bytes({0x30, 0x42, 0, 'x', 0, 0x0A}), {"あx."}, {4}},
        {"WINDOWS-1252", "the euro, quotes, and the bytes it leaves undefined",
         bytes({0x80, 0x93, 0x94, 0x81, 0x8D, 0xE9}), {"€“”..é"}, {6}},
        {"ASCII", "printable bytes only", bytes({'A', 0x80, 0x7F, ' ', 0xE9, '~'}), {"A.. .~"}, {6}},
    };
    for (const Case& c : cases) {
        const text::TextCodec& codec = text::findTextEncoding(c.encoding)->codec;
        const std::vector<text::RowLayout> rows = layOutPage(codec, c.data);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.encoding << ": " << c.what;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(textOf(rows[r]), c.rows[r]) << c.encoding << ": " << c.what << ", row " << r;
            EXPECT_EQ(rows[r].textCells, c.cells[r]) << c.encoding << ": " << c.what << ", row " << r;
        }
    }
}

// The page's text image carries the carry from row to row too.
TEST(TextEncodingRules, TextImageOfAUtf8Page)
{
    const std::vector<std::uint8_t> data = repeat({'A'}, 15) + bytes({0xE3, 0x81, 0x82, 'B'});
    const std::string image = testing_support::pageTextImage(data.data(), static_cast<std::int64_t>(data.size()),
                                                             0x10, 256, text::findTextEncoding("UTF-8")->codec);
    EXPECT_EQ(image.substr(0, image.find("\r\n")),
              " 0000010: 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 E3  AAAAAAAAAAAAAAAあ");
    const std::string second = image.substr(image.find("\r\n") + 2);
    EXPECT_EQ(second.substr(0, second.find("\r\n")),
               " 0000020: 81 82 42" + std::string(13 * 3 + 2, ' ') + "..B" + std::string(18, ' '));
}

TEST(TextEncodingRules, NamesAsIconvKnowsThem)
{
    EXPECT_EQ(&text::defaultTextEncoding().codec, &text::shiftJis());
    EXPECT_EQ(std::string(text::findTextEncoding("sjis")->name), "CP932");
    EXPECT_EQ(std::string(text::findTextEncoding("utf8")->name), "UTF-8");
    EXPECT_EQ(std::string(text::findTextEncoding("cp1252")->name), "WINDOWS-1252");
    EXPECT_EQ(std::string(text::findTextEncoding("utf-16le")->name), "UTF-16LE");
    EXPECT_EQ(text::findTextEncoding("UTF-16"), nullptr) << "no byte order guessed";
    EXPECT_EQ(text::findTextEncoding("KOI8-R"), nullptr);
    for (const text::TextEncoding& e : text::textEncodings()) {
        EXPECT_NO_THROW(text::IconvCharacter{e.name}) << e.name;
        for (const std::string_view alias : e.aliases)
            EXPECT_NO_THROW(text::IconvCharacter{std::string(alias).c_str()}) << alias;
    }
    EXPECT_EQ(text::textEncodingNames(), "CP932, UTF-8, EUC-JP, UTF-16LE, UTF-16BE, WINDOWS-1252, ASCII");
}

} // namespace
