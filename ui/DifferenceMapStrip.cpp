/*
 * Draws a map of the differences as a vertical strip and turns clicks on it into places to go to.
 * Painting has two layers: a cached pixmap with the marks and the scanned ground, and over it the
 * frame of the current page, asked for through a callback at paint time. While the strip shows, a
 * timer compares the page's start with the one last drawn and asks for a repaint when they differ.
 * Presses and drags meet in goToRow(), which reports through callbacks and moves nothing itself.
 */
#include "ui/DifferenceMapStrip.h"

// --- Qt --------------------------------------------------------------------
#include <QMouseEvent>
#include <QPainter>

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace ui {

DifferenceMapStrip::DifferenceMapStrip(const viewer::DifferenceMap& map, QWidget* parent) : QWidget(parent), map_(map)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("相違マップ: クリックでその場所へ"));
    follow_.setInterval(50);
    connect(&follow_, &QTimer::timeout, this, [this] {
        if (currentPage && currentPage().first != drawnPage_)
            update();
    });
}

// The page is followed only while the strip shows: a window that never
// shows the map never wakes for it.
void DifferenceMapStrip::showEvent(QShowEvent*) { follow_.start(); }

void DifferenceMapStrip::hideEvent(QHideEvent*) { follow_.stop(); }

QColor DifferenceMapStrip::colourOf(viewer::MapMark mark)
{
    switch (mark) {
    case viewer::MapMark::None: return QColor(255, 255, 255);
    case viewer::MapMark::Differs: return QColor(255, 0, 0);
    case viewer::MapMark::Changed: return QColor(255, 0, 0);
    case viewer::MapMark::Deleted: return QColor(230, 140, 0);
    case viewer::MapMark::Inserted: return QColor(0, 90, 255);
    }
    // Reached just for a value outside the enumerators; with no default above, a compiler can
    // still warn of an enumerator left out.
    return QColor(255, 255, 255);
}

void DifferenceMapStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int rows = height();
    const int w = width();
    if (rows <= 0 || map_.length() <= 0) {
        painter.fillRect(rect(), QColor(192, 192, 192));
        // Noted on this path too: otherwise the timer would find another page at each tick and
        // repaint the empty strip over and over.
        drawnPage_ = currentPage ? currentPage().first : -1;
        return;
    }
    painter.drawPixmap(0, 0, ground());
    drawnPage_ = -1;
    if (currentPage) {
        const auto [start, size] = currentPage();
        drawnPage_ = start;
        if (start >= 0) {
            const int top = map_.rowOf(start, rows);
            // The frame reaches at least two rows below its top, so a page smaller than a row
            // still shows: a page starting and ending on row 10 is framed from 10 to 12.
            const int bottom = std::max(top + 2, map_.rowOf(start + size, rows));
            painter.setPen(QPen(QColor(0, 0, 0), 1));
            // A one-pixel pen draws a rectangle one pixel wider and taller than asked, hence w - 1
            // and the limit of rows - 1.
            painter.drawRect(0, top, w - 1, std::min(bottom, rows - 1) - top);
        }
    }
}

const QPixmap& DifferenceMapStrip::ground()
{
    if (!ground_.isNull() && groundChanges_ == map_.changes() && groundSize_ == size())
        return ground_;
    const int rows = height();
    const int w = width();
    const qreal ratio = devicePixelRatioF();
    ground_ = QPixmap(QSize(w, rows) * ratio);
    // With the ratio set, painting below counts in the widget's own pixels: at ratio 2, 400 rows
    // fill 800 pixels.
    ground_.setDevicePixelRatio(ratio);
    groundChanges_ = map_.changes();
    groundSize_ = size();
    QPainter painter(&ground_);
    const std::vector<viewer::MapMark> marks = map_.rows(rows);
    // Rows past what has been scanned are not known to be equal yet.
    const int scannedRow = map_.scanned() >= map_.length() ? rows : map_.rowOf(map_.scanned(), rows);
    painter.fillRect(0, 0, w, scannedRow, QColor(255, 255, 255));
    painter.fillRect(0, scannedRow, w, rows - scannedRow, QColor(220, 220, 220));
    // A mark is drawn at least kMarkRows tall, so one byte in gigabytes shows.
    constexpr int kMarkRows = 3;
    // From top to bottom, so a row's own mark covers the tail of one above it: marks on rows 10
    // and 11 leave row 10 in the first one's colour and 11 to 13 in the second's.
    for (int r = 0; r < rows; ++r) {
        const viewer::MapMark m = marks[static_cast<std::size_t>(r)];
        if (m != viewer::MapMark::None)
            painter.fillRect(0, r, w, std::min(kMarkRows, rows - r), colourOf(m));
    }
    return ground_;
}

void DifferenceMapStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        goToRow(static_cast<int>(event->position().y()));
}

void DifferenceMapStrip::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are asked instead.
    if (event->buttons() & Qt::LeftButton)
        goToRow(static_cast<int>(event->position().y()));
}

void DifferenceMapStrip::goToRow(int y)
{
    // goTo must be set even where goToMark takes the marks; without it a click does nothing.
    if (!goTo || height() <= 0 || map_.length() <= 0)
        return;
    // A drag can leave the strip: with a height of 400, y = -5 counts as row 0 and y = 450 as row
    // 399.
    const int row = std::clamp(y, 0, height() - 1);
    if (const auto marked = map_.markedAt(row, height())) {
        if (goToMark)
            goToMark(marked->first, marked->second);
        else
            goTo(marked->first);
        return;
    }
    goTo(map_.offsetOfRow(row, height()));
}

} // namespace ui
