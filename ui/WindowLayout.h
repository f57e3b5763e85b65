#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/Geometry.h"
#include "viewer/Zoom.h"

// --- Qt --------------------------------------------------------------------
#include <QFont>
#include <QPoint>
#include <QSize>

namespace ui {

class MainWindow;

/// The window's layout: the dump font's size (zoom), how many rows the
/// panels hold (sixteen, or as many as the window's height holds), where the
/// controls stand, and where the window stands on the screen. The window's
/// events and commands hand it what changed; it places the window's widgets
/// and tells the viewer the page's size.
class WindowLayout {
public:
    explicit WindowLayout(MainWindow& window) : w_(window) {}

    /// Lays the window out from the default font a new drawing surface
    /// starts with, at the size chosen last time where the screen holds it.
    void start();
    bool started() const { return classic_.outerWidth != 0; }

    /// The window at the classic dump font size, and at the current one.
    const viewer::WindowGeometry& classic() const { return classic_; }
    const viewer::WindowGeometry& plan() const { return plan_; }
    /// The dump font's size in pixels: 20 unless zoomed or fitted smaller.
    int zoom() const { return zoom_; }

    void zoomIn();
    void zoomOut();
    void zoomReset();
    /// The rows following the window's height (on), or sixteen (off).
    void setRowsFollow(bool on);
    /// The room beside the panels (the difference map) changed: laid out
    /// again, fitted to the screen as a zoom is.
    void sideWidthChanged();
    /// Places the controls by the plan; sizeWindow: and sizes the window to it.
    void placeControls(bool sizeWindow = true);

    /// The window's first show, a move, a resize.
    void shown();
    void moved();
    void resized();

    /// The panels' font at a size in pixels; 20 is the classic size.
    static QFont panelFontAt(int size);

private:
    /// Rows a panel keeps however small the window is made, and its height.
    static constexpr int kFewestRows = 4;
    int fewestRowsHeight() const;
    /// With the rows following, the window cannot be made smaller than
    /// panels of kFewestRows rows.
    void keepFewestRows();
    /// The width the menu bar needs to show every menu in one row.
    int menuBarNeeds() const;
    /// Pixels the values panel adds to the window's width beside the panels.
    int valuesPanelWidth() const;
    /// The window laid out with the dump font at size pixels.
    viewer::WindowGeometry layoutAt(int size) const;
    /// The size chosen (remembered) made smaller where the screen is smaller.
    int fittingZoom(int wanted) const;
    /// Draws the panels in the dump font at size and lays the window out
    /// around them; the page stays.
    void applyZoom(int size);
    /// Applies size chosen by the user and remembers it for the next run.
    void zoomChosen(int size, int remembered);
    /// The viewer takes the plan's panel sizes and the rows they hold.
    void takePlan();
    /// Puts the window where the user left it, moved only as far as its
    /// present size needs to lie on the screen.
    void placeNearHome();

    MainWindow& w_;
    viewer::WindowGeometry classic_; // at the default dump font size
    viewer::WindowGeometry plan_;    // at the current one
    int zoom_ = viewer::Zoom::kDefault;
    bool rowsFollow_ = false; ///< the page holds as many rows as the panels' height
    int followClient_ = 0;    ///< the client area's height the panels follow; 0 before any
    QSize outerSize_;
    bool firstShow_ = true;
    QPoint home_;     ///< where the user put the window (frame's top-left)
    QPoint placedAt_; ///< where the window last put itself
};

} // namespace ui
