#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/FileBytes.h"
#include "platform/Crc32.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

namespace patch {

/// The file a patch is applied into, written from its start through a
/// large buffer; what is already written can be read back (copies from the
/// target) and, for IPS, written over. Write errors throw platform::IoError
/// of kind Write naming path.
class TargetOutput {
public:
    /// fd: open for reading and writing, empty.
    TargetOutput(int fd, std::string path);

    std::int64_t size() const { return flushed_ + static_cast<std::int64_t>(used_); }

    void put(const std::uint8_t* data, std::int64_t n);
    /// n copies of byte.
    void putRun(std::uint8_t byte, std::int64_t n);
    /// n bytes of source from offset.
    void putFrom(const FileBytes& source, std::int64_t offset, std::int64_t n);
    /// n bytes of the output itself from offset from (< size()); the copy
    /// may reach into what it writes, repeating the bytes from from on.
    void copyWithin(std::int64_t from, std::int64_t n);
    /// Bytes already written (at + n <= size()).
    void read(std::int64_t at, std::uint8_t* out, std::int64_t n);
    /// Writes over (or on past the end of) what is written, at <= size().
    void writeAt(std::int64_t at, const std::uint8_t* data, std::int64_t n);
    /// Cuts the output to length (<= size()).
    void truncate(std::int64_t length);
    void flush();

    /// Keeps the CRC-32 of everything put from now on, in order.
    void keepCrc() { keepCrc_ = true; }
    std::uint32_t crc() const { return crc_.value(); }
    /// Starts xdelta3's Adler-32 of the bytes put from now on.
    void startAdler() { keepAdler_ = true, adlerA_ = 1, adlerB_ = 0; }
    std::uint32_t adler() const { return (adlerB_ << 16) | adlerA_; }
    /// The CRC-32 of the whole output as it now is (read back).
    std::uint32_t crcOfAll();

private:
    void append(const std::uint8_t* data, std::size_t n);
    void sums(const std::uint8_t* data, std::size_t n);
    [[noreturn]] void fail(int code) const;

    int fd_;
    std::string path_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::int64_t flushed_ = 0; ///< bytes in the file before buffer_
    bool keepCrc_ = false;
    bool plainCopy_ = false; ///< copy_file_range refused once: read and write
    platform::Crc32 crc_;
    bool keepAdler_ = false;
    std::uint32_t adlerA_ = 1;
    std::uint32_t adlerB_ = 0;
    std::vector<std::uint8_t> scratch_;
};

} // namespace patch
