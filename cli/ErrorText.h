#pragma once

#include <string>
#include <vector>

namespace cli {

/// The messages the headless mode writes on standard error, in the form GNU
/// tools use, each said once:
///   duoscope: cannot open 'PATH': REASON
///   duoscope: cannot read 'PATH': REASON
///   duoscope: OPTION: what is wrong (see duoscope --help)

/// A file name as messages quote it: between single quotes, a quote inside
/// written as '\'' so the name can be pasted back into a shell.
std::string quotedName(const std::string& path);

/// "cannot open 'PATH': REASON" from the message the size probe or the open
/// gave for path (which names the path its own way); the message itself when
/// it is not one of theirs.
std::string openErrorText(const std::string& path, const std::string& message);

/// "cannot read 'PATH': REASON" from a read error of a scan that named its
/// files with compare::fileLabel; the message itself when it names none of
/// paths.
std::string readErrorText(const std::string& message, const std::vector<std::string>& paths);

/// An option's message with the pointer to --help.
std::string optionErrorText(const std::string& message);

} // namespace cli
