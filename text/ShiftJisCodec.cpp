/*
 * Gives every caller a reference to the same function-local static codec.
 */
#include "text/ShiftJisCodec.h"


namespace text {

const ShiftJisCodec& shiftJis()
{
    static const ShiftJisCodec codec;
    return codec;
}

} // namespace text
