#include "compare/DiffLine.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace compare {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

/// "41 " and one byte of padding per byte value: one four-byte store each.
constexpr std::array<std::array<char, 4>, 256> kPairs = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = {kDigits[b >> 4], kDigits[b & 15], ' ', ' '};
    return t;
}();

char* put(char* out, const char* text, std::size_t n)
{
    std::memcpy(out, text, n);
    return out + n;
}

template <std::size_t N>
char* put(char* out, const char (&text)[N])
{
    return put(out, text, N - 1);
}

char* writeHunkSide(char* out, const Hunk& hunk, int f)
{
    const bool none = hunk.kind == (f == 0 ? HunkKind::Inserted : HunkKind::Deleted);
    if (none) {
        *out = '-';
        return out + 1;
    }
    return writeSide(out, hunk.head.bytes[f], hunk.head.count[f], hunk.length);
}

} // namespace

char* writeHex(char* out, std::uint64_t value, int minDigits)
{
    const int significant = value == 0 ? 1 : (64 - std::countl_zero(value) + 3) / 4;
    const int digits = std::max(significant, minDigits);
    for (int k = digits - 1; k >= 0; --k) {
        out[k] = kDigits[value & 15];
        value >>= 4;
    }
    return out + digits;
}

char* writeDecimal(char* out, std::int64_t value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

char* writeHexBytes(char* out, const std::uint8_t* bytes, int count)
{
    for (int k = 0; k < count; ++k) {
        std::memcpy(out, kPairs[bytes[k]].data(), 2);
        out += 2;
    }
    return out;
}

char* writeSide(char* out, const std::uint8_t* bytes, int count, std::int64_t length)
{
    const int shown = static_cast<int>(std::min<std::int64_t>(kShownBytes, length));
    const int n = std::min(count, shown);
    for (int k = 0; k < n; ++k) {
        std::memcpy(out, kPairs[bytes[k]].data(), 4);
        out += 3;
    }
    if (n > 0)
        --out; // the last pair's trailing space
    if (count < shown)
        return n == 0 ? put(out, "EOF") : put(out, " EOF");
    if (length > shown)
        return put(out, " ...");
    return out;
}

char* writeRunLine(char* out, const DiffRun& run, const RunHead& head)
{
    out = writeHex(out, static_cast<std::uint64_t>(run.start), 7);
    out = put(out, "  ");
    out = writeDecimal(out, run.length);
    out = put(out, "  ");
    out = writeSide(out, head.bytes[0], head.count[0], run.length);
    out = put(out, " | ");
    return writeSide(out, head.bytes[1], head.count[1], run.length);
}

char* writeHunkLine(char* out, const Hunk& hunk)
{
    static const char kWords[3][9] = {"changed ", "inserted", "deleted "};
    out = put(out, kWords[static_cast<int>(hunk.kind)], 8);
    for (const std::int64_t at : hunk.at) {
        out = put(out, "  ");
        out = writeHex(out, static_cast<std::uint64_t>(at), 7);
    }
    out = put(out, "  ");
    out = writeDecimal(out, hunk.length);
    out = put(out, "  ");
    out = writeHunkSide(out, hunk, 0);
    out = put(out, " | ");
    return writeHunkSide(out, hunk, 1);
}

std::string runLine(const DiffRun& run, const RunHead& head)
{
    char buf[kMaxRunLine];
    return std::string(buf, writeRunLine(buf, run, head));
}

std::string hunkLine(const Hunk& hunk)
{
    char buf[kMaxHunkLine];
    return std::string(buf, writeHunkLine(buf, hunk));
}

} // namespace compare
