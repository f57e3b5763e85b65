#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// Reads a patch file from its start, in large blocks, up to an end that
/// may be set before the file's own (a BPS patch's footer). Reading past
/// that end throws PatchError ("the patch ends too early"); the file's
/// read errors throw platform::IoError.
class PatchReader {
public:
    explicit PatchReader(const FileBytes& file);

    std::int64_t position() const { return position_; }
    std::int64_t remaining() const { return end_ - position_; }
    bool atEnd() const { return position_ >= end_; }
    /// Stops reading at end (no later than the file's).
    void setEnd(std::int64_t end) { end_ = end; }

    std::uint8_t byte();
    void read(std::uint8_t* out, std::int64_t n);
    std::vector<std::uint8_t> bytes(std::int64_t n);
    void skip(std::int64_t n);
    /// VCDIFF's integer (most significant digit first).
    std::uint64_t vcdiffInt();
    /// BPS's integer (least significant first, the last byte marked).
    std::uint64_t bpsInt();

private:
    void need(std::int64_t n);
    void refill();

    const FileBytes& file_;
    std::int64_t position_ = 0;
    std::int64_t end_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferAt_ = 0; ///< file offset of buffer_[0]
};

} // namespace patch
