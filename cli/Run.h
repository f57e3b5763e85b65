#pragma once

#include <string>
#include <vector>

namespace cli {

/// The headless program proper: reads the arguments (without the program
/// name), writes to outFd and errFd and returns the exit status. A closed
/// pipe on outFd ends the output quietly; SIGPIPE must already be ignored.
int run(const std::vector<std::string>& args, int outFd, int errFd);

/// The text of --help and of --version.
extern const char* const kHelpText;
extern const char* const kVersionText;

} // namespace cli
