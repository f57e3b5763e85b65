#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/PatchError.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace patch {

/// Reads one section of a patch held in memory; reading past its end
/// throws PatchError naming the section.
class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, std::int64_t n, const char* what) : at_(data), end_(data + n), what_(what) {}

    std::int64_t remaining() const { return end_ - at_; }
    bool empty() const { return at_ == end_; }

    std::uint8_t byte()
    {
        need(1);
        return *at_++;
    }
    /// n bytes in place; valid while the section's memory is.
    const std::uint8_t* take(std::int64_t n)
    {
        need(n);
        const std::uint8_t* p = at_;
        at_ += n;
        return p;
    }
    std::uint64_t vcdiffInt()
    {
        std::uint64_t n = 0;
        for (;;) {
            const std::uint8_t b = byte();
            n = (n << 7) | (b & 0x7F);
            if (n >= (std::uint64_t{1} << 62))
                throw PatchError(std::string("a number too large in the ") + what_);
            if (!(b & 0x80))
                return n;
        }
    }

private:
    void need(std::int64_t n)
    {
        if (n > remaining())
            throw PatchError(std::string("the ") + what_ + " ends too early");
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
    const char* what_;
};

} // namespace patch
