#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// What read errors call the file at path: File "path". (The messages of a
/// file that cannot be opened come from ioErrorText, in FileProbe.h.)
inline std::string fileLabel(const std::string& path) { return "File \"" + path + "\""; }

/// A file operation failed; what() carries the path and the system's reason.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An offset or pixel sum left the 64-bit range instead of wrapping.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

} // namespace platform
