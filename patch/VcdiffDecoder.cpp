/*
 * Applies a VCDIFF patch: apply() checks the header, then decodes windows until the patch ends,
 * appending each one's bytes to the output. A window holds three sections, which its instructions
 * use side by side: literal bytes, instruction codes and COPY addresses. A COPY address counts
 * through the window's segment of the source or earlier output first, then through the bytes the
 * window has made so far. Output goes out as it is decoded, so a window that fails may have
 * written some of its bytes.
 */
#include "patch/VcdiffDecoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/ByteCursor.h"
#include "patch/PatchError.h"
#include "patch/VcdiffCodeTable.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <string>

namespace patch {

namespace {

constexpr std::uint8_t kDecompress = 0x01; // header: secondary compression
constexpr std::uint8_t kCodeTable = 0x02;  // header: application-defined code table
constexpr std::uint8_t kAppHeader = 0x04;  // header: application data
constexpr std::uint8_t kSource = 0x01;     // window: copies from the source
constexpr std::uint8_t kTarget = 0x02;     // window: copies from the output so far
constexpr std::uint8_t kAdler32 = 0x04;    // window: xdelta3's checksum of its bytes
/// More than xdelta3 ever puts in a window; a larger one is taken for damage.
constexpr std::int64_t kMaxEncoding = std::int64_t{64} << 20;

std::string n(std::int64_t v) { return std::to_string(v); }

/// The address caches of RFC 3284 section 5.1, with their default sizes.
class AddressCache {
public:
    static constexpr int kNear = 4;
    static constexpr int kSame = 3;

