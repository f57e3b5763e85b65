#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// What read errors call the file at path: File "path".
inline std::string fileLabel(const std::string& path) { return "File \"" + path + "\""; }

/// The message of a file that cannot be opened: Cannot open file "path": reason.
inline std::string ioErrorText(const std::string& path, const std::string& reason)
{
    return "Cannot open file \"" + path + "\": " + reason + ".";
}

/// Reasons of our own for a file that cannot be opened, beside the
/// system's errno values (which are positive).
inline constexpr int kErrorInUse = -1000;            ///< a writer holds a lock on it
inline constexpr int kErrorNotRegular = -1001;       ///< a FIFO, socket or device
inline constexpr int kErrorOpenInOtherPanel = -1002; ///< the other slot holds the same file

/// A file operation failed; what() carries the path and the system's reason.
/// One that says a file cannot be opened also keeps the path (native bytes)
/// and the reason apart, so that a window can write the message in its own
/// way; other failures are told by their message alone.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    /// path cannot be opened, for reason (the system's, or one of ours).
    /// code is the errno value or one of the kError codes the reason
    /// stands for, so that a window can write it in its own language; 0
    /// when it is known by its text alone.
    static IoError cannotOpen(const std::string& path, const std::string& reason, int code = 0)
    {
        IoError e(ioErrorText(path, reason));
        e.path_ = path;
        e.reason_ = reason;
        e.code_ = code;
        e.opening_ = true;
        return e;
    }

    /// True for cannotOpen's failures, which know path() and reason().
    bool opening() const { return opening_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    /// The errno value or kError code of the reason, 0 when not known.
    int code() const { return code_; }

private:
    std::string path_;
    std::string reason_;
    int code_ = 0;
    bool opening_ = false;
};

/// An offset or pixel sum left the 64-bit range instead of wrapping.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

} // namespace platform
