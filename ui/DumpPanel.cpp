#include "ui/DumpPanel.h"

// --- Qt --------------------------------------------------------------------
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace ui {

DumpPanel::DumpPanel(const QFont& font, const QColor& ground, QWidget* parent)
    : QWidget(parent), ground_(ground), image_(1, 1, QImage::Format_RGB32)
{
    image_.fill(ground_);
    setFont(font);
    canvas_ = std::make_unique<QtCanvas>(image_, font);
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
    resizeImage(QSize(width, height));
}

void DumpPanel::resizeImage(const QSize& size)
{
    // The image holds device pixels, so on a scaled screen the text is drawn
    // at the screen's own resolution rather than stretched afterwards.
    const qreal ratio = devicePixelRatioF();
    if (size.isEmpty() || (size == image_.deviceIndependentSize().toSize() && ratio == image_.devicePixelRatio()))
        return;
    QImage next(size * ratio, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    next.fill(ground_);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next); // the canvas draws on image_ itself, so it follows
}

void DumpPanel::paintEvent(QPaintEvent* event)
{
    const qreal ratio = image_.devicePixelRatio();
    const QRect r = event->rect();
    QPainter p(this);
    p.drawImage(QRectF(r), image_,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void DumpPanel::changeEvent(QEvent* event)
{
    // Moved to a screen with another scale: a sharp image at the new one.
    if (event->type() == QEvent::ScreenChangeInternal)
        resizeImage(size());
    QWidget::changeEvent(event);
}

void DumpPanel::resizeEvent(QResizeEvent* event)
{
    resizeImage(event->size());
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
