#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace compare {

/// One or two files read together, the same stretch of each into a buffer
/// of its own, in large blocks so that the bytes met in rising order (the
/// blocks of a scan, pages, the first bytes of runs) cost few system calls.
///
/// The descriptors are borrowed, never closed. Reads use pread only; the
/// hole probes move the file positions, which nothing here relies on. A
/// read the system refuses throws platform::IoError naming the file.
class BlockReader {
public:
    /// A file to read: its bytes (the file, or its edited content), the
    /// length they had when measured, and its path for read errors.
    struct File {
        platform::ByteSource source;
        std::int64_t length = 0; ///< bytes from base on
        std::string path;        ///< as given (native bytes); empty: errors call it File-1 or File-2
        std::int64_t base = 0;   ///< the file offset that the reader's offset 0 stands for
    };

    /// What the buffers hold: [start, start + count[f]) of file f. A hole
    /// block was not read: it lies in a hole of both files, all zero bytes.
    struct Block {
        std::int64_t start = 0;
        std::int64_t count[2] = {0, 0};
        bool hole = false;
        const std::uint8_t* data[2] = {nullptr, nullptr};
    };

    /// Bytes of each file at one offset (see bytesAt).
    struct Bytes {
        const std::uint8_t* data[2] = {nullptr, nullptr};
        std::int64_t count[2] = {0, 0};
    };

    /// capacity > 0 is the most one block holds. With skipHoles, a block in
    /// a hole of both files (SEEK_DATA) is reported as one and not read;
    /// an edited file has none (its offsets are not the file's).
    BlockReader(File first, File second, std::size_t capacity, bool skipHoles = false);
    /// One file alone; the second file's counts stay 0. With skipHoles, a
    /// block in a hole of the file is reported as one and not read.
    BlockReader(File only, std::size_t capacity, bool skipHoles = false);
    ~BlockReader();
    BlockReader(BlockReader&&) noexcept;
    BlockReader& operator=(BlockReader&&) noexcept;
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    std::size_t capacity() const { return capacity_; }

    /// The path read errors of file f give.
    const std::string& path(int f) const { return file_[f].path; }
    void setPath(int f, std::string path) { file_[f].path = std::move(path); }
    /// The error of a read of file f that failed for code (an errno value or
    /// one of platform's kError codes).
    platform::IoError readError(int f, int code) const;

    /// Reads [start, end) of each file (end - start <= capacity), clipped to
    /// the file's length; fewer bytes only where a file ended early.
    const Block& load(std::int64_t start, std::int64_t end);
    /// The block last loaded; nothing after a failed load or forget().
    const Block& held() const { return held_; }
    /// Drops what is held and what is known of holes (the files may have
    /// changed since).
    void forget();
    /// Reads file f from base on, length bytes, as a new reader would, but
    /// in the same buffers; drops what is held (forget()).
    void reframe(int f, std::int64_t base, std::int64_t length);

    /// Up to n bytes (n <= capacity) of each file at offset, fewer where a
    /// file ends: from the held block when it has them, else from a block
    /// loaded at offset. Valid until the next load.
    Bytes bytesAt(std::int64_t offset, std::int64_t n);

private:
    /// A stretch of one file that is all hole or all data.
    struct Extent {
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool hole = false;
    };

    BlockReader(int files, File first, File second, std::size_t capacity, bool skipHoles);
    bool isHole(int f, std::int64_t start, std::int64_t end);
    Extent probe(int f, std::int64_t p) const;
    std::int64_t readInto(int f, std::int64_t start, std::int64_t end);

    File file_[2];
    int files_ = 2;
    std::size_t capacity_;
    bool skipHoles_;
    static constexpr std::size_t kAlign = 4096; ///< where each buffer starts: on a page
    std::unique_ptr<std::uint8_t[]> buf_[2];
    std::uint8_t* data_[2] = {nullptr, nullptr}; ///< the aligned start of each buffer
    Extent known_[2];
    Block held_;
    bool holding_ = false;
    bool ended_[2] = {false, false}; ///< the held block reaches the file's end
};

} // namespace compare
