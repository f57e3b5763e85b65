// What a copy of selected bytes puts on the clipboard, in each format.
#include "TempDir.h"
#include "dump/SelectionText.h"
#include "text/ShiftJisCodec.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using dump::CopyFormat;
using testing_support::bytes;

namespace {

const text::TextCodec& codec(const char* name) { return text::findTextEncoding(name)->codec; }

} // namespace

TEST(SelectionText, HexAndCArray)
{
    const struct {
        std::string bytes;
        const char* hex;
        const char* cArray;
    } cases[] = {
        {bytes({0xDE, 0xAD, 0xBE, 0xEF}), "DE AD BE EF", "0xDE, 0xAD, 0xBE, 0xEF"},
        {bytes({0x00}), "00", "0x00"},
        {bytes({0x0A, 0xFF, 0x5C}), "0A FF 5C", "0x0A, 0xFF, 0x5C"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dump::selectionText(CopyFormat::Hex, c.bytes, text::shiftJis()), c.hex);
        EXPECT_EQ(dump::selectionText(CopyFormat::CArray, c.bytes, text::shiftJis()), c.cArray);
    }
    // Many bytes stay on one line: the hex can go back into find as it is.
    const std::string many(40, '\x11');
    const std::string hex = dump::selectionText(CopyFormat::Hex, many, text::shiftJis());
    EXPECT_EQ(hex.size(), 40u * 3 - 1);
    EXPECT_EQ(hex.find('\n'), std::string::npos);
}

TEST(SelectionText, TextAsTheTextColumnReadsIt)
{
    const struct {
        const char* what;
        const char* encoding;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"あ, A and a NUL shown as a dot", "CP932", bytes({0x82, 0xA0, 0x41, 0x00}), "あA."},
        {"a line end is two dots", "CP932", bytes({0x61, 0x0D, 0x0A, 0x62}), "a..b"},
        {"half-width katakana", "CP932", bytes({0xB1, 0xB2}), "ｱｲ"},
        {"$5C is the yen sign in code page 932", "CP932", bytes({0x5C}), "\\"},
        {"a lead byte the selection ends on is no character", "CP932", bytes({0x41, 0x82}), "A."},
        {"a first byte that could end a character is read as itself", "CP932", bytes({0x41, 0x82, 0xA0}), "Aあ"},
        {"a pair without a character", "CP932", bytes({0x85, 0x40}), "\xEF\xBF\xBD"},
        {"UTF-8", "UTF-8", "A\xE3\x81\x82" "B", "AあB"},
        {"UTF-8 cut inside a character", "UTF-8", "A\xE3\x81", "A.."},
        {"UTF-16LE", "UTF-16LE", bytes({0x42, 0x30, 0x41, 0x00}), "あA"},
        {"UTF-16LE, an odd byte at the end", "UTF-16LE", bytes({0x41, 0x00, 0x42}), "A."},
        {"Windows-1252", "WINDOWS-1252", bytes({0x80, 0xE9}), "€é"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump::selectionText(CopyFormat::Text, c.bytes, codec(c.encoding)), c.text) << c.what;
}

TEST(SelectionText, CharactersAcrossRowEdgesAreReadOnce)
{
    // Fifteen "a" then あ, again and again: every あ crosses a 16-byte edge
    // of the bytes; the text has each character once, none cut.
    std::string sjis;
    std::string expected;
    for (int k = 0; k < 5; ++k) {
        sjis += std::string(15, 'a') + bytes({0x82, 0xA0});
        expected += std::string(15, 'a') + "あ";
    }
    EXPECT_EQ(dump::selectionText(CopyFormat::Text, sjis, text::shiftJis()), expected);
    // "A" then あ right after a 16-byte edge: the "A" is no end of a character.
    EXPECT_EQ(dump::selectionText(CopyFormat::Text, std::string(16, 'x') + "A" + bytes({0x82, 0xA0}), text::shiftJis()),
              std::string(16, 'x') + "Aあ");

    std::string utf8;
    for (int k = 0; k < 5; ++k)
        utf8 += std::string(14, 'a') + "\xE3\x81\x82";
    std::string utf8Expected;
    for (int k = 0; k < 5; ++k)
        utf8Expected += std::string(14, 'a') + "あ";
    EXPECT_EQ(dump::selectionText(CopyFormat::Text, utf8, codec("UTF-8")), utf8Expected);

    // UTF-16: a surrogate pair from byte 14 to 17 reads on into the next
    // sixteen bytes, which go on after it.
    std::string utf16;
    for (int k = 0; k < 7; ++k)
        utf16 += bytes({0x41, 0x00});
    utf16 += bytes({0x3D, 0xD8, 0x00, 0xDE, 0x42, 0x00});
    EXPECT_EQ(dump::selectionText(CopyFormat::Text, utf16, codec("UTF-16LE")), "AAAAAAA\xF0\x9F\x98\x80" "B");
}
