// Whether the program's entry may start the window program: a display is
// named, or Qt is told to draw on a platform that needs none.
#include "ui/WindowLauncher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// One environment and the expected answer. A variable missing from env counts as unset, which is a
// different case from one present with an empty value.
struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool canOpen;
};

// The rows fix these rules: a display variable counts only when it is not empty, a platform name
// must match its own kind of display, text after a colon is ignored, and in a list split by
// semicolons one usable entry is enough. So "xcb;offscreen" passes with no display, because
// offscreen needs none.
const Case kCases[] = {
    {"nothing set", {}, false},
    {"X display", {{"DISPLAY", ":0"}}, true},
    {"empty X display", {{"DISPLAY", ""}}, false},
    {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
    {"empty Wayland display", {{"WAYLAND_DISPLAY", ""}}, false},
    {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
    {"offscreen with options", {{"QT_QPA_PLATFORM", "offscreen:configfile=/tmp/x.json"}}, true},
    {"minimal", {{"QT_QPA_PLATFORM", "minimal"}}, true},
    {"empty platform, X display", {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":1"}}, true},
    {"empty platform, no display", {{"QT_QPA_PLATFORM", ""}}, false},
    {"xcb without display", {{"QT_QPA_PLATFORM", "xcb"}}, false},
    {"xcb with X display", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
    {"xcb with Wayland display only", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
    {"wayland with X display only", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, false},
    {"wayland-egl with Wayland display", {{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
    {"wayland then xcb, X display", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, true},
    {"xcb then offscreen, no display", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, true},
    {"only separators", {{"QT_QPA_PLATFORM", ";:;"}}, false},
};

TEST(CanOpenWindow, FollowsTheDisplayAndQtPlatformVariables)
{
    for (const Case& c : kCases) {
        // Behaves like getenv: null for an unset variable, otherwise a pointer into the table's
        // own string, which stays valid for the whole call.
        const auto lookup = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ui::canOpenWindow(lookup), c.canOpen) << c.what;
    }
}

TEST(NoDisplayMessage, IsOneLineNamingTheHeadlessOptions)
{
    EXPECT_STREQ(ui::kNoDisplayMessage,
                 "duoscope: no display to open a window on; for a terminal use --print, --diff, --find or --values (see --help)\n");
    EXPECT_STREQ(ui::kDisplayFailedMessage, "duoscope: cannot open a window on this display; for a terminal use --print, "
                                            "--diff, --find or --values (see --help)\n");
}

TEST(WindowProgram, LiesBesideTheProgramWithItsFolderBytesKept)
{
    // The folder holds bytes that are not valid UTF-8, so a conversion through Unicode text would
    // change them and the prefix comparison would fail.
    const std::string folder = "/opt/d\xff\x82\xa0 x/bin";
    const std::string window = ui::windowProgramFor(folder + "/duoscope");
    EXPECT_EQ(window.substr(0, folder.size() + 1), folder + "/");
    // "/duoscope-window" is 16 characters long, slash included.
    EXPECT_EQ(window.substr(window.size() - 16), "/duoscope-window");
    // A name with no slash has no folder to copy, so the result is relative to the current
    // directory.
    EXPECT_EQ(ui::windowProgramFor("duoscope").substr(0, 2), "./");
}

} // namespace
