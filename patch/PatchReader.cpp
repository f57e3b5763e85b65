/*
 * Serves a patch's bytes and variable-length integers from a 1 MiB buffer over the file. Each read
 * first asks need() whether the bytes lie before end_, then refills when position_ has left the
 * buffered block, so position_ alone says where reading goes on. Both integer readers are built on
 * byte() and so share its end check.
 */
#include "patch/PatchReader.h"

// --- Project ---------------------------------------------------------------
#include "patch/PatchError.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>
#include <string>

namespace patch {

namespace {

constexpr std::int64_t kBlock = std::int64_t{1} << 20;
/// Larger numbers are no offset or length any file has.
constexpr std::uint64_t kMaxNumber = std::uint64_t{1} << 62;

} // namespace

PatchReader::PatchReader(const FileBytes& file) : file_(file), end_(file.length) {}

void PatchReader::need(std::int64_t n)
{
    if (n > remaining())
        throw PatchError("the patch ends too early (it needs " + std::to_string(n) + " more bytes at byte " +
                         std::to_string(position_) + ")");
}

// Loads the block that starts at position_. It may reach past end_, up to the file's length:
// need() keeps callers out of that part.
void PatchReader::refill()
{
    bufferAt_ = position_;
    const std::int64_t n = std::min(kBlock, file_.length - position_);
    buffer_.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    file_.read(position_, buffer_.data(), n);
}

std::uint8_t PatchReader::byte()
{
    need(1);
    if (position_ < bufferAt_ || position_ >= bufferAt_ + static_cast<std::int64_t>(buffer_.size()))
        refill();
    return buffer_[static_cast<std::size_t>(position_++ - bufferAt_)];
}

// Takes what the buffer still has, then refills, so a read may span several blocks.
void PatchReader::read(std::uint8_t* out, std::int64_t n)
{
    need(n);
    while (n > 0) {
        if (position_ < bufferAt_ || position_ >= bufferAt_ + static_cast<std::int64_t>(buffer_.size()))
            refill();
        const std::int64_t have = bufferAt_ + static_cast<std::int64_t>(buffer_.size()) - position_;
        const std::int64_t k = std::min(n, have);
        std::memcpy(out, buffer_.data() + (position_ - bufferAt_), static_cast<std::size_t>(k));
        out += k;
        position_ += k;
        n -= k;
    }
}

std::vector<std::uint8_t> PatchReader::bytes(std::int64_t n)
{
    need(n); // before allocating: a corrupt length must not take memory
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    read(v.data(), n);
    return v;
}

// Leaves the buffer alone: the next read sees whether position_ is still inside it.
void PatchReader::skip(std::int64_t n)
{
    need(n);
    position_ += n;
}

// Each byte shifts the earlier digits up by 7 bits: 0x82 0x2C gives 2, then 2 * 128 + 44 = 300.
std::uint64_t PatchReader::vcdiffInt()
{
    std::uint64_t n = 0;
    for (;;) {
        const std::uint8_t b = byte();
        n = (n << 7) | (b & 0x7F);
        if (n >= kMaxNumber)
            throw PatchError("a number in the patch is too large (at byte " + std::to_string(position_) + ")");
        if (!(b & 0x80))
            return n;
    }
}

std::uint64_t PatchReader::bpsInt()
{
    std::uint64_t n = 0;
    std::uint64_t shift = 1;
    for (;;) {
        const std::uint8_t b = byte();
        n += (b & 0x7F) * shift;
        if (b & 0x80)
            break;
        shift <<= 7;
        // Undoes the encoder's decrement for each further digit, so that 0x00 0x80 means 128, not
        // a second form of 0.
        n += shift;
        // Stopping on shift as well keeps the next digit's product within 64 bits.
        if (shift >= (kMaxNumber >> 7) || n >= kMaxNumber)
            throw PatchError("a number in the patch is too large (at byte " + std::to_string(position_) + ")");
    }
    if (n >= kMaxNumber)
        throw PatchError("a number in the patch is too large (at byte " + std::to_string(position_) + ")");
    return n;
}

} // namespace patch
