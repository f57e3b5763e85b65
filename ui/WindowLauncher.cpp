#include "ui/WindowLauncher.h"

// --- Project ---------------------------------------------------------------
#include "ui/StartupMarks.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

#ifndef DUOSCOPE_WINDOW_PROGRAM
#error "DUOSCOPE_WINDOW_PROGRAM names the window program relative to the program's folder"
#endif

namespace ui {

// Every headless mode, so that the one line says what works without a window.
#define DUOSCOPE_HEADLESS_HINT "for a terminal use --print, --diff, --find or --values (see --help)\n"
const char* const kNoDisplayMessage = "duoscope: no display to open a window on; " DUOSCOPE_HEADLESS_HINT;
const char* const kDisplayFailedMessage = "duoscope: cannot open a window on this display; " DUOSCOPE_HEADLESS_HINT;

namespace {

bool named(const char* value) { return value && *value; }

/// The Qt platforms that draw through a display server, which DISPLAY or
/// WAYLAND_DISPLAY names.
bool isX11(std::string_view platform) { return platform == "xcb"; }
bool isWayland(std::string_view platform) { return platform.substr(0, 7) == "wayland"; }

void say(const std::string& line)
{
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

bool canOpenWindow(const EnvLookup& env)
{
    const bool x11 = named(env("DISPLAY"));
    const bool wayland = named(env("WAYLAND_DISPLAY"));
    const char* platforms = env("QT_QPA_PLATFORM");
    if (!named(platforms))
        return x11 || wayland;
    // "name:option=value;name2": Qt tries each name in turn.
    std::string_view rest(platforms);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        if (isX11(name) ? x11 : isWayland(name) ? wayland : true)
            return true;
    }
    return false;
}

std::string windowProgramFor(const std::string& selfExe)
{
    const std::size_t slash = selfExe.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : selfExe.substr(0, slash);
    return folder + "/" DUOSCOPE_WINDOW_PROGRAM;
}

int startWindow(char** argv)
{
    if (!canOpenWindow([](const char* name) { return std::getenv(name); })) {
        say(kNoDisplayMessage);
        return 2;
    }
    // The link, not argv[0]: the program may have been found on PATH or
    // through a symbolic link.
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= self.size()) {
        if (n > 0)
            errno = ENAMETOOLONG;
        say(std::string("duoscope: cannot find the window program: /proc/self/exe: ") + std::strerror(errno) + "\n");
        return 2;
    }
    self.resize(static_cast<std::size_t>(n));
    const std::string program = windowProgramFor(self);
    startupMark("exec-window");
    // Its argv[0] stays the user's, so the window is named as the program.
    ::execv(program.c_str(), argv);
    say("duoscope: cannot start the window program '" + program + "': " + std::strerror(errno) + "\n");
    return 2;
}

} // namespace ui
