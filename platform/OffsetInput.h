#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// What the go-to dialog's text asks for: a target offset, or the reason it
/// cannot be taken (English, one sentence, for a message box).
struct OffsetInput {
    std::optional<std::int64_t> target;
    std::string error;

    bool ok() const { return target.has_value(); }

    /// Reads a hexadecimal address ("1A00", "$1A00", "0x1A00") or a move
    /// from current ("+100", "-$10", "+0x10"); surrounding blanks are
    /// ignored. The target must lie in [0, length).
    static OffsetInput parse(std::string_view text, std::int64_t current, std::int64_t length);
};

} // namespace platform
