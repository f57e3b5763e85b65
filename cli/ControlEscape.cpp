/*
 * Copies text byte by byte, writing control bytes as visible escapes.
 */
#include "cli/ControlEscape.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

namespace cli {

std::string escapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes,
        // so UTF-8 names would come out escaped.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F)
            out += c;
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += std::string("\\x") + platform::byteHex(b);
    }
    return out;
}

} // namespace cli
