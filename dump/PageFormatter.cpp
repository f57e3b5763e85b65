#include "dump/PageFormatter.h"

// --- Project ---------------------------------------------------------------
#include "platform/Cp932.h"

namespace dump {

const char* const kExportHeading =
    " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  ";
const char* const kExportRule =
    "---------------------------------------------------------------------------- ";

std::string exportHead(const std::string& path)
{
    // UTF-8, so that every character of the name survives; the rest is ASCII.
    std::string out = platform::pathDisplayText(path);
    out += "\r\n\r\n";
    out += kExportHeading;
    out += "\r\n";
    out += kExportRule;
    out += "\r\n";
    return out;
}

} // namespace dump
