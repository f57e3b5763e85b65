/*
 * Hands out one shared codec object, built on the first call.
 */
#include "dump/ShiftJisCodec.h"

namespace dump {

const ShiftJisCodec& shiftJis()
{
    static const ShiftJisCodec codec;
    return codec;
}

} // namespace dump
