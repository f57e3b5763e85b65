/*
 * Builds the JSON objects of the headless output, one object to a line. Records that can be
 * numerous (runs, hunks, matches) are written through a raw pointer into room the caller has
 * reserved, and the new end is returned; summaries, written once, are built as strings. Neither
 * kind ends with a newline: the caller adds it. The summaries share lengths(), which also closes
 * the object, and the patch summary is made by editing the finished hunk summary.
 */
#include "cli/JsonLines.h"

// --- Project ---------------------------------------------------------------
#include "compare/DiffLine.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>

namespace cli {

namespace {

// Takes a literal by reference to its array, so the length is known at compile time; N counts the
// terminating NUL, which is not copied.
template <std::size_t N>
char* put(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

char* hexString(char* out, const std::uint8_t* bytes, int count)
{
    *out++ = '"';
    out = platform::writeHexBytes(out, bytes, count);
    *out++ = '"';
    return out;
}

/// The bytes a side shows: what the text line shows, without "..." or "EOF".
int shown(int count, std::int64_t length)
{
    // The run's own length is a limit too: a run of 2 bytes shows 2, even when the head holds more
    // bytes that belong to what follows.
    return static_cast<int>(std::min<std::int64_t>({count, compare::kShownBytes, length}));
}

std::string number(std::int64_t n)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 are enough; the
    // string is built from the range, without a terminator.
    char buf[24];
    return std::string(buf, compare::writeDecimal(buf, n));
}

// Ends with the closing brace, so it must come last in an object.
std::string lengths(std::int64_t length1, std::int64_t length2)
{
    return ",\"length1\":" + number(length1) + ",\"length2\":" + number(length2) + "}";
}

} // namespace

// Checks no bounds: the caller must have kMaxRunJson bytes free at out, as DiffPrinter::runs()
// reserves.
char* writeRunJson(char* out, const compare::DiffRun& run, const compare::RunHead& head)
{
    out = put(out, "{\"type\":\"run\",\"offset\":");
    out = compare::writeDecimal(out, run.start);
    out = put(out, ",\"length\":");
    out = compare::writeDecimal(out, run.length);
    out = put(out, ",\"bytes1\":");
    out = hexString(out, head.bytes[0], shown(head.count[0], run.length));
    out = put(out, ",\"bytes2\":");
    out = hexString(out, head.bytes[1], shown(head.count[1], run.length));
    *out++ = '}';
    return out;
}

char* writeHunkJson(char* out, const compare::Hunk& hunk)
{
    // Indexed by the numeric value of hunk.kind, so the order must match the enumerators. Each
    // entry carries the closing quote of the JSON value.
    static const char* const kKinds[] = {"changed\"", "inserted\"", "deleted\""};
    const char* kind = kKinds[static_cast<int>(hunk.kind)];
    out = put(out, "{\"type\":\"hunk\",\"kind\":\"");
    // put() needs an array to know the length; kind is a plain pointer, so it is measured here.
    const std::size_t n = std::strlen(kind);
    std::memcpy(out, kind, n);
    out += n;
    out = put(out, ",\"offset1\":");
    out = compare::writeDecimal(out, hunk.at[0]);
    out = put(out, ",\"offset2\":");
    out = compare::writeDecimal(out, hunk.at[1]);
    out = put(out, ",\"length\":");
    out = compare::writeDecimal(out, hunk.length);
    out = put(out, ",\"bytes1\":");
    out = hexString(out, hunk.head.bytes[0], shown(hunk.head.count[0], hunk.length));
    out = put(out, ",\"bytes2\":");
    out = hexString(out, hunk.head.bytes[1], shown(hunk.head.count[1], hunk.length));
    *out++ = '}';
    return out;
}

// The offset is a decimal JSON number, whereas the text form in find() writes it in hexadecimal.
char* writeMatchJson(char* out, std::int64_t offset)
{
    out = put(out, "{\"type\":\"match\",\"offset\":");
    out = compare::writeDecimal(out, offset);
    *out++ = '}';
    return out;
}

std::string runSummaryJson(std::int64_t runs, std::int64_t bytes, std::int64_t length1, std::int64_t length2)
{
    return "{\"type\":\"summary\",\"identical\":" + std::string(runs == 0 ? "true" : "false") + ",\"runs\":" +
           number(runs) + ",\"bytes\":" + number(bytes) + lengths(length1, length2);
}

// Has no "runs" field, because a count does not tally runs.
std::string countSummaryJson(std::int64_t bytes, std::int64_t length1, std::int64_t length2)
{
    return "{\"type\":\"summary\",\"identical\":" + std::string(bytes == 0 ? "true" : "false") + ",\"bytes\":" +
           number(bytes) + lengths(length1, length2);
}

std::string hunkSummaryJson(const std::int64_t hunks[3], const std::int64_t bytes[3], std::int64_t length1,
                            std::int64_t length2)
{
    // Gives the meaning of the indexes of hunks and bytes. With 2 changed hunks of 9 bytes, k = 0
    // adds "changed":2,"changed_bytes":9; kinds with no hunks are still listed, as 0.
    static const char* const kKinds[] = {"changed", "inserted", "deleted"};
    const bool identical = hunks[0] + hunks[1] + hunks[2] == 0;
    std::string s = "{\"type\":\"summary\",\"identical\":" + std::string(identical ? "true" : "false");
    for (int k = 0; k < 3; ++k)
        s += ",\"" + std::string(kKinds[k]) + "\":" + number(hunks[k]) + ",\"" + kKinds[k] + "_bytes\":" + number(bytes[k]);
    return s + lengths(length1, length2);
}

namespace {

// Eight digits from the highest nibble down, leading zeros kept: 0x1A2B becomes "00001A2B", quoted
// as a string.
std::string crcText(std::uint32_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "\"";
    for (int shift = 28; shift >= 0; shift -= 4)
        s += digits[(v >> shift) & 0xF];
    return s + "\"";
}

} // namespace

std::string patchSummaryJson(const patch::PatchSummary& p)
{
    std::string s = hunkSummaryJson(p.hunks, p.bytes, p.length1, p.length2);
    s.pop_back(); // the closing brace: more follows
    // Puts "format" right after "type". The position is the length of the opening text, so
    // hunkSummaryJson() must keep beginning with exactly that.
    s.insert(std::string("{\"type\":\"summary\"").size(), std::string(",\"format\":\"") + patch::formatName(p.format) + "\"");
    s += ",\"patch_length\":" + number(p.patchLength) + ",\"patch_crc32\":" + crcText(p.patchCrc);
    // A checksum that is not present leaves its key out altogether, rather than writing null.
    if (p.crc1)
        s += ",\"crc32_1\":" + crcText(*p.crc1);
    if (p.crc2)
        s += ",\"crc32_2\":" + crcText(*p.crc2);
    return s + "}";
}

std::string applySummaryJson(const patch::ApplySummary& a)
{
    return std::string("{\"type\":\"summary\",\"format\":\"") + patch::formatName(a.format) +
           "\",\"patch_length\":" + number(a.patchLength) + ",\"steps\":" + number(a.steps) + ",\"checked\":\"" +
           a.checked + "\",\"crc32_2\":" + crcText(a.crc2) + lengths(a.length1, a.length2);
}

std::string findSummaryJson(std::int64_t matches, const std::string& pattern, std::int64_t length)
{
    // Two digits a byte, sized beforehand because writeHexBytes() fills the buffer in place: 3
    // bytes need 6 characters.
    std::string hex(pattern.size() * 2, '\0');
    platform::writeHexBytes(hex.data(), reinterpret_cast<const std::uint8_t*>(pattern.data()),
                           static_cast<int>(pattern.size()));
    return "{\"type\":\"summary\",\"matches\":" + number(matches) + ",\"pattern\":\"" + hex + "\",\"length\":" +
           number(length) + "}";
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters below; unsigned keeps them out.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += platform::byteHex(c);
        } else {
            // Bytes from 0x80 up are copied as they are, so the result is valid UTF-8 only if text
            // is.
            out += ch;
        }
    }
    return out + "\"";
}

} // namespace cli
