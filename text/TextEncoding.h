#pragma once

// --- Project ---------------------------------------------------------------
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <string>
#include <string_view>
#include <vector>

namespace text {

/// One encoding the text column can read.
struct TextEncoding {
    /// iconv's name for it: what --text-encoding and the saved setting take.
    const char* name;
    /// How the window's menu names it.
    const char* label;
    /// Other names iconv knows it by, also taken.
    std::vector<std::string_view> aliases;
    const TextCodec& codec;
};

/// Every encoding, Shift_JIS (code page 932, the default) first.
const std::vector<TextEncoding>& textEncodings();

/// The default encoding: Shift_JIS.
const TextEncoding& defaultTextEncoding();

/// The encoding a name (or alias) stands for, ignoring case; nullptr when
/// there is none.
const TextEncoding* findTextEncoding(std::string_view name);

/// The encoding whose codec this is; the default one for a codec of none.
const TextEncoding& encodingOfCodec(const TextCodec& codec);

/// The names of every encoding, as "CP932, UTF-8, ...".
std::string textEncodingNames();

} // namespace text
