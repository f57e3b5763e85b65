#pragma once

// --- Project ---------------------------------------------------------------
#include "patch/ByteSink.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace patch {

/// A file descriptor written to in full (a save's temporary file); a write
/// that fails, or a full disk, throws platform::IoError of kind Write
/// naming path.
class FileSink : public ByteSink {
public:
    FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void write(const std::uint8_t* data, std::size_t n) override;

private:
    int fd_;
    std::string path_;
};

} // namespace patch
