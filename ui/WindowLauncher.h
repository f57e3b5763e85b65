#pragma once

// The step from the program's entry to its window, without Qt: the headless
// modes must not pay for loading Qt's libraries, so the window is a program
// of its own that the entry replaces itself with.

// --- System ----------------------------------------------------------------
#include <functional>
#include <string>

namespace ui {

/// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

/// Whether a window can be opened: a display is named (DISPLAY or
/// WAYLAND_DISPLAY, not empty), or QT_QPA_PLATFORM names a platform that
/// draws without one (offscreen, minimal, vnc, linuxfb, eglfs ...). With
/// QT_QPA_PLATFORM unset or naming only xcb and wayland, a display is needed.
bool canOpenWindow(const EnvLookup& env);

/// The one line said when no window can be opened.
extern const char* const kNoDisplayMessage;
/// The one line said when the display named does not let a window open.
extern const char* const kDisplayFailedMessage;

/// The window program that belongs to the program at selfExe: found at the
/// same place relative to it in the build tree, an install prefix and the
/// package (the bytes of selfExe are kept as they are).
std::string windowProgramFor(const std::string& selfExe);

/// Replaces this process with the window program, argv unchanged, after
/// checking that a window can be opened. Returns only when it cannot: the
/// reason is on standard error and the answer is the exit status (2).
int startWindow(char** argv);

} // namespace ui
