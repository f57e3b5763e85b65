#include "dump/ValueReadings.h"

// --- Project ---------------------------------------------------------------
#include "text/CodePoint.h"
#include "platform/CivilTime.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <optional>
#include <type_traits>

namespace dump {

namespace {

using enum ReadingId;

constexpr std::array<ReadingInfo, kReadingCount> kInfos = {{
    {U8, "u8", "uint8", 1, false},
    {S8, "s8", "int8", 1, false},
    {U16, "u16", "uint16", 2, true},
    {S16, "s16", "int16", 2, true},
    {U32, "u32", "uint32", 4, true},
    {S32, "s32", "int32", 4, true},
    {U64, "u64", "uint64", 8, true},
    {S64, "s64", "int64", 8, true},
    {Binary32, "binary32", "binary32", 4, true},
    {Binary64, "binary64", "binary64", 8, true},
    {Hex, "hex", "hex", 1, false},
    {Binary, "binary", "binary", 1, false},
    {Character, "character", "character", 0, false},
    {UnixTime32, "unix32", "Unix time 32", 4, true},
    {UnixTime64, "unix64", "Unix time 64", 8, true},
    {FileTime, "filetime", "FILETIME", 8, true},
    {DosDateTime, "dos", "MS-DOS date", 4, true},
    {Uleb128, "uleb128", "ULEB128", 0, false},
    {Sleb128, "sleb128", "SLEB128", 0, false},
}};

// The table is indexed by id: its order must be the enum's.
static_assert([] {
    for (std::size_t i = 0; i < kReadingCount; ++i)
        if (static_cast<std::size_t>(kInfos[i].id) != i)
            return false;
    return true;
}());

constexpr std::string_view kOutOfRangeBefore = "out of range (before year 1)";
constexpr std::string_view kOutOfRangeAfter = "out of range (after year 9999)";

/// The first width bytes as one number in the given order; empty when there
/// are fewer.
std::optional<std::uint64_t> unsignedAt(std::span<const std::uint8_t> bytes, int width, ByteOrder order)
{
    if (bytes.size() < static_cast<std::size_t>(width))
        return std::nullopt;
    std::uint64_t v = 0;
    for (int k = 0; k < width; ++k) {
        const int from = order == ByteOrder::Big ? k : width - 1 - k;
        v = v << 8 | bytes[static_cast<std::size_t>(from)];
    }
    return v;
}

/// The low width bytes of v as a two's complement number.
std::int64_t signExtend(std::uint64_t v, int width)
{
    const int unused = 64 - 8 * width;
    return static_cast<std::int64_t>(v << unused) >> unused;
}

template <class T>
std::string decimal(T v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

/// The digits of a number's text from its first to its last that is not
/// zero ("0.0120" and "1.2e-02" both give "12").
std::string significantDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    return digits.substr(first, digits.find_last_not_of('0') + 1 - first);
}

/// An IEEE 754 binary floating-point number from its bits.
template <class F, class U>
std::string floatText(U bits)
{
    static_assert(sizeof(F) == sizeof(U) && std::numeric_limits<F>::is_iec559);
    constexpr int kFraction = std::numeric_limits<F>::digits - 1;
    constexpr int kBits = 8 * sizeof(U);
    constexpr U kExponentMask = (U{1} << (kBits - 1 - kFraction)) - 1;
    const bool negative = bits >> (kBits - 1) != 0;
    const U exponent = bits >> kFraction & kExponentMask;
    const U fraction = bits & ((U{1} << kFraction) - 1);
    if (exponent == kExponentMask) {
        if (fraction == 0)
            return negative ? "-infinity" : "+infinity";
        // The fraction's top bit tells a quiet NaN from a signalling one;
        // the bits below it are the payload.
        const bool quiet = (fraction >> (kFraction - 1)) != 0;
        const U payload = fraction & ((U{1} << (kFraction - 1)) - 1);
        return std::string(negative ? "-" : "") + "NaN (" + (quiet ? "quiet" : "signalling") + ", payload 0x"
               + platform::hexText(payload) + ")";
    }
    // The fewest significant digits that read back to the same value.
    // to_chars' shortest text may instead write a large number out in full,
    // its exact digits past those ("4290772992" for 4.290773e+09), which
    // claims a precision the number has not: then scientific notation.
    char buf[64];
    const F value = std::bit_cast<F>(bits);
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    const std::string scientific(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr);
    if (significantDigits(text) != significantDigits(scientific.substr(0, scientific.find('e'))))
        text = scientific;
    if (exponent == 0 && fraction != 0)
        text += " (subnormal)";
    return text;
}

/// Whether bytes, all the file has left, begin a character that its end
/// cuts off: bytes after them would make one. Each filler byte is tried
/// alone, repeated: that completes every character these encodings have.
bool cutOffByTheEnd(std::span<const std::uint8_t> bytes, const text::TextCodec& codec)
{
    constexpr std::size_t kLongest = 4; // the most bytes one character takes
    if (bytes.empty() || bytes.size() >= kLongest)
        return false;
    std::array<std::uint8_t, kLongest> padded{};
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    for (std::size_t n = bytes.size() + 1; n <= kLongest; ++n) {
        for (int filler = 0; filler < 256; ++filler) {
            std::fill(padded.begin() + static_cast<std::ptrdiff_t>(bytes.size()),
                      padded.begin() + static_cast<std::ptrdiff_t>(n), static_cast<std::uint8_t>(filler));
            if (codec.decode(padded.data(), static_cast<std::int64_t>(n)).length > static_cast<int>(bytes.size()))
                return true;
        }
    }
    return false;
}

std::string characterText(std::span<const std::uint8_t> bytes, const text::TextCodec& codec)
{
    const text::Decoded d = codec.decode(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    if (d.length == 0)
        return std::string(bytes.size() < static_cast<std::size_t>(kReadingBytes) && cutOffByTheEnd(bytes, codec) ? kPastEnd : "no character");
    std::string code = "U+" + platform::hexText(static_cast<std::uint32_t>(d.cp), 4);
    if (text::cellsOf(d.cp) == 0)
        return code;
    char utf8[4];
    return std::string(utf8, text::putUtf8(d.cp, utf8)) + " " + code;
}

/// seconds after 1970 in UTC, with fraction appended when given.
std::string utcText(std::int64_t seconds, std::string_view fraction = {})
{
    if (seconds < platform::kFirstIsoSecond)
        return std::string(kOutOfRangeBefore);
    if (seconds > platform::kLastIsoSecond)
        return std::string(kOutOfRangeAfter);
    return *platform::isoDateTime(seconds) + std::string(fraction) + "Z";
}

std::string fileTimeText(std::uint64_t ticks)
{
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSeconds1601To1970 = 11'644'473'600;
    const auto seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSeconds1601To1970;
    const std::uint64_t rest = ticks % kTicksPerSecond;
    std::string fraction;
    if (rest != 0) {
        const std::string digits = decimal(rest);
        fraction.assign(1, '.');
        fraction.append(7 - digits.size(), '0');
        fraction += digits;
    }
    return utcText(seconds, fraction);
}

std::string twoDigits(int v) { return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

std::string dosDateTimeText(std::uint32_t v)
{
    const int year = 1980 + static_cast<int>(v >> 25);
    const int month = static_cast<int>(v >> 21 & 15);
    const int day = static_cast<int>(v >> 16 & 31);
    const int hour = static_cast<int>(v >> 11 & 31);
    const int minute = static_cast<int>(v >> 5 & 63);
    const int second = static_cast<int>(v & 31) * 2;
    if (month < 1 || month > 12)
        return "invalid (month " + decimal(month) + ")";
    if (day < 1 || day > platform::daysInMonth(year, month))
        return "invalid (day " + decimal(day) + " of " + decimal(year) + "-" + twoDigits(month) + ")";
    if (hour > 23)
        return "invalid (hour " + decimal(hour) + ")";
    if (minute > 59)
        return "invalid (minute " + decimal(minute) + ")";
    if (second > 59)
        return "invalid (second " + decimal(second) + ")";
    return decimal(year) + "-" + twoDigits(month) + "-" + twoDigits(day) + "T" + twoDigits(hour) + ":"
           + twoDigits(minute) + ":" + twoDigits(second);
}

std::string lengthNote(std::size_t n) { return " (" + decimal(n) + (n == 1 ? " byte)" : " bytes)"); }

/// A LEB128 number: seven bits a byte, lowest first, the top bit set on
/// every byte but the last.
std::string leb128Text(std::span<const std::uint8_t> bytes, bool isSigned)
{
    if (bytes.empty())
        return std::string(kPastEnd);
    std::uint64_t v = 0;
    const std::size_t n = std::min<std::size_t>(bytes.size(), kReadingBytes);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t b = bytes[k];
        const int shift = 7 * static_cast<int>(k);
        if (k == kReadingBytes - 1 && (b & 0x80) == 0) {
            // The tenth byte holds bit 63 alone; its other bits must repeat
            // it (signed) or be zero (unsigned), or the number needs more.
            const bool fits = isSigned ? (b == 0x00 || b == 0x7F) : b <= 1;
            if (!fits)
                return "out of range (more than 64 bits)";
        }
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) != 0)
            continue;
        const int used = shift + 7;
        if (isSigned && used < 64 && (b & 0x40) != 0)
            v |= ~std::uint64_t{0} << used;
        return (isSigned ? decimal(static_cast<std::int64_t>(v)) : decimal(v)) + lengthNote(k + 1);
    }
    if (n == kReadingBytes)
        return "too long (more than 10 bytes)";
    return std::string(kPastEnd) + " (truncated after " + decimal(n) + (n == 1 ? " byte)" : " bytes)");
}

/// The reading's text, or kPastEnd when it needs more bytes than there are.
std::string valueOf(ReadingId id, std::span<const std::uint8_t> bytes, ByteOrder order, const text::TextCodec& codec)
{
    const ReadingInfo& info = readingInfo(id);
    std::uint64_t v = 0;
    if (info.bytes > 0) {
        const auto read = unsignedAt(bytes, info.bytes, info.ordered ? order : ByteOrder::Big);
        if (!read)
            return std::string(kPastEnd);
        v = *read;
    } else if (bytes.empty()) {
        return std::string(kPastEnd);
    }
    switch (id) {
    case U8:
    case U16:
    case U32:
    case U64: return decimal(v);
    case S8:
    case S16:
    case S32:
    case S64: return decimal(signExtend(v, info.bytes));
    case Binary32: return floatText<float>(static_cast<std::uint32_t>(v));
    case Binary64: return floatText<double>(v);
    case Hex: return platform::byteHex(static_cast<std::uint8_t>(v));
    case Binary: {
        std::string bits(8, '0');
        for (int k = 0; k < 8; ++k)
            bits[static_cast<std::size_t>(7 - k)] = static_cast<char>('0' + (v >> k & 1));
        return bits;
    }
    case Character: return characterText(bytes, codec);
    case UnixTime32:
    case UnixTime64: return utcText(signExtend(v, info.bytes));
    case FileTime: return fileTimeText(v);
    case DosDateTime: return dosDateTimeText(static_cast<std::uint32_t>(v));
    case Uleb128: return leb128Text(bytes, false);
    case Sleb128: return leb128Text(bytes, true);
    }
    return {};
}

} // namespace

const std::array<ReadingInfo, kReadingCount>& readingInfos() { return kInfos; }

std::vector<Reading> readValues(std::span<const std::uint8_t> bytes, ByteOrder order, const text::TextCodec& codec)
{
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), kReadingBytes));
    std::vector<Reading> out;
    out.reserve(kReadingCount);
    for (const ReadingInfo& info : readingInfos())
        out.push_back({info.id, valueOf(info.id, bytes, order, codec)});
    return out;
}

std::vector<ReadingRow> compareReadings(const std::vector<Reading>& upper, const std::vector<Reading>& lower)
{
    std::array<const std::string*, kReadingCount> up{};
    std::array<const std::string*, kReadingCount> low{};
    for (const Reading& r : upper)
        up[static_cast<std::size_t>(r.id)] = &r.value;
    for (const Reading& r : lower)
        low[static_cast<std::size_t>(r.id)] = &r.value;
    std::vector<ReadingRow> rows;
    rows.reserve(kReadingCount);
    for (const ReadingInfo& info : readingInfos()) {
        const auto i = static_cast<std::size_t>(info.id);
        ReadingRow row{info.id, up[i] ? *up[i] : std::string(), low[i] ? *low[i] : std::string()};
        row.differs = row.upper != row.lower;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace dump
