#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>

namespace platform {

/// The CRC-32 of zlib, PNG and BPS patches (reflected polynomial EDB88320,
/// starting from and finished with all bits inverted), fed in pieces.
class Crc32 {
public:
    /// Adds n bytes at data.
    void add(const void* data, std::size_t n);
    /// The CRC of everything added so far (0 for nothing).
    std::uint32_t value() const { return ~state_; }

    /// The CRC of n bytes at data.
    static std::uint32_t of(const void* data, std::size_t n);

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

} // namespace platform
