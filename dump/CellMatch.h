#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace dump {

/// How a byte of a compared page stands against the other file, decided
/// before the page is drawn, so the drawing only maps each to its look.
enum class CellMatch : std::uint8_t {
    Unmatched, ///< not compared (its counterpart is not known): drawn by its byte class
    Equal,     ///< the other file holds the same byte facing it: drawn black
    Changed,   ///< part of a change, differing from the byte facing it: drawn red
    OnlyHere,  ///< a byte that only this file holds (inserted or deleted): drawn on a ground of its own
    NotYetAligned, ///< past where the aligned job has come: drawn black on a ground of its own
};

} // namespace dump
