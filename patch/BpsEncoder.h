#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchEncoder.h"
#include "patch/PatchOutput.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// Writes BPS: "BPS1", the source's and target's lengths, no metadata, the
/// actions, then the CRC-32s of source, target and the patch before it.
///
/// File 1's bytes at the target's own offset are SourceRead, elsewhere
/// SourceCopy (offsets relative to the last copy's end); new bytes are
/// TargetRead, except runs of kMinRun or more equal bytes: their first byte
/// is read and the rest a TargetCopy of it, one byte behind.
class BpsEncoder : public PatchEncoder {
public:
    static constexpr std::int64_t kMinRun = 8;

    BpsEncoder(PatchOutput& out, const FileBytes& file1, const FileBytes& file2);

    void copy(std::int64_t from1, std::int64_t n) override;
    void literal(std::int64_t n) override;
    void finish() override;

    std::uint32_t crc1() const { return crc1_; }
    std::uint32_t crc2() const { return crc2_; }

private:
    void action(int command, std::int64_t length);
    void flushRead();

    PatchOutput& out_;
    const FileBytes& file1_;
    const FileBytes& file2_;
    std::int64_t target_ = 0;         ///< target bytes described so far
    std::int64_t sourceRelative_ = 0; ///< where the last SourceCopy ended
    std::int64_t targetRelative_ = 0; ///< where the last TargetCopy ended
    std::vector<std::uint8_t> read_;  ///< TargetRead bytes not yet written
    std::vector<std::uint8_t> chunk_;
    std::vector<std::uint8_t> scratch_;
    std::uint32_t crc1_ = 0;
    std::uint32_t crc2_ = 0;
};

} // namespace patch
