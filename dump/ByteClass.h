#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace dump {

/// The drawing roles of the panels; the window maps each to its colour.
/// Found is the ground of the selection (bytes picked with the mouse or a match found), pale so
/// the red of differing bytes and black stay readable on it. Cursor is the
/// frame around the cursor's cell: a line, never a ground, so the cell keeps
/// its selection ground and its red or black digits. In the aligned
/// comparison: OnlyHere, the ground of bytes only file 2 holds (inserted),
/// OnlyInFile1 of bytes only file 1 holds (deleted), as the map marks them;
/// NotAligned of bytes the job has not reached yet (black and red stay
/// readable on each).
enum class Colour : std::uint8_t {
    Black, White, Blue, Red, Gray, Fuchsia, Teal, Silver, Found, Cursor, OnlyHere, OnlyInFile1, NotAligned
};

/// Every byte's hex cell colour, built once at compile time so the page walk
/// looks each byte up instead of testing ranges.
struct CellColourTable {
    Colour colour[256];

    constexpr CellColourTable() : colour()
    {
        for (int b = 0; b < 256; ++b) {
            colour[b] = b == 0x00                 ? Colour::Gray
                        : b == 0x0A || b == 0x0D ? Colour::Fuchsia
                        : b < 0x20               ? Colour::Red
                                                 : Colour::Black;
        }
    }
};
inline constexpr CellColourTable kCellColours{};

/// Colour of a byte's hex cell: NUL gray, LF and CR fuchsia, other control
/// bytes red, everything from $20 on black.
constexpr Colour CellColour(std::uint8_t b) { return kCellColours.colour[b]; }

} // namespace dump
