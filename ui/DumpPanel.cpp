#include "ui/DumpPanel.h"

// --- Qt --------------------------------------------------------------------
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace ui {

DumpPanel::DumpPanel(const QFont& font, const QColor& ground, QWidget* parent)
    : QWidget(parent), ground_(ground)
{
    setFont(font);
    drawing_.setPixelRatio(devicePixelRatioF());
    canvas_ = std::make_unique<QtCanvas>(drawing_, font);
    canvas_->changed = [this](const QRect& r) { update(r); };
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on a panel takes the keys from whatever had them (a field
    // keeps the arrows and Ctrl+C for itself while it has the focus).
    setFocusPolicy(Qt::ClickFocus);
    dragScroll_ = new QTimer(this);
    dragScroll_->setInterval(kDragScrollMs);
    connect(dragScroll_, &QTimer::timeout, this, [this] {
        if (dragScrolled)
            dragScrolled(dragAt_, dragAt_.y() < 0 ? -1 : 1);
    });
}

void DumpPanel::setPanelFont(const QFont& font)
{
    setFont(font);
    canvas_->setFont(font);
}

void DumpPanel::place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    drawing_.setSize(size()); // also while hidden, when no resize event comes yet
}

QImage DumpPanel::picture() const
{
    const qreal ratio = devicePixelRatioF();
    QImage shown(size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    QPainter p(&shown);
    drawing_.paint(p, rect(), ground_);
    return shown;
}

void DumpPanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    drawing_.paint(p, event->rect(), ground_);
}

void DumpPanel::changeEvent(QEvent* event)
{
    // Moved to a screen with another scale: a picture flattened from now on
    // is as sharp as the pieces painted directly.
    if (event->type() == QEvent::ScreenChangeInternal)
        drawing_.setPixelRatio(devicePixelRatioF());
    QWidget::changeEvent(event);
}

void DumpPanel::resizeEvent(QResizeEvent* event)
{
    drawing_.setSize(event->size());
    QWidget::resizeEvent(event);
}

void DumpPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    if (pressed)
        pressed(event->position().toPoint(), event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void DumpPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    followDrag(event->position().toPoint());
    if (dragged)
        dragged(dragAt_);
    event->accept();
}

void DumpPanel::followDrag(QPoint at)
{
    // Held past the top or bottom edge, the page keeps moving that way so a
    // selection can grow beyond the page shown.
    dragAt_ = at;
    const bool outside = at.y() < 0 || at.y() >= height();
    if (outside && !dragScroll_->isActive())
        dragScroll_->start();
    else if (!outside)
        dragScroll_->stop();
}

void DumpPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        dragScroll_->stop();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace ui
