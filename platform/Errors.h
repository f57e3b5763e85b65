#pragma once

#include <stdexcept>
#include <string>

namespace platform {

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
