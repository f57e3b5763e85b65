#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <memory>

namespace cli {

/// Bytes of a file met in rising order (pages, the start of difference runs),
/// served from one large block read so a page costs no system call.
class BlockReader {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    explicit BlockReader(const InputFile& file, std::size_t block = kBlock);

    /// Up to n bytes (n <= block size) at offset, fewer at the end of the
    /// file. Valid until the next call.
    struct Bytes {
        const std::uint8_t* data;
        std::int64_t count;
    };
    Bytes at(std::int64_t offset, std::size_t n);

private:
    const InputFile& file_;
    std::size_t block_;
    std::unique_ptr<std::uint8_t[]> buf_;
    std::int64_t base_ = 0;
    std::int64_t length_ = 0;
    bool endSeen_ = false; ///< the block reaches the end of the file
    bool filled_ = false;
};

} // namespace cli
