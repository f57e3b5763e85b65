#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/ByteSink.h"
#include "platform/Crc32.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// A patch on its way to a sink: gathered into large writes, counted, and
/// its CRC-32 kept (BPS ends with the CRC of all that came before).
class PatchOutput {
public:
    explicit PatchOutput(ByteSink& sink) : sink_(sink) { buffer_.reserve(kBuffer); }

    void put(const std::uint8_t* data, std::size_t n);
    void put(const std::vector<std::uint8_t>& bytes) { put(bytes.data(), bytes.size()); }
    void put(std::uint8_t byte) { put(&byte, 1); }
    /// Hands everything on to the sink.
    void flush();

    /// Bytes put so far.
    std::int64_t length() const { return length_; }
    /// The CRC-32 of every byte put so far.
    std::uint32_t crc() const { return crc_.value(); }

private:
    static constexpr std::size_t kBuffer = std::size_t{1} << 16;

    ByteSink& sink_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t length_ = 0;
    platform::Crc32 crc_;
};

} // namespace patch
