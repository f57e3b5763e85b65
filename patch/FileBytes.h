#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace patch {

/// One of the two files a patch is made from or applied to: its bytes, its
/// length, and how a read error names it.
struct FileBytes {
    platform::ByteSource source;
    std::int64_t length = 0;
    std::string path;   ///< for messages; empty: named by number
    int number = 1;     ///< 1 or 2, when no path is given

    /// Reads exactly n bytes at offset into buf; a read error, or an end
    /// before offset + n, throws platform::IoError naming the file.
    void read(std::int64_t offset, std::uint8_t* buf, std::int64_t n) const;
    /// The CRC-32 of the whole file.
    std::uint32_t crc32() const;
};

} // namespace patch
