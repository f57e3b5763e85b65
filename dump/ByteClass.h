#pragma once

#include <cstdint>

namespace dump {

/// May start a double-byte Shift_JIS character: $81-$9F, $E0-$FC.
constexpr bool IsLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

/// May end a double-byte character: $40-$7E, $80-$FC.
constexpr bool IsTrailByte(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

/// Shown as itself in the text column: $20-$7E and half-width katakana $A0-$DF.
constexpr bool IsPrintByte(int b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b <= 0xDF); }

/// The drawing roles of the panels; the window maps each to its colour.
enum class Colour : std::uint8_t { Black, White, Blue, Red, Gray, Fuchsia, Teal, Silver };

/// Colour of a byte's hex cell: NUL gray, LF and CR fuchsia, other control
/// bytes red, everything from $20 on black.
Colour CellColour(std::uint8_t b);

} // namespace dump
