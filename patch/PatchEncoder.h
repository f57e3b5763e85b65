#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace patch {

/// One patch format's writer, told the target (file 2) from its start as
/// stretches of file 1 and stretches of file 2's own bytes.
class PatchEncoder {
public:
    virtual ~PatchEncoder() = default;
    /// The next n bytes of the target are file 1's from offset from1 on
    /// (offsets never go back from one copy to the next).
    virtual void copy(std::int64_t from1, std::int64_t n) = 0;
    /// The next n bytes of the target are file 2's own, at the target's
    /// current offset.
    virtual void literal(std::int64_t n) = 0;
    /// The target is complete: writes what the format puts last.
    virtual void finish() = 0;
};

} // namespace patch
