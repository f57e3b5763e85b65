// The headless program alone, without Qt: for tests, benchmarks and scripts.
// --- Project ---------------------------------------------------------------
#include "cli/Headless.h"

// --- System ----------------------------------------------------------------
#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto status = cli::runHeadless(argc, argv))
        return *status;
    std::fputs("duoscope-headless: this build has no window; give --print, --diff, --find or --values (see --help)\n", stderr);
    return 2;
}
