#pragma once

namespace cli {

/// The text of --help and of --version.
extern const char* const kHelpText;
extern const char* const kVersionText;

} // namespace cli
