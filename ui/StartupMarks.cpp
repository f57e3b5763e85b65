#include "ui/StartupMarks.h"

// --- System ----------------------------------------------------------------
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace ui {

namespace {

const char* marksPath()
{
    static const char* const path = std::getenv("DUOSCOPE_STARTUP_MARKS");
    return path && *path ? path : nullptr;
}

} // namespace

bool startupMarksWanted() { return marksPath() != nullptr; }

void startupMark(const char* what)
{
    const char* const path = marksPath();
    if (!path)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what,
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // One write of one short line, so marks of several processes never mix.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // A benchmark aid only: a failed write is not the program's concern.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof line) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

} // namespace ui
