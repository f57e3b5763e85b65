#pragma once

// The failures that front ends write messages for, each made where the
// program meets it: a scan whose read the system refuses, a file shorter
// than when it was measured, a file written while it was being aligned, a
// file that cannot be opened. The window's and the terminal's tests hold
// their texts against the same errors.

// --- Project ---------------------------------------------------------------
#include "TempDir.h"
#include "compare/DiffScan.h"
#include "compare/Finder.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"
#include "viewer/AlignTask.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

/// "ファイル.bin" with its name in Shift_JIS bytes, which are not UTF-8.
inline const std::string kShiftJisName = "\x83t\x83@\x83""C\x83\x8B.bin";

/// What make throws; a std::logic_error when it throws nothing.
inline platform::IoError ioErrorOf(const std::function<void()>& make)
{
    try {
        make();
    } catch (const platform::IoError& e) {
        return e;
    }
    throw std::logic_error("no I/O error");
}

/// An open descriptor, closed when it goes.
struct OpenFd {
    int fd;
    explicit OpenFd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
};

/// A failure and the path of the file it is about (empty when the scan was
/// never told its paths).
struct MadeFailure {
    platform::IoError error;
    std::string path;
};

/// Makes each failure in a directory of its own, so names may repeat.
class ScanFailures {
public:
    /// A comparison whose second file, named name, refuses to be read (a
    /// directory stands in for it: reads of one fail with EISDIR).
    MadeFailure refusedRead(const std::string& name)
    {
        const std::string a = write("a.bin", std::string(100, 'a'));
        const std::string b = place(name);
        ::mkdir(b.c_str(), 0755);
        const OpenFd fa(a), fb(b);
        return {ioErrorOf([&] {
                    compare::DiffScan scan(fa.fd, 100, fb.fd, 100);
                    scan.nameFiles(a, b);
                    scan.count();
                }),
                b};
    }

    /// A comparison whose first file, named name, lost most of its bytes
    /// after it was measured; the scan is told the paths only when named.
    MadeFailure shrankUnderComparison(const std::string& name, bool named)
    {
        const std::string a = write(name, std::string(4096, 'a'));
        const std::string b = write("other.bin", std::string(4096, 'a'));
        const OpenFd fa(a), fb(b);
        ::truncate(a.c_str(), 100);
        return {ioErrorOf([&] {
                    compare::DiffScan scan(fa.fd, 4096, fb.fd, 4096);
                    if (named)
                        scan.nameFiles(a, b);
                    scan.count();
                }),
                named ? a : ""};
    }

    /// A search in a file named name that lost its bytes after it was
    /// measured.
    MadeFailure shrankUnderSearch(const std::string& name)
    {
        const std::string path = write(name, std::string(4096, 'x'));
        const OpenFd f(path);
        ::truncate(path.c_str(), 0);
        return {ioErrorOf([&] {
                    compare::Finder finder(f.fd, 4096, "AB");
                    finder.nameFile(path);
                    finder.next(0);
                }),
                path};
    }

    /// The aligned job over two equal files, the second (named name) written
    /// over while it ran: its write time is not the one measured. The job
    /// is told the paths only when named.
    MadeFailure changedWhileAligned(const std::string& name, bool named)
    {
        const std::string a = write("a.bin", "same");
        const std::string b = write(name, "same");
        const OpenFd fa(a), fb(b);
        const platform::FileLook lookA = platform::lookAt(fa.fd), lookB = platform::lookAt(fb.fd);
        viewer::AlignTask task({fa.fd, lookA.length, lookA.written, named ? a : ""},
                               {fb.fd, lookB.length, lookB.written + 1, named ? b : ""});
        return {ioErrorOf([&] {
                    const std::atomic<bool> cancel{false};
                    task.run(cancel);
                }),
                named ? b : ""};
    }

    /// A file named name that does not exist, measured as every open does.
    MadeFailure missing(const std::string& name)
    {
        const std::string path = place(name);
        return {ioErrorOf([&] { platform::probeFileSize(path); }), path};
    }

private:
    /// The path of name in a subdirectory of its own.
    std::string place(const std::string& name)
    {
        const std::string sub = dir_.path() + "/" + std::to_string(++made_);
        ::mkdir(sub.c_str(), 0755);
        return sub + "/" + name;
    }
    /// A file of bytes named name, in a subdirectory of its own.
    std::string write(const std::string& name, const std::string& bytes)
    {
        place(name);
        return dir_.write(std::to_string(made_) + "/" + name, bytes);
    }

    TempDir dir_;
    int made_ = 0;
};

} // namespace testing_support
