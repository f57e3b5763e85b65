#pragma once

// --- System ----------------------------------------------------------------
#include <exception>
#include <string>

namespace cli {

/// The messages the headless mode writes on standard error, in the form GNU
/// tools use, each said once:
///   duoscope: cannot open 'PATH': REASON
///   duoscope: cannot read 'PATH': REASON
///   duoscope: cannot write 'PATH': REASON
///   duoscope: OPTION: what is wrong (see duoscope --help)

/// A file name as messages quote it: between single quotes, a quote inside
/// written as '\'' so the name can be pasted back into a shell.
std::string quotedName(const std::string& path);

/// The message of a failure: for a file that cannot be opened or read,
/// "cannot open 'PATH': REASON" or "cannot read 'PATH': REASON", with the
/// path as given (its bytes as they are) and the reason in English (the
/// system's in the locale's language); any other failure's own message.
std::string errorText(const std::exception& e);

/// An option's message with the pointer to --help.
std::string optionErrorText(const std::string& message);

} // namespace cli
