/*
 * Joins the heading, rule and text image as code page 932 bytes and converts that finished body to
 * UTF-8 in one go; the path is turned into text separately and put in front of it.
 */
#include "viewer/ClipboardText.h"

#include "platform/Cp932.h"

namespace viewer {

const char* const kExportHeading =
    " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  ";
const char* const kExportRule =
    "---------------------------------------------------------------------------- ";

std::string exportBody(const std::string& textImage)
{
    std::string out = "\r\n\r\n";
    out += kExportHeading;
    out += "\r\n";
    out += kExportRule;
    out += "\r\n";
    out += textImage;
    return out;
}

std::string exportText(const std::string& path, const std::string& textImage)
{
    return platform::pathDisplayText(path) + platform::cp932ToUtf8(exportBody(textImage));
}

} // namespace viewer
