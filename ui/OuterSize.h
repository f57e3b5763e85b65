#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/Geometry.h"

// --- Qt --------------------------------------------------------------------
#include <QSize>

// --- System ----------------------------------------------------------------
#include <optional>

class QWidget;

namespace ui {

/// Sizes a top-level window so that, frame included, it is outer big. The
/// frame is the window manager's and is known only once the window is on
/// the screen; until then (and without a window manager) it counts as none.
void setOuterSize(QWidget* window, QSize outer);

/// The available area of the window's screen (the primary screen until it
/// has one), or nothing without any screen.
std::optional<viewer::ScreenRect> availableAreaOf(const QWidget* window);

/// Moves a top-level window to the middle of its screen's available area;
/// one too big for it starts at the area's top-left corner.
void centreOnScreen(QWidget* window);

/// Moves a top-level window just far enough to lie inside its screen's
/// available area (to its top-left corner when it is too big for it).
void keepOnScreen(QWidget* window);

} // namespace ui
