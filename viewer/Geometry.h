#pragma once

namespace viewer {

/// Where the main window puts its panels and status lines, and how big it
/// is, all in pixels. Outer sizes include the window frame.
struct WindowGeometry {
    int lineHeight = 0;   ///< row pitch of the panels' caption bands
    int charWidth = 0;    ///< width of "0" in the window's default font
    int panelWidth = 0;   ///< width of both panels, status lines and the control bar
    int panelHeight = 0;  ///< height of both panels
    int outerWidth = 0;
    int outerHeight = 0;
    int paintBox1Top = 0;
    int statusBar1Top = 0;
    int paintBox2Top = 0;
    int statusBar2Top = 0;
};

/// Lays the window out from the height h0 and width w0 of "0" in its default
/// font and the current heights of the two status lines. Every division
/// drops its remainder, and each product is formed before it is divided, so
/// w0 = 7 gives a width of 7 * 75 * 13 / 10 = 682, not 7 * 97. Throws
/// platform::OverflowError when a value leaves the int range.
WindowGeometry windowGeometry(int h0, int w0, int statusBar1Height, int statusBar2Height);

} // namespace viewer
