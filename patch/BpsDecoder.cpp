/*
 * Rebuilds a target file from a BPS patch and a source file, refusing with PatchError when a check
 * fails. Control runs one way: the footer's three CRCs are read from the end of the patch, the
 * patch's own CRC is verified, then the header's sizes and the source are matched, and only then
 * do the actions write to the output. The patch is reached by two paths, random access through
 * patchFile_ for the checksums and sequential reading through patch_ for header and actions. The
 * output's size doubles as the write position, so the actions must run in order.
 */
#include "patch/BpsDecoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/PatchError.h"
#include "platform/Crc32.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace patch {

namespace {

enum Command { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };
/// "BPS1", three one-byte numbers, three CRCs.
constexpr std::int64_t kSmallest = 4 + 3 + 12;

std::string n(std::int64_t v) { return std::to_string(v); }

std::string hex8(std::uint32_t v)
{
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return buf;
}

std::uint32_t le32(const std::uint8_t* b)
{
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

/// The CRC-32 of the patch's first n bytes.
std::uint32_t crcOfStart(const FileBytes& file, std::int64_t n)
{
    std::vector<std::uint8_t> buf(std::size_t{1} << 20);
    platform::Crc32 crc;
    for (std::int64_t at = 0; at < n;) {
        const std::int64_t k = std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), n - at);
        file.read(at, buf.data(), k);
        crc.add(buf.data(), static_cast<std::size_t>(k));
        at += k;
    }
    return crc.value();
}

/// A relative offset: bit 0 its sign, the rest its size.
std::int64_t signedOffset(std::uint64_t v)
{
    // Sign and magnitude, not two's complement: 4 gives +2 and 5 gives -2. After the shift the
    // size fits 63 bits, so negating it cannot overflow.
    const std::int64_t size = static_cast<std::int64_t>(v >> 1);
    return (v & 1) ? -size : size;
}

} // namespace

BpsDecoder::BpsDecoder(PatchReader& patch, const FileBytes& patchFile, const FileBytes& source, TargetOutput& out)
    : patch_(patch), patchFile_(patchFile), source_(source), out_(out)
{
}

ApplySummary BpsDecoder::apply()
{
    const std::int64_t length = patchFile_.length;
    // Must come before the footer read, whose offset length - 12 would be negative for a tiny
    // file.
    if (length < kSmallest)
        throw PatchError("the BPS patch is too short (" + n(length) + " bytes) to hold its header and checksums");
    std::uint8_t footer[12];
    patchFile_.read(length - 12, footer, 12);
    const std::uint32_t sourceCrc = le32(footer), targetCrc = le32(footer + 4), patchCrc = le32(footer + 8);
    // The sum covers all but its own last four bytes, so the source and target CRCs in the footer
    // are covered by it too.
    if (crcOfStart(patchFile_, length - 4) != patchCrc)
        throw PatchError("the BPS patch's own CRC-32 does not match: it is damaged or cut short");

    // The footer is not action data: with the end set here, the loop's atEnd() stops before the
    // checksums.
    patch_.setEnd(length - 12);
    patch_.skip(4); // "BPS1"
    const std::uint64_t sourceSize = patch_.bpsInt();
    const std::uint64_t targetSize = patch_.bpsInt();
    patch_.skip(static_cast<std::int64_t>(patch_.bpsInt())); // metadata: nothing we use
    if (sourceSize != static_cast<std::uint64_t>(source_.length))
        throw PatchError("the BPS patch is for a source of " + n(static_cast<std::int64_t>(sourceSize)) +
                         " bytes, and FILE1 has " + n(source_.length) + ": it is not the file the patch was made for");
    const std::uint32_t actualSource = source_.crc32();
    if (actualSource != sourceCrc)
        throw PatchError("FILE1's CRC-32 is " + hex8(actualSource) + ", the patch's source's " + hex8(sourceCrc) +
                         ": it is not the file the patch was made for");

    const std::int64_t target = static_cast<std::int64_t>(targetSize);
    out_.keepCrc();
    ApplySummary s;
    s.format = PatchFormat::Bps;
    // Each copy command has its own cursor, kept across actions: an offset counts from where the
    // previous copy of the same kind ended, not from the write position.
    std::int64_t sourceRelative = 0, targetRelative = 0;
    while (!patch_.atEnd()) {
        const std::uint64_t data = patch_.bpsInt();
        const int command = static_cast<int>(data & 3);
        // The low two bits pick the command and the rest is the length less one: 13 is command 1
        // with 3 + 1 = 4 bytes. An action therefore cannot be empty.
        const std::int64_t len = static_cast<std::int64_t>(data >> 2) + 1;
        const std::int64_t at = out_.size();
        const std::string which = "action " + n(s.steps) + " at target offset " + n(at) + ": ";
        if (len > target - at)
            throw PatchError(which + "it writes past the target's " + n(target) + " bytes");
        switch (command) {
        case kSourceRead:
            // This command carries no offset: it takes the source bytes at the target's current
            // position.
            if (at + len > source_.length)
                throw PatchError(which + "it reads past the source's " + n(source_.length) + " bytes");
            out_.putFrom(source_, at, len);
            break;
        case kTargetRead: {
            const std::vector<std::uint8_t> bytes = patch_.bytes(len);
            out_.put(bytes.data(), len);
            break;
        }
        case kSourceCopy:
            sourceRelative += signedOffset(patch_.bpsInt());
            // A len longer than the whole source makes the right side negative, so that case is
            // refused here as well.
            if (sourceRelative < 0 || sourceRelative > source_.length - len)
                throw PatchError(which + "it copies from offset " + n(sourceRelative) + ", outside the source's " +
                                 n(source_.length) + " bytes");
            out_.putFrom(source_, sourceRelative, len);
            sourceRelative += len;
            break;
        case kTargetCopy:
            targetRelative += signedOffset(patch_.bpsInt());
            // Only the start must already be written. The run may reach past at into bytes this
            // same action produces: at 10, copying 5 bytes from 9 repeats byte 9 five times.
            if (targetRelative < 0 || targetRelative >= at)
                throw PatchError(which + "it copies from target offset " + n(targetRelative) +
                                 ", which is not yet written");
            out_.copyWithin(targetRelative, len);
            targetRelative += len;
            break;
        }
        ++s.steps;
    }
    // The loop refuses actions that write too much, so this catches a patch whose actions end too
    // early.
    if (out_.size() != target)
        throw PatchError("the BPS patch's actions make " + n(out_.size()) + " bytes, not the " + n(target) +
                         " it announces");
    if (out_.crc() != targetCrc)
        throw PatchError("the result's CRC-32 is " + hex8(out_.crc()) + ", the patch's target's " + hex8(targetCrc) +
                         ": the patch is damaged");
    s.length2 = target;
    s.checked = "crc32";
    s.crc2 = targetCrc;
    return s;
}

} // namespace patch
