#pragma once

// --- System ----------------------------------------------------------------
#include <stdexcept>
#include <string>

namespace platform {

/// Reasons of our own why a file cannot be opened, read or saved, beside the
/// system's errno values (which are positive).
inline constexpr int kErrorInUse = -1000;              ///< a writer holds a lock on it
inline constexpr int kErrorNotRegular = -1001;         ///< a FIFO, socket or device
inline constexpr int kErrorOpenInOtherPanel = -1002;   ///< the other slot holds the same file
inline constexpr int kErrorUnexpectedEnd = -1003;      ///< it ends before the length it was measured at
inline constexpr int kErrorChangedWhileAligned = -1004; ///< its length or write time changed under the aligned job
inline constexpr int kErrorEndsBeforeSelection = -1005; ///< it no longer holds all the bytes selected in it
inline constexpr int kErrorChangedOnDisk = -1006;      ///< the file at the path is no longer the one opened
inline constexpr int kErrorHardLinked = -1007;         ///< it has more than one hard link (a save would split them)
inline constexpr int kErrorSaveCancelled = -1008;      ///< the save was cancelled before the file was replaced

/// A file could not be opened, read or written. The failure is data: its kind, the
/// file (its path as native bytes, or, where a scan was given no path,
/// which of the pair it is, 1 or 2) and the reason's code (an errno value
/// or one of the kError codes). Front ends write their own text from these;
/// what() is the English message for logs and the default error box, and
/// nothing reads it back.
class IoError : public std::runtime_error {
public:
    enum class Kind { Open, Read, Write };

    /// The file at path cannot be opened, for code.
    static IoError cannotOpen(const std::string& path, int code);
    /// The file at path cannot be read, for code.
    static IoError cannotRead(const std::string& path, int code);
    /// File fileNumber (1 or 2) of a pair whose paths were never given
    /// cannot be read, for code.
    static IoError cannotRead(int fileNumber, int code);
    /// File fileNumber of a pair cannot be read: named by its path when one
    /// was given (not empty), else by its number.
    static IoError cannotRead(const std::string& path, int fileNumber, int code);
    /// The file at path cannot be saved (written, replaced), for code.
    static IoError cannotWrite(const std::string& path, int code);

    Kind kind() const { return kind_; }
    /// The path as given (native bytes, not necessarily UTF-8); empty when
    /// only fileNumber() names the file.
    const std::string& path() const { return path_; }
    /// 1 or 2 when the file is known only by its place in a pair, else 0.
    int fileNumber() const { return fileNumber_; }
    /// The errno value or kError code of the reason.
    int code() const { return code_; }
    /// The reason as text: ours in English for a kError code, the system's
    /// (strerror, in the locale's language) for an errno value.
    const std::string& reason() const { return reason_; }

private:
    IoError(Kind kind, std::string path, int fileNumber, int code);
    IoError(Kind kind, std::string path, int fileNumber, int code, std::string reason);

    Kind kind_ = Kind::Read;
    std::string path_;
    int fileNumber_ = 0;
    int code_ = 0;
    std::string reason_;
};

/// An offset or pixel sum left the 64-bit range instead of wrapping.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

} // namespace platform
