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

/// The dump font's character unit and row pitch at one size, measured as
/// the panels measure them ("0123456789": width div 10, height).
struct PanelMetrics {
    int unit = 0;
    int pitch = 0;
};

/// The window with the dump font at another size than its default. The
/// panels grow or shrink with the font: in width in proportion to the unit,
/// so whatever a page draws in units keeps its room; in height by what the
/// page's sixteen rows (and a caption too tall for its place) gain or lose.
/// The status lines, the control bar and the window follow, the status
/// lines keeping the heights classic was stacked with. With zoomed equal to
/// atDefault the result is classic itself. Throws platform::OverflowError
/// when a value leaves the int range.
WindowGeometry zoomedGeometry(const WindowGeometry& classic, PanelMetrics atDefault, PanelMetrics zoomed);

/// The window g with its panels made as tall as a client area (below the
/// menu bar) of clientHeight pixels leaves them: the control bar and both
/// status lines keep their heights, the panels share the rest equally (the
/// odd pixel dropped), and nothing below minPanelHeight. The outer height
/// follows as it does for g. Throws platform::OverflowError when a value
/// leaves the int range.
WindowGeometry withClientHeight(const WindowGeometry& g, int clientHeight, int minPanelHeight);

/// How many whole rows of a page a panel of panelHeight pixels holds, in
/// the dump font measured as m: every row down to its bottom edge inside the
/// panel, at least 1 and at most maxRows.
int rowsHeld(PanelMetrics m, int panelHeight, int maxRows);

/// The height of a panel that holds rows whole rows in the dump font m.
int panelHeightFor(PanelMetrics m, int rows);

/// A rectangle in pixels: its top-left corner and size.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

/// Whether a window of the given outer size fits into area.
bool fitsInto(const ScreenRect& area, int outerWidth, int outerHeight);

/// Where a window of the given outer size goes so that it lies inside area:
/// at (x, y) when it lies inside from there, else moved in just enough. One
/// too big for the area starts at the area's top-left corner, so its
/// caption, menu and tool bar stay on the screen.
ScreenRect placeInside(const ScreenRect& area, int x, int y, int outerWidth, int outerHeight);

/// The same window centred on area, then moved inside it.
ScreenRect centreInside(const ScreenRect& area, int outerWidth, int outerHeight);

} // namespace viewer
