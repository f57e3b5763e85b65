#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// What the go-to dialog's text asks for: a target offset, or the reason it
/// cannot be taken: its kind with what a message needs (for a window to
/// write in its language), and in English, one sentence, for a message box.
struct OffsetInput {
    enum class Problem {
        None,
        NoFile,      ///< no file is open to go in
        NotHex,      ///< text is not a hexadecimal offset or move
        BeforeStart, ///< the move goes before offset 0
        PastEnd,     ///< at or past the end; lastOffset is the last one
        EmptyFile,   ///< the file has no offset at all
    };

    std::optional<std::int64_t> target;
    std::string error;
    Problem problem = Problem::None;
    std::string text;             ///< the input without its surrounding blanks
    std::int64_t lastOffset = -1; ///< the file's last offset, for PastEnd

    /// The failure of a go-to with no file open.
    static OffsetInput noFile();

    bool ok() const { return target.has_value(); }

    /// Reads a hexadecimal address ("1A00", "$1A00", "0x1A00") or a move
    /// from current ("+100", "-$10", "+0x10"); surrounding blanks are
    /// ignored. The target must lie in [0, length).
    static OffsetInput parse(std::string_view text, std::int64_t current, std::int64_t length);
};

} // namespace platform
