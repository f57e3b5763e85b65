#pragma once

#include <string>

namespace viewer {

/// The heading over an exported page (77 bytes, ending in two spaces).
extern const char* const kExportHeading;
/// The rule under it: 76 hyphens and a space.
extern const char* const kExportRule;

/// A page as plain text for the clipboard: the path, an empty line, the
/// heading, the rule and the page's text image, every line ended by CR LF.
/// path is native bytes and shown in code page 932 like everything else.
std::string exportText(const std::string& path, const std::string& textImage);

} // namespace viewer
