#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/ByteSink.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace patch {

/// A new file written to in full from its start (a save's temporary file);
/// a write that fails, or a full disk, throws platform::IoError of kind
/// Write naming path.
class FileSink : public ByteSink {
public:
    FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void write(const std::uint8_t* data, std::size_t n) override;

private:
    int fd_;
    std::string path_;
    std::int64_t written_ = 0;
};

} // namespace patch
