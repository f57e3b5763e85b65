/*
 * Formats difference runs and hunks as single lines of text, written straight into a buffer the
 * caller supplies. Each writer takes the position to write at and returns the position just past
 * its text, so calls chain and no terminating zero is counted. The writers check no bounds, and
 * pair copies can touch up to two bytes past the returned end, so the buffer needs that slack. The
 * string versions at the end wrap the line writers around a local buffer.
 */
#include "compare/DiffLine.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace compare {

namespace {

/// "41 " and one byte of padding per byte value: one four-byte store each.
constexpr std::array<std::array<char, 4>, 256> kPairs = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = {platform::kHexPairs.d[b][0], platform::kHexPairs.d[b][1], ' ', ' '};
    return t;
}();

char* put(char* out, const char* text, std::size_t n)
{
    std::memcpy(out, text, n);
    return out + n;
}

// For string literals: N counts the terminating zero, so N - 1 characters are copied.
template <std::size_t N>
char* put(char* out, const char (&text)[N])
{
    return put(out, text, N - 1);
}

[[gnu::always_inline]] inline char* decimalDigits(char* out, std::int64_t value)
{
    if (value >= 0 && value < 10) { // most runs where differences are dense
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    // Twenty characters hold even the lowest 64-bit value, sign included, so the conversion cannot
    // run out of room.
    return std::to_chars(out, out + 20, value).ptr;
}

// Writes one file's bytes. Fewer bytes than the run should show means the file ended: length 3
// with count 1 gives "41 EOF", and count 0 gives "EOF" alone. The dots appear only when all the
// shown bytes are there and the run goes on.
[[gnu::always_inline]] inline char* side(char* out, const std::uint8_t* bytes, int count, std::int64_t length)
{
    const int shown = static_cast<int>(std::min<std::int64_t>(kShownBytes, length));
    const int n = std::min(count, shown);
    for (int k = 0; k < n; ++k) {
        // Copies four bytes but advances three, so the next pair overwrites the padding.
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

/// A run line of any shape.
[[gnu::noinline]] char* anyRunLine(char* out, const DiffRun& run, const RunHead& head)
{
    out = platform::writeHex(out, static_cast<std::uint64_t>(run.start), 7);
    out = put(out, "  ");
    out = decimalDigits(out, run.length);
    out = put(out, "  ");
    out = side(out, head.bytes[0], head.count[0], run.length);
    out = put(out, " | ");
    return side(out, head.bytes[1], head.count[1], run.length);
}

char* writeHunkSide(char* out, const Hunk& hunk, int f)
{
    // An insertion has no bytes in file 1 and a deletion none in file 2; the dash keeps that apart
    // from "EOF".
    const bool none = hunk.kind == (f == 0 ? HunkKind::Inserted : HunkKind::Deleted);
    if (none) {
        *out = '-';
        return out + 1;
    }
    return side(out, hunk.head.bytes[f], hunk.head.count[f], hunk.length);
}

} // namespace

char* writeHex(char* out, std::uint64_t value, int minDigits)
{
    return platform::writeHex(out, value, minDigits);
}

char* writeDecimal(char* out, std::int64_t value)
{
    return decimalDigits(out, value);
}

char* writeSide(char* out, const std::uint8_t* bytes, int count, std::int64_t length)
{
    return side(out, bytes, count, length);
}

char* writeRunLine(char* out, const DiffRun& run, const RunHead& head)
{
    // Dense differences make millions of short runs below 256 MiB: their
    // lines in fixed steps, everything else in a call of its own.
    if (run.start < 0 || run.start >= (std::int64_t{1} << 28) || run.length > kShownBytes ||
        head.count[0] != run.length || head.count[1] != run.length)
        return anyRunLine(out, run, head);
    // Below 1 << 28 the offset fits seven hex digits: one from the top four bits, then three
    // pairs.
    const auto v = static_cast<std::uint32_t>(run.start);
    out[0] = platform::kHexDigits[v >> 24];
    std::memcpy(out + 1, kPairs[(v >> 16) & 0xFF].data(), 2);
    std::memcpy(out + 3, kPairs[(v >> 8) & 0xFF].data(), 2);
    std::memcpy(out + 5, kPairs[v & 0xFF].data(), 2);
    std::memcpy(out + 7, "  0  ", 5);
    // Holds only for a one-digit length, so kShownBytes must stay below 10.
    out[9] = static_cast<char>('0' + run.length);
    if (run.length == 1) { // the most of all: "0001234  1  41 | 61"
        std::memcpy(out + 12, kPairs[head.bytes[0][0]].data(), 2);
        std::memcpy(out + 14, " | ", 3);
        std::memcpy(out + 17, kPairs[head.bytes[1][0]].data(), 2);
        return out + 19;
    }
    out += 12;
    const auto n = static_cast<int>(run.length);
    for (int k = 0; k < n; ++k, out += 3)
        std::memcpy(out, kPairs[head.bytes[0][k]].data(), 4);
    // Starts on the last pair's trailing space. With length 2 the separator fills 17 to 19 and the
    // second side starts at 20, overwriting the copied zero.
    std::memcpy(out - 1, " | ", 4);
    out += 2;
    for (int k = 0; k < n; ++k, out += 3)
        std::memcpy(out, kPairs[head.bytes[1][k]].data(), 4);
    return out - 1;
}

char* writeHunkLine(char* out, const Hunk& hunk)
{
    // Indexed by the kind's numeric value, so the rows must follow the enumerator order; padding
    // to eight characters keeps the offsets aligned.
    static const char kWords[3][9] = {"changed ", "inserted", "deleted "};
    out = put(out, kWords[static_cast<int>(hunk.kind)], 8);
    for (const std::int64_t at : hunk.at) {
        out = put(out, "  ");
        out = platform::writeHex(out, static_cast<std::uint64_t>(at), 7);
    }
    out = put(out, "  ");
    out = decimalDigits(out, hunk.length);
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
