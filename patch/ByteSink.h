#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>

namespace patch {

/// Where a patch's bytes go, in order: a file being saved, standard output,
/// memory. A sink that cannot take them throws (platform::IoError of kind
/// Write for a file).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const std::uint8_t* data, std::size_t n) = 0;
};

} // namespace patch
