#pragma once

// --- System ----------------------------------------------------------------
#include <optional>
#include <string>
#include <vector>

namespace cli {

/// Runs the program without a window when the arguments ask for it.
///
/// Returns std::nullopt when the arguments are for the window (no headless
/// option, only paths): the caller then starts the window program.
/// Otherwise does the work (--print, --diff, --count, --find, --values,
/// --json, --help, --version and the rest that --help lists), writing to
/// standard output and standard error, and returns the exit status:
/// 0 success (for --diff: the files are the same), 1 the files differ,
/// 2 trouble (bad option, unusable file, write error).
///
/// The headless program links no Qt and needs no display. It keeps no state
/// and does not call exit().
std::optional<int> runHeadless(int argc, char** argv);

/// The headless program proper: reads the arguments (without the program
/// name), writes to outFd and errFd and returns the exit status. A closed
/// pipe on outFd ends the output quietly; SIGPIPE must already be ignored.
int run(const std::vector<std::string>& args, int outFd, int errFd);

} // namespace cli
