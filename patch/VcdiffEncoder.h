#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchEncoder.h"
#include "patch/PatchOutput.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// Writes VCDIFF (RFC 3284): the header without secondary compression,
/// code table or application data, then windows that use the default code
/// table, each with a source segment of file 1 where it copies from it.
///
/// A window makes at most kMaxWindow target bytes and its source segment
/// spans at most kMaxSegment bytes, so a decoder's default source window
/// (xdelta3's -B, 64 MiB) always holds it and memory stays small. Copies
/// use mode 0 (the address within the segment); runs of kMinRun or more
/// equal new bytes are RUN instructions, other new bytes ADDs.
class VcdiffEncoder : public PatchEncoder {
public:
    static constexpr std::int64_t kMaxWindow = std::int64_t{4} << 20;
    static constexpr std::int64_t kMaxSegment = std::int64_t{16} << 20;
    static constexpr std::int64_t kMinRun = 8;
    /// A copy this short costs more than adding its bytes.
    static constexpr std::int64_t kMinCopy = 4;

    VcdiffEncoder(PatchOutput& out, const FileBytes& file1, const FileBytes& file2);

    void copy(std::int64_t from1, std::int64_t n) override;
    void literal(std::int64_t n) override;
    void finish() override;

private:
    void add(const std::uint8_t* data, std::int64_t n);
    /// Writes the ADD instruction for the new bytes gathered since the last one.
    void closeAdd();
    void run(std::uint8_t byte, std::int64_t n);
    void literalBytes(const std::uint8_t* data, std::int64_t n);
    /// How many of n target bytes the open window still takes (at least one,
    /// closing a full window first).
    std::int64_t room(std::int64_t n);
    void flushWindow();

    PatchOutput& out_;
    const FileBytes& file2_;
    std::int64_t target_ = 0; ///< target bytes made so far, in all windows
    bool wroteWindow_ = false;
    // The open window.
    std::int64_t windowLength_ = 0;
    bool hasSegment_ = false;
    std::int64_t segmentStart_ = 0;
    std::int64_t segmentEnd_ = 0;
    std::int64_t pendingAdd_ = 0;
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> instructions_;
    std::vector<std::uint8_t> addresses_;
    std::vector<std::uint8_t> chunk_;
};

} // namespace patch
