#pragma once

// --- Qt --------------------------------------------------------------------
#include <QObject>

// --- System ----------------------------------------------------------------
#include <initializer_list>

class QWidget;

namespace ui {

/// For the start-up benchmark: once every watched widget has had its first
/// paint event and the event loop is back (so the window's picture has
/// gone to the screen), writes the start-up mark "painted", then goes.
class FirstPaintMark : public QObject {
    Q_OBJECT
public:
    /// Watches widgets when start-up marks are wanted; otherwise does nothing.
    static void watch(std::initializer_list<QWidget*> widgets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintMark(int count) : left_(count) {}

    int left_;
};

} // namespace ui
