/*
 * Turns typed go-to text into a target offset or a described failure. parse trims the text, splits
 * off one sign, lets readHexNumber take the digits, then works out the target and checks it
 * against the length. Failures leave target unset, which is what makes ok() false.
 */
#include "platform/OffsetInput.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <limits>

namespace platform {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string address(std::int64_t v)
{
    std::string text = "$";
    // Padded to seven digits: 0x1A00 gives "$0001A00".
    text += hexText(static_cast<std::uint64_t>(v), 7);
    return text;
}

OffsetInput failure(OffsetInput::Problem problem, std::string message)
{
    OffsetInput in;
    in.problem = problem;
    in.error = std::move(message);
    return in;
}

OffsetInput pastEnd(std::int64_t length)
{
    // Must come first: with length 0, the last offset below would be -1.
    if (length == 0)
        return failure(OffsetInput::Problem::EmptyFile, "The file is empty: there is no offset to go to.");
    OffsetInput in = failure(OffsetInput::Problem::PastEnd, "That offset is at or past the end of the file; the last offset is "
                                                                 + address(length - 1) + ".");
    in.lastOffset = length - 1;
    return in;
}

} // namespace

OffsetInput OffsetInput::noFile() { return failure(Problem::NoFile, "No file is open."); }

OffsetInput OffsetInput::parse(std::string_view text, std::int64_t current, std::int64_t length)
{
    const std::string_view s = trimmed(text);
    // 0 marks a plain address. Just one sign is taken off, so "+-10" fails as NotHex.
    const char sign = !s.empty() && (s.front() == '+' || s.front() == '-') ? s.front() : 0;
    const HexNumber n = readHexNumber(sign ? s.substr(1) : s);
    if (!n.valid) {
        // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
        std::string message = "\"";
        message.append(s);
        message.append("\" is not a hexadecimal offset. Enter an address such as 1A00, $1A00 or 0x1A00, "
                       "or a move such as +100 or -100.");
        OffsetInput in = failure(Problem::NotHex, std::move(message));
        in.text = std::string(s);
        return in;
    }

    std::int64_t target = 0;
    if (sign == '-') {
        // huge is tested first because value means nothing then. From 0x100, "-100" lands on 0 and
        // "-101" is refused.
        if (n.huge || n.value > current)
            return failure(Problem::BeforeStart, "That move goes before the start of the file (offset 0).");
        target = current - n.value; // current >= value >= 0: no overflow
    } else if (sign == '+') {
        // Compared by subtraction, since current + value could overflow; this relies on current
        // not being negative.
        if (n.huge || n.value > kMax - current)
            return pastEnd(length);
        target = current + n.value;
    } else {
        if (n.huge)
            return pastEnd(length);
        target = n.value;
    }
    // The length itself is already out: with 0x100 bytes, $FF is taken and $100 refused.
    if (target >= length)
        return pastEnd(length);
    OffsetInput in;
    in.target = target;
    return in;
}

} // namespace platform
