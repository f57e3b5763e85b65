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

/// Finds a byte pattern in one open file, forwards or backwards, reading
/// large blocks that overlap by the pattern's length less one, so a match
/// across a block edge is seen whole exactly once. Matches may overlap.
///
/// The descriptor is borrowed, never closed. Checks the cancel flag and
/// reports progress once per block, as DiffScan does; a cancelled search
/// reports nothing it found. Blocks in a hole of a sparse file are not read
/// when the pattern has a byte other than zero. A read failure, or a file
/// that ends before its length, throws platform::IoError.
class Finder {
public:
    /// Bytes searched per block: large enough that the reads cost little
    /// beside the search itself.
    static constexpr std::size_t kDefaultBlock = std::size_t{1} << 20;

    using Progress = DiffScan::Progress;

    /// An empty pattern throws std::invalid_argument. With ignoreCase, ASCII
    /// letters match either case; other bytes match only themselves.
    Finder(int fd, std::int64_t length, std::string pattern, bool ignoreCase = false,
           std::size_t blockSize = kDefaultBlock);
    ~Finder();
    Finder(Finder&&) noexcept;
    Finder& operator=(Finder&&) noexcept;
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    /// The file's path (native bytes) for read errors, which otherwise call
    /// it File-1.
    void nameFile(std::string path);
    /// Checked once per block; nullptr (the default) never cancels.
    void setCancelFlag(const std::atomic<bool>* cancel);
    /// Called from the searching thread once per block.
    void setProgress(Progress progress);

    std::int64_t patternLength() const;

    /// The first match that starts at `from` or later (from < 0 counts as 0).
    FindResult next(std::int64_t from);
    /// The last match that starts before `before`.
    FindResult prev(std::int64_t before);

    /// Calls visit with each match's offset from `from` on, in file order;
    /// visit returns false to stop (Stopped). A visit that reaches the end
    /// is Found.
    ScanStatus forEach(std::int64_t from, const std::function<bool(std::int64_t)>& visit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace compare
