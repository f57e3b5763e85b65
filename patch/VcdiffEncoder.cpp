#include "patch/VcdiffEncoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/Varints.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace patch {

namespace {

// The default code table's instruction numbers (RFC 3284 section 5.6).
constexpr std::uint8_t kRunSized = 0;   // RUN, size in the instructions
constexpr std::uint8_t kAddSized = 1;   // ADD, size in the instructions
constexpr std::uint8_t kAddOne = 2;     // ADD of 1 byte; up to 17 bytes follow it
constexpr std::uint8_t kCopySized = 19; // COPY mode 0, size in the instructions
constexpr std::uint8_t kCopyFour = 20;  // COPY mode 0 of 4 bytes; up to 18 follow it

constexpr std::uint8_t kVcdSource = 0x01;
constexpr std::int64_t kChunk = 1 << 16;

} // namespace

VcdiffEncoder::VcdiffEncoder(PatchOutput& out, const FileBytes& /*file1*/, const FileBytes& file2)
    : out_(out), file2_(file2), chunk_(kChunk)
{
    // Magic "VCD" with the top bits set, version 0, no header options.
    const std::uint8_t header[] = {0xD6, 0xC3, 0xC4, 0x00, 0x00};
    out_.put(header, sizeof header);
}

std::int64_t VcdiffEncoder::room(std::int64_t n)
{
    if (windowLength_ == kMaxWindow)
        flushWindow();
    return std::min(n, kMaxWindow - windowLength_);
}

void VcdiffEncoder::copy(std::int64_t from1, std::int64_t n)
{
    if (n < kMinCopy) {
        literal(n); // the same bytes: equal in both files
        return;
    }
    while (n > 0) {
        if (hasSegment_ && from1 + std::min(n, kMinCopy) - segmentStart_ > kMaxSegment)
            flushWindow();
        std::int64_t k = room(n);
        if (!hasSegment_) {
            hasSegment_ = true;
            segmentStart_ = segmentEnd_ = from1;
        }
        k = std::min(k, segmentStart_ + kMaxSegment - from1);
        if (k < kMinCopy && n >= kMinCopy && k < n) {
            flushWindow(); // a sliver at a window's edge: start the next one
            continue;
        }
        closeAdd();
        if (k >= 4 && k <= 18) {
            instructions_.push_back(static_cast<std::uint8_t>(kCopyFour + (k - 4)));
        } else {
            instructions_.push_back(kCopySized);
            putVcdiffInt(instructions_, static_cast<std::uint64_t>(k));
        }
        putVcdiffInt(addresses_, static_cast<std::uint64_t>(from1 - segmentStart_));
        segmentEnd_ = from1 + k;
        windowLength_ += k;
        target_ += k;
        from1 += k;
        n -= k;
    }
}

void VcdiffEncoder::literal(std::int64_t n)
{
    while (n > 0) {
        const std::int64_t k = std::min(n, kChunk);
        file2_.read(target_, chunk_.data(), k);
        literalBytes(chunk_.data(), k);
        n -= k;
    }
}

void VcdiffEncoder::literalBytes(const std::uint8_t* data, std::int64_t n)
{
    std::int64_t pending = 0; // start of the bytes not yet added
    for (std::int64_t i = 0; i < n;) {
        std::int64_t j = i + 1;
        while (j < n && data[j] == data[i])
            ++j;
        if (j - i >= kMinRun) {
            add(data + pending, i - pending);
            run(data[i], j - i);
            pending = j;
        }
        i = j;
    }
    add(data + pending, n - pending);
}

void VcdiffEncoder::add(const std::uint8_t* data, std::int64_t n)
{
    while (n > 0) {
        const std::int64_t k = room(n);
        data_.insert(data_.end(), data, data + k);
        pendingAdd_ += k; // one ADD for neighbouring stretches of new bytes
        windowLength_ += k;
        target_ += k;
        data += k;
        n -= k;
    }
}

void VcdiffEncoder::closeAdd()
{
    const std::int64_t k = pendingAdd_;
    if (k == 0)
        return;
    if (k <= 17) {
        instructions_.push_back(static_cast<std::uint8_t>(kAddOne + (k - 1)));
    } else {
        instructions_.push_back(kAddSized);
        putVcdiffInt(instructions_, static_cast<std::uint64_t>(k));
    }
    pendingAdd_ = 0;
}

void VcdiffEncoder::run(std::uint8_t byte, std::int64_t n)
{
    while (n > 0) {
        const std::int64_t k = room(n);
        closeAdd();
        instructions_.push_back(kRunSized);
        putVcdiffInt(instructions_, static_cast<std::uint64_t>(k));
        data_.push_back(byte);
        windowLength_ += k;
        target_ += k;
        n -= k;
    }
}

void VcdiffEncoder::flushWindow()
{
    closeAdd();
    std::vector<std::uint8_t> delta; // the delta encoding's own header
    putVcdiffInt(delta, static_cast<std::uint64_t>(windowLength_));
    delta.push_back(0); // no section is compressed
    putVcdiffInt(delta, data_.size());
    putVcdiffInt(delta, instructions_.size());
    putVcdiffInt(delta, addresses_.size());
    const std::uint64_t encoded = delta.size() + data_.size() + instructions_.size() + addresses_.size();

    std::vector<std::uint8_t> window;
    window.push_back(hasSegment_ ? kVcdSource : 0);
    if (hasSegment_) {
        putVcdiffInt(window, static_cast<std::uint64_t>(segmentEnd_ - segmentStart_));
        putVcdiffInt(window, static_cast<std::uint64_t>(segmentStart_));
    }
    putVcdiffInt(window, encoded);
    out_.put(window);
    out_.put(delta);
    out_.put(data_);
    out_.put(instructions_);
    out_.put(addresses_);

    wroteWindow_ = true;
    windowLength_ = 0;
    hasSegment_ = false;
    data_.clear();
    instructions_.clear();
    addresses_.clear();
}

void VcdiffEncoder::finish()
{
    // An empty target still gets one (empty) window, as xdelta3 writes it.
    if (windowLength_ > 0 || !wroteWindow_)
        flushWindow();
}

} // namespace patch
