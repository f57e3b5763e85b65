// --find against a naive search written here: every offset where the
// pattern's bytes stand, overlapping ones included.
#include "CliRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

std::string naiveOffsets(const std::string& data, const std::string& pattern, bool ignoreCase)
{
    auto same = [ignoreCase](char a, char b) {
        return ignoreCase ? std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b))
                          : a == b;
    };
    std::string out;
    for (std::size_t i = 0; i + pattern.size() <= data.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && same(data[i + k], pattern[k]))
            ++k;
        if (k == pattern.size()) {
            char line[32];
            std::snprintf(line, sizeof line, "%07zX\n", i);
            out += line;
        }
    }
    return out;
}

std::string hexOf(const std::string& bytes)
{
    std::string s;
    char two[4];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02x ", static_cast<unsigned char>(c));
        s += two;
    }
    return s;
}

TEST(Find, AgreesWithANaiveSearchOnRandomFiles)
{
    TempDir dir;
    std::mt19937 gen(7);
    // Few distinct bytes, so short patterns match often and overlap.
    const std::string alphabet("aAbB\x00\xff", 6);
    for (int round = 0; round < 40; ++round) {
        const std::size_t size = round < 20 ? gen() % 300 : (1u << 20) + gen() % 70000;
        std::string data(size, '\0');
        for (char& c : data)
            c = alphabet[gen() % 6];
        std::string pattern(1 + gen() % 5, '\0');
        for (char& c : pattern)
            c = alphabet[gen() % 6];
        const bool ignoreCase = round % 3 == 0;
        const std::string path = dir.write("r" + std::to_string(round), data);
        std::vector<std::string> args = {"--find", hexOf(pattern), "--hex", path};
        if (ignoreCase)
            args.push_back("--ignore-case");
        const cli_test::Result r = cli_test::run(args);
        const std::string expected = naiveOffsets(data, pattern, ignoreCase);
        SCOPED_TRACE("round " + std::to_string(round) + " pattern " + hexOf(pattern));
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.status, expected.empty() ? 1 : 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST(Find, TextIsSearchedAsItsShiftJisBytes)
{
    TempDir dir;
    const std::string path = dir.write("t", std::string("\x01\x02\x93\xFA\x96\x7B", 6) + std::string(0x20, 'x') + "\x93\xFA\x96\x7B");
    const cli_test::Result r = cli_test::run({"--find", "日本", path});
    EXPECT_EQ(r.out, "0000002\n0000026\n");
    EXPECT_EQ(r.status, 0);
    const cli_test::Result none = cli_test::run({"--find", "本日", path});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.status, 1);
}

TEST(Find, TroubleIsStatusTwoWithOneLine)
{
    TempDir dir;
    const std::string path = dir.write("t", "abc");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--find", "ABC", "--hex", path}, "--find: hex bytes are pairs of digits"},
        {{"--find", "zz", "--hex", path}, "--find: 'z' is not a hex digit"},
        {{"--find", "", path}, "--find: the pattern is empty"},
        {{"--find", "€", path}, "--find: '€' cannot be written in CP932"},
        {{"--find", "ab", dir.path() + "/missing"}, "missing"},
        {{"--find", "ab", dir.path()}, dir.path().c_str()},
    };
    for (const Case& c : cases) {
        const cli_test::Result r = cli_test::run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

} // namespace
