#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "patch/PatchEncoder.h"
#include "patch/PatchOutput.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace patch {

/// Writes IPS: "PATCH", records of the target's bytes that differ from file
/// 1's at the same offset, "EOF", and, when the target is shorter than file
/// 1, its length in the three bytes that the common extension reads after
/// "EOF".
///
/// IPS has no copy: after an insertion or deletion every byte that no
/// longer matches file 1 at its own offset is a record. Differences fewer
/// than kJoin bytes apart share a record (a new record's header costs 5);
/// a run of kMinRun or more equal bytes is an RLE record. A record never
/// starts at $454F46, whose offset bytes read "EOF": it starts a byte
/// earlier.
///
/// Offsets are 3 bytes: a target longer than 16 MiB (kLimit), or a
/// truncation to 16 MiB, cannot be written; the constructor refuses them
/// with a PatchError naming the limit, before anything is written.
class IpsEncoder : public PatchEncoder {
public:
    static constexpr std::int64_t kLimit = std::int64_t{1} << 24;
    static constexpr std::int64_t kJoin = 5;
    static constexpr std::int64_t kMinRun = 16;
    static constexpr std::int64_t kEofOffset = 0x454F46;
    static constexpr std::int64_t kMaxRecord = 0xFFFF;

    IpsEncoder(PatchOutput& out, const FileBytes& file1, const FileBytes& file2);

    void copy(std::int64_t from1, std::int64_t n) override;
    void literal(std::int64_t n) override;
    void finish() override;

    /// Records written so far.
    std::int64_t records() const { return records_; }

private:
    /// Compares the target's next n bytes with file 1's at the same offsets.
    void compare(std::int64_t n);
    void flushRecord();
    void record(std::int64_t at, const std::uint8_t* data, std::int64_t n);
    void header(std::int64_t at, std::int64_t size);

    PatchOutput& out_;
    const FileBytes& file1_;
    const FileBytes& file2_;
    std::int64_t target_ = 0;
    std::int64_t records_ = 0;
    /// The record being gathered: from pendingAt_, its bytes, of which the
    /// last differing one ends at pendingEnd_ (the rest may be dropped).
    std::int64_t pendingAt_ = -1;
    std::int64_t pendingEnd_ = 0;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> chunk1_;
    std::vector<std::uint8_t> chunk2_;
};

} // namespace patch
