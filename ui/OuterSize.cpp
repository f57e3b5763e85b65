/*
 * Sizes and places top-level windows by their outer edge, frame included. The two placing
 * functions take the usable area from availableAreaOf and leave the window where it is when there
 * is no screen.
 */
#include "ui/OuterSize.h"

// --- Qt --------------------------------------------------------------------
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

void setOuterSize(QWidget* window, QSize outer)
{
    QMargins frame;
    if (window->windowHandle() && window->isVisible())
        frame = window->windowHandle()->frameMargins();
    // QWidget::resize sets the size without the frame, so the margins come off first: 800 wide
    // with 8 on each side gives 784. Until the window is visible the margins count as zero.
    window->resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
}

std::optional<viewer::ScreenRect> availableAreaOf(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect a = screen->availableGeometry();
    // At a fractional scale the screen's size in the window's pixels is
    // rounded, possibly up: a pixel less keeps the window's edge on it.
    const qreal scale = screen->devicePixelRatio();
    // A scale of 1.5 truncates to 1 and differs, so a pixel is taken off; 2.0 takes none.
    const int rounding = scale == static_cast<int>(scale) ? 0 : 1;
    return viewer::ScreenRect{a.x(), a.y(), a.width() - rounding, a.height() - rounding};
}

void centreOnScreen(QWidget* window)
{
    if (const auto area = availableAreaOf(window)) {
        const QSize outer = window->frameGeometry().size();
        const viewer::ScreenRect at = viewer::centreInside(*area, outer.width(), outer.height());
        window->move(at.x, at.y);
    }
}

void keepOnScreen(QWidget* window)
{
    if (const auto area = availableAreaOf(window)) {
        const QRect frame = window->frameGeometry();
        const viewer::ScreenRect at = viewer::placeInside(*area, frame.x(), frame.y(), frame.width(), frame.height());
        // A window that already fits is not moved at all.
        if (at.x != frame.x() || at.y != frame.y())
            window->move(at.x, at.y);
    }
}

} // namespace ui
