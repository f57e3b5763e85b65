#pragma once

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace testing_support {

/// A fresh directory under the system's temp folder, removed with its files.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "duoscope-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    /// Writes bytes to name inside the directory and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path_ + "/" + name;
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + p);
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot write " + p);
            }
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return p;
    }

    /// A sparse file of size bytes with the given bytes written at offset.
    std::string sparse(const std::string& name, std::int64_t size, std::int64_t at, const std::string& bytes) const
    {
        const std::string p = path_ + "/" + name;
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, size) != 0)
            throw std::runtime_error("cannot create " + p);
        if (!bytes.empty() && ::pwrite(fd, bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write " + p);
        ::close(fd);
        return p;
    }

private:
    std::string path_;
};

/// Everything a file holds, read to its end (also a pseudo-file, whose size
/// says 0); "" when it cannot be opened.
inline std::string contentOf(const std::string& path)
{
    std::string s;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[65536];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0)
        s.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0)
        ::close(fd);
    return s;
}

/// Bytes from a list of values, for fixtures written inline.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace testing_support
