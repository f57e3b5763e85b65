#include "ui/OuterSize.h"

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
    window->resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
}

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

} // namespace ui
