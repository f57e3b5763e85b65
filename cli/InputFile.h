#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace cli {

/// A file named on the command line, measured and open for reading.
///
/// Unlike a window slot it takes no lock: a script may compare a file with
/// itself, and reading never disturbs anyone. Only regular files (or links
/// to them) are accepted; a file whose size says 0 but which has content
/// (/proc, /sys) is read once into memory and compared as that copy.
class InputFile {
public:
    /// Measures and opens path; throws platform::IoError (an open error
    /// with the path and the reason) when it is missing, a directory or
    /// other non-regular file, unreadable, or locked by a writer.
    explicit InputFile(std::string path);
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }
    std::int64_t size() const { return size_; }
    int fd() const { return fd_; }

private:
    std::string path_;
    std::int64_t size_ = 0;
    int fd_ = -1;
};

} // namespace cli
