#pragma once

// --- Project ---------------------------------------------------------------
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <string>
#include <string_view>

namespace dump {

/// How a copy of selected bytes writes them.
enum class CopyFormat {
    Hex,    ///< "DE AD BE EF": what the hex find takes back
    Text,   ///< the characters the text column shows for them
    CArray, ///< "0xDE, 0xAD, 0xBE, 0xEF": to paste into an initialiser
};

/// The UTF-8 text a copy of bytes in format puts on the clipboard, on one
/// line and without a line end. Text reads the bytes as one run through
/// codec, from their first byte: what the text column shows, "." for a
/// byte it shows as ".", U+FFFD where the codec has no character; a
/// character the bytes end inside is no character. Empty bytes give "".
std::string selectionText(CopyFormat format, std::string_view bytes, const text::TextCodec& codec);

} // namespace dump