    /// The address of a COPY of the given mode, here being the offset in
    /// the address space where it writes.
    std::uint64_t decode(ByteCursor& addresses, std::uint64_t here, int mode)
    {
        std::uint64_t a = 0;
        if (mode == 0) {
            a = addresses.vcdiffInt();
        } else if (mode == 1) {
            // The distance back from here: 40 at offset 1000 means address 960.
            const std::uint64_t back = addresses.vcdiffInt();
            if (back > here)
                throw PatchError("a COPY address before the start of its window");
            a = here - back;
        } else if (mode < 2 + kNear) {
            // Modes 2 to 5 add a number to one of the last four addresses.
            a = near_[mode - 2] + addresses.vcdiffInt();
        } else {
            // Modes 6 to 8 pick a slot with a single byte: mode 7 with byte 5 is slot 256 + 5 =
            // 261, which holds the last address that leaves 261 when divided by 768, such as 1029.
            a = same_[static_cast<std::size_t>((mode - 2 - kNear) * 256 + addresses.byte())];
        }
        // Both caches take in the address whatever its mode. The encoder does the same, so leaving
        // out one update would make later addresses wrong.
        near_[nextNear_] = a;
        nextNear_ = (nextNear_ + 1) % kNear;
        same_[a % same_.size()] = a;
        return a;
    }

private:
    std::array<std::uint64_t, kNear> near_{};
    int nextNear_ = 0;
    std::array<std::uint64_t, kSame * 256> same_{};
};

} // namespace

VcdiffDecoder::VcdiffDecoder(PatchReader& patch, const FileBytes& source, TargetOutput& out)
    : patch_(patch), source_(source), out_(out)
{
}

// Leaves patch_ at the first window. The two unsupported features are tested before the undefined
// bits, so each gets a message of its own.
void VcdiffDecoder::header()
{
    std::uint8_t magic[4];
    patch_.read(magic, 4);
    if (magic[0] != 0xD6 || magic[1] != 0xC3 || magic[2] != 0xC4)
        throw PatchError("not a VCDIFF patch");
    if (magic[3] != 0)
        throw PatchError("VCDIFF version " + n(magic[3]) + " is not supported, only version 0");
    const std::uint8_t indicator = patch_.byte();
    if (indicator & kDecompress)
        throw PatchError("the VCDIFF patch uses secondary compression, which is not supported; make it with "
                         "xdelta3 -S none");
    if (indicator & kCodeTable)
        throw PatchError("the VCDIFF patch uses an application-defined code table, which is not supported; only the "
                         "default code table is");
    if (indicator & ~(kDecompress | kCodeTable | kAppHeader))
        throw PatchError("the VCDIFF header sets bits the format does not define");
    if (indicator & kAppHeader)
        patch_.skip(static_cast<std::int64_t>(patch_.vcdiffInt())); // xdelta3's file names: not ours to use
}

void VcdiffDecoder::window(std::int64_t number)
{
    const std::string which = "window " + n(number) + ": ";
    const std::uint8_t indicator = patch_.byte();
    if (indicator & ~(kSource | kTarget | kAdler32))
        throw PatchError(which + "its indicator sets bits the format does not define");
    if ((indicator & kSource) && (indicator & kTarget))
        throw PatchError(which + "it copies from both the source and the target");
    std::int64_t segmentLength = 0, segmentAt = 0;
    if (indicator & (kSource | kTarget)) {
        segmentLength = static_cast<std::int64_t>(patch_.vcdiffInt());
        segmentAt = static_cast<std::int64_t>(patch_.vcdiffInt());
        // A target segment can only reach what earlier windows have written, since this one has
        // put nothing yet.
        const std::int64_t limit = (indicator & kSource) ? source_.length : out_.size();
        // Compares with what is left after segmentAt instead of adding the two, so large numbers
        // cannot wrap round the limit.
        if (segmentAt > limit || segmentLength > limit - segmentAt)
            throw PatchError(which + "it copies from bytes " + n(segmentAt) + " to " + n(segmentAt + segmentLength) +
                             " of the " + ((indicator & kSource) ? "source" : "target") + ", which has only " +
                             n(limit) + ": the patch is for another source, or damaged");
    }
    const std::int64_t encoded = static_cast<std::int64_t>(patch_.vcdiffInt());
    if (encoded > kMaxEncoding)
        throw PatchError(which + "it is " + n(encoded) + " bytes long, more than the " + n(kMaxEncoding) +
                         " accepted");
    // Takes the window's whole encoding at once, so patch_ already stands at the next window
    // whatever the sections hold.
    const std::vector<std::uint8_t> body = patch_.bytes(encoded);
    ByteCursor delta(body.data(), encoded, "window's delta encoding");
    const std::int64_t targetLength = static_cast<std::int64_t>(delta.vcdiffInt());
    if (delta.byte() != 0)
        throw PatchError(which + "its sections are compressed, which is not supported; make the patch with "
                         "xdelta3 -S none");
    const std::int64_t dataLength = static_cast<std::int64_t>(delta.vcdiffInt());
    const std::int64_t instLength = static_cast<std::int64_t>(delta.vcdiffInt());
    const std::int64_t addrLength = static_cast<std::int64_t>(delta.vcdiffInt());
    std::uint32_t adler = 0;
    if (indicator & kAdler32) {
        const std::uint8_t* b = delta.take(4);
        adler = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    } else {
        // One window without a checksum is enough for the whole result to be reported as "none".
        allChecked_ = false;
    }
    if (dataLength + instLength + addrLength != delta.remaining() || dataLength < 0 || instLength < 0 ||
        addrLength < 0)
        throw PatchError(which + "its section lengths do not add up to its length");
    ByteCursor data(delta.take(dataLength), dataLength, "data section");
    ByteCursor inst(delta.take(instLength), instLength, "instructions section");
    ByteCursor addr(delta.take(addrLength), addrLength, "addresses section");

    const VcdiffCodeTable& table = VcdiffCodeTable::standard();
    // New for each window, because addresses count from the window's own segment and mean nothing
    // in the next.
    AddressCache cache;
    const std::int64_t windowStart = out_.size();
    std::int64_t made = 0;
    // Starts the sum again, so that it covers this window's bytes alone.
    out_.startAdler();
    auto run = [&](const VcdiffCodeTable::Half& h) {
        if (h.type == VcdiffCodeTable::Noop)
            return;
        // A size of 0 in the table means that the real one follows in the instructions section.
        const std::int64_t size = h.size ? h.size : static_cast<std::int64_t>(inst.vcdiffInt());
        // Tested before anything is put, so a window never writes more than it announced.
        if (size > targetLength - made)
            throw PatchError(which + "its instructions make more than its " + n(targetLength) + " bytes");
        if (h.type == VcdiffCodeTable::Add) {
            out_.put(data.take(size), size);
        } else if (h.type == VcdiffCodeTable::Run) {
            out_.putRun(data.byte(), size);
        } else {
            const std::uint64_t here = static_cast<std::uint64_t>(segmentLength + made);
            std::int64_t a = static_cast<std::int64_t>(cache.decode(addr, here, h.mode));
            // Only the start has to be known already. With here at 120, a COPY of 5 from address
            // 119 is valid and repeats the last byte five times.
            if (a >= segmentLength + made)
                throw PatchError(which + "a COPY from address " + n(a) + ", past what is known at " +
                                 n(segmentLength + made));
            std::int64_t left = size;
            // A COPY may run from the segment into the window. With a segment of 100 bytes, 25
            // from address 90 are 10 from the segment's end and 15 from the window's start.
            if (a < segmentLength) {
                const std::int64_t k = std::min(left, segmentLength - a);
                if (indicator & kSource)
                    out_.putFrom(source_, segmentAt + a, k);
                else
                    out_.copyWithin(segmentAt + a, k);
                a += k, left -= k;
            }
            // a is now at or past the segment's end, so taking off segmentLength gives the offset
            // within this window's output.
            if (left > 0)
                out_.copyWithin(windowStart + (a - segmentLength), left);
        }
        made += size;
    };
    while (!inst.empty()) {
        // One code may stand for two instructions, run in order; where there is no second, its
        // Noop half does nothing.
        const VcdiffCodeTable::Entry& e = table[inst.byte()];
        run(e.first);
        run(e.second);
    }
    // Too many bytes were caught on the way, so this finds windows that fall short.
    if (made != targetLength)
        throw PatchError(which + "its instructions make " + n(made) + " bytes, not the " + n(targetLength) +
                         " it announces");
    if (!data.empty() || !addr.empty())
        throw PatchError(which + "its sections hold bytes that no instruction uses");
    // Can only be compared now, after the last instruction has put its bytes.
    if ((indicator & kAdler32) && out_.adler() != adler)
        throw PatchError(which + "the checksum of its bytes does not match: the patch is for another source, or "
                         "damaged");
}

ApplySummary VcdiffDecoder::apply()
{
    header();
    ApplySummary s;
    s.format = PatchFormat::Vcdiff;
    // The patch has no count of windows: it is complete when it ends exactly between two. An end
    // inside one makes patch_ throw.
    while (!patch_.atEnd())
        window(s.steps++);
    s.length2 = out_.size();
    // A patch with a header and no windows has checked nothing, so it gives "none" too.
    s.checked = allChecked_ && s.steps > 0 ? "adler32" : "none";
    return s;
}

} // namespace patch
