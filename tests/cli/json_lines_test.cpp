// JSON strings as --json writes them: valid JSON whatever the text holds.
#include "cli/JsonLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonLines, StringsEscapeQuotesBackslashesAndControls)
{
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {std::string("\x00\x01", 2), "\"\\u0000\\u0001\""},
        {"tab\tend\n", "\"tab\\u0009end\\u000A\""},
        {"\x1F\x7F", "\"\\u001F\\u007F\""},
        {"\x20~", "\" ~\""},
        {"\xE3\x83\x95\xE3\x82\xA1", "\"\xE3\x83\x95\xE3\x82\xA1\""}, // UTF-8 as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::jsonString(c.text), c.json) << c.json;
}

} // namespace
