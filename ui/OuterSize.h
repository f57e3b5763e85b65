#pragma once

#include <QSize>

class QWidget;

namespace ui {

/// Sizes a top-level window so that, frame included, it is outer big. The
/// frame is the window manager's and is known only once the window is on
/// the screen; until then (and without a window manager) it counts as none.
void setOuterSize(QWidget* window, QSize outer);

/// Moves a top-level window to the middle of its screen's available area.
void centreOnScreen(QWidget* window);

} // namespace ui
