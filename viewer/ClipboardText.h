#pragma once

#include <string>

namespace viewer {

/// The heading over an exported page (77 bytes, ending in two spaces).
extern const char* const kExportHeading;
/// The rule under it: 76 hyphens and a space.
extern const char* const kExportRule;

/// What follows the name line of an exported page, in code page 932: an
/// empty line, the heading, the rule and the page's text image, every line
/// ended by CR LF.
std::string exportBody(const std::string& textImage);

/// A page as plain text for the clipboard, in UTF-8: the path, then the
/// export body. path is native bytes, shown with every character of the
/// name, which code page 932 need not hold.
std::string exportText(const std::string& path, const std::string& textImage);

} // namespace viewer
