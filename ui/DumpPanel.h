#pragma once

// --- Project ---------------------------------------------------------------
#include "ui/PanelDrawing.h"
#include "ui/QtCanvas.h"

// --- Qt --------------------------------------------------------------------
#include <QImage>
#include <QTimer>
#include <QWidget>

// --- System ----------------------------------------------------------------
#include <functional>
#include <memory>

namespace ui {

/// A dump panel (PaintBox1, PaintBox2). The display routines draw on its
/// canvas at once; the panel keeps what they drew (PanelDrawing) and paints
/// it on every expose, so a covered or restored window still shows its
/// pages. Until something is drawn it shows the window's ground colour.
class DumpPanel : public QWidget {
    Q_OBJECT
public:
    DumpPanel(const QFont& font, const QColor& ground, QWidget* parent = nullptr);

    dump::Canvas& canvas() { return *canvas_; }
    /// What the panel shows, painted anew at its size.
    QImage picture() const;
    /// What the display routines have drawn on the panel.
    PanelDrawing& drawing() { return drawing_; }

    /// The font the display routines draw in from now on (the zoom).
    void setPanelFont(const QFont& font);

    /// Places and sizes the panel, also while hidden.
    void place(int left, int top, int width, int height);

    /// The left button pressed at a point of the panel, with Shift held or
    /// not; then the pointer moved with it still held (the panel keeps the
    /// pointer until release, also outside it).
    std::function<void(QPoint, bool)> pressed;
    std::function<void(QPoint)> dragged;
    /// While a drag is held above (rows -1) or below (rows +1) the panel,
    /// called every kDragScrollMs with where the pointer is.
    std::function<void(QPoint, int rows)> dragScrolled;
    static constexpr int kDragScrollMs = 60;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followDrag(QPoint at);

    QColor ground_;
    bool dragging_ = false;
    QPoint dragAt_;
    QTimer* dragScroll_ = nullptr;
    PanelDrawing drawing_;
    std::unique_ptr<QtCanvas> canvas_;
};

} // namespace ui
