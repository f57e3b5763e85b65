// Saves the crash test's new version over the file named by its argument,
// once, for the test to kill at a random moment. Exits 0 when the save is
// done, 1 with the error on standard error otherwise.

// --- Project ---------------------------------------------------------------
#include "CrashContent.h"
#include "platform/FileHandle.h"
#include "platform/SafeSave.h"

// --- System ----------------------------------------------------------------
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_crash_child FILE\n");
        return 2;
    }
    platform::FileHandle file;
    if (!file.open(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const platform::FileLook look = file.look();
    const std::vector<std::uint8_t> memory = crash_content::memoryBytes();
    const auto content = crash_content::extents(look.length, memory);
    try {
        platform::saveOver(argv[1], {file.id(), look.length, look.written}, file.fd(), content, {});
    } catch (const platform::IoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
