#pragma once

#include <cstdint>

namespace dump {

/// An inclusive range of byte values.
struct ByteRange {
    std::uint8_t first;
    std::uint8_t last;
};

// Each byte class is two ranges. The predicates, the class table and the row
// layout's vector code all read these, so the classes are written down once.
inline constexpr ByteRange kLeadRanges[2] = {{0x81, 0x9F}, {0xE0, 0xFC}};
inline constexpr ByteRange kTrailRanges[2] = {{0x40, 0x7E}, {0x80, 0xFC}};
inline constexpr ByteRange kPrintRanges[2] = {{0x20, 0x7E}, {0xA0, 0xDF}};

constexpr bool InRanges(int b, const ByteRange (&r)[2])
{
    return (b >= r[0].first && b <= r[0].last) || (b >= r[1].first && b <= r[1].last);
}

/// May start a double-byte Shift_JIS character: $81-$9F, $E0-$FC.
constexpr bool IsLeadByte(int b) { return InRanges(b, kLeadRanges); }

/// May end a double-byte character: $40-$7E, $80-$FC.
constexpr bool IsTrailByte(int b) { return InRanges(b, kTrailRanges); }

/// Shown as itself in the text column: $20-$7E and half-width katakana $A0-$DF.
constexpr bool IsPrintByte(int b) { return InRanges(b, kPrintRanges); }

/// The drawing roles of the panels; the window maps each to its colour.
enum class Colour : std::uint8_t { Black, White, Blue, Red, Gray, Fuchsia, Teal, Silver };

/// Every byte's classes as bits and its hex cell's colour, built once at
/// compile time so the page walk looks each byte up instead of testing ranges.
struct ByteClassTable {
    enum Bit : std::uint8_t { kLead = 1, kTrail = 2, kPrint = 4 };

    std::uint8_t bits[256];
    Colour colour[256];

    constexpr ByteClassTable() : bits(), colour()
    {
        for (int b = 0; b < 256; ++b) {
            bits[b] = static_cast<std::uint8_t>((IsLeadByte(b) ? kLead : 0) | (IsTrailByte(b) ? kTrail : 0)
                                                | (IsPrintByte(b) ? kPrint : 0));
            // NUL gray, LF and CR fuchsia, other control bytes red, the rest black.
            colour[b] = b == 0x00                 ? Colour::Gray
                        : b == 0x0A || b == 0x0D ? Colour::Fuchsia
                        : b < 0x20               ? Colour::Red
                                                 : Colour::Black;
        }
    }
};
inline constexpr ByteClassTable kByteClasses{};

/// Colour of a byte's hex cell: NUL gray, LF and CR fuchsia, other control
/// bytes red, everything from $20 on black.
constexpr Colour CellColour(std::uint8_t b) { return kByteClasses.colour[b]; }

} // namespace dump
