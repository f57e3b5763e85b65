#pragma once

// --- System ----------------------------------------------------------------
#include <string>
#include <string_view>

namespace compare {

/// The bytes a typed pattern stands for, or why it stands for none (one
/// sentence a dialog or the command line shows as it is).
struct Pattern {
    std::string bytes;
    std::string error;

    bool ok() const { return error.empty(); }
};

/// Hex bytes: pairs of hex digits, spaces allowed anywhere between pairs
/// ("DE AD BE EF", "deadbeef", "de ad be ef").
Pattern hexPattern(std::string_view text);

/// A text typed as UTF-8, as the bytes of the encoding iconv knows by
/// `encoding` (the text column's, "CP932" for Shift_JIS).
Pattern textPattern(std::string_view utf8, const std::string& encoding = "CP932");

} // namespace compare
