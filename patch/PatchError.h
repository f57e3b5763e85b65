#pragma once

// --- System ----------------------------------------------------------------
#include <stdexcept>
#include <string>

namespace patch {

/// A patch that cannot be written (the format cannot hold the change) or
/// applied (truncated, corrupt, for another source, or using what Duoscope
/// does not support). what() says which, in one line without file names:
/// the caller names the files.
class PatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace patch
