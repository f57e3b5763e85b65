#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"
#include "compare/ScanResults.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace compare {

/// Lists the hunks that turn file 1 into file 2, in file order, lining the
/// files up again after bytes were inserted or deleted.
///
/// The files are compared byte against byte under the current shift (file
/// 2's offset minus file 1's) at the speed of DiffScan. A run of differing
/// bytes after which at least kAgree bytes agree is a change, and so are runs
/// with fewer equal bytes between them that span at most kAgree bytes in
/// all, unless the content repeats: there bytes agree after an insertion
/// under the old shift too, so a lone run longer than kAgree, or a short
/// one followed by repeating bytes while the shift is not yet the one the
/// files end at (file 2's length minus file 1's), is searched like any
/// other run (at most kFailures plus one per 64 KiB read of such searches
/// that find a plain change after all). Any other run asks where the files
/// agree again (the resynchronisation of the window's F7: the least bytes
/// skipped in file 1 plus the change of shift, within ±64 KiB, here never
/// going back in file 2; in repeating content also counting the change of
/// shift still needed to end together, so one insertion is one hunk);
/// what lies between is a change and, where the shift grew or shrank, an
/// insertion or deletion after it.
/// Where nothing agrees, the stretch is a change that ends where the files
/// agree again under the current shift for kAgree bytes; it is searched again
/// every 128 KiB, but at most kTriesPerStretch times, and after kFailures
/// searches that found nothing in all, never again (so unrelated files take
/// a bounded time and give one change). Where one file is longer, its tail
/// is an insertion or deletion at the end; with a starting shift, the bytes
/// before the other file's first are one at offset 0.
///
/// Memory stays flat whatever the files: DiffScan's blocks and the widest
/// search's few MiB. The descriptors are borrowed. A read failure, or a file
/// that ends before its length, throws platform::IoError.
class Aligner {
public:
    static constexpr std::int64_t kAgree = 32;
    static constexpr int kTriesPerStretch = 4;
    static constexpr int kFailures = 64;

    /// Bytes (a descriptor, or an edited content over it) and length per file.
    Aligner(platform::ByteSource file1, std::int64_t len1, platform::ByteSource file2, std::int64_t len2,
            std::size_t blockSize = DiffScan::kDefaultBlock);
    ~Aligner();
    Aligner(Aligner&&) noexcept;
    Aligner& operator=(Aligner&&) noexcept;
    Aligner(const Aligner&) = delete;
    Aligner& operator=(const Aligner&) = delete;

    /// The files' paths (native bytes) for read errors, which otherwise
    /// call them File-1 and File-2.
    void nameFiles(std::string first, std::string second);
    /// The shift to start from (0 by default): file 2's byte p + shift faces
    /// file 1's byte p.
    void setShift(std::int64_t shift);
    /// Checked once per block and before each search; nullptr never cancels.
    void setCancelFlag(const std::atomic<bool>* cancel);
    /// Called once per block read, with how far into file 1 the hunks are
    /// known and file 1's length: every hunk that starts before that offset
    /// has been visited, and none still to come starts before it.
    void setProgress(DiffScan::Progress progress);

    /// Called with each hunk in order; returns false to stop.
    using HunkVisit = std::function<bool(const Hunk& hunk)>;

    /// Visits every hunk: Found when it reached the end, Stopped when the
    /// callback asked, Cancelled when the flag was seen set.
    ScanStatus forEachHunk(const HunkVisit& visit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace compare
