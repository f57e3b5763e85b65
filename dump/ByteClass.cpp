/*
 * Sorts byte values into four cell colours.
 */
#include "dump/ByteClass.h"

namespace dump {

Colour CellColour(std::uint8_t b)
{
    if (b == 0x00)
        return Colour::Gray;
    // Must precede the below-0x20 test, which would catch both.
    if (b == 0x0A || b == 0x0D)
        return Colour::Fuchsia;
    if (b < 0x20)
        return Colour::Red;
    return Colour::Black;
}

} // namespace dump
