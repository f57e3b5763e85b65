#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/DifferenceMap.h"

// --- Qt --------------------------------------------------------------------
#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <utility>

namespace ui {

/// The difference map drawn as a narrow strip beside the panels: the whole
/// length of the files from top to bottom, each pixel row in the colour of
/// the strongest difference it shows, the part not yet scanned in a lighter
/// ground, and the current page as a frame. A click or a drag goes there.
class DifferenceMapStrip : public QWidget {
    Q_OBJECT
public:
    /// The room the strip takes beside the panels, its margins included.
    static constexpr int kWidth = 20;

    DifferenceMapStrip(const viewer::DifferenceMap& map, QWidget* parent = nullptr);

    /// The current page: its start in file 1 and its size ({-1, 0}: none).
    std::function<std::pair<std::int64_t, std::int64_t>()> currentPage;
    /// A click or drag asks to go to offset of file 1.
    std::function<void(std::int64_t offset)> goTo;
    /// A click or drag on a mark asks for the difference it stands for,
    /// which lies in [from, to) of file 1; without it, goTo(from).
    std::function<void(std::int64_t from, std::int64_t to)> goToMark;

    /// The colour a mark is drawn in.
    static QColor colourOf(viewer::MapMark mark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void goToRow(int y);
    /// The marks and the scanned ground, drawn again only when the map or
    /// the strip's size has changed: a page move redraws just its frame.
    const QPixmap& ground();

    const viewer::DifferenceMap& map_;
    /// Looks for a moved page now and then, so the frame follows whatever
    /// moved it (a key, a job's answer) without the window telling.
    QTimer follow_;
    std::int64_t drawnPage_ = -1;
    QPixmap ground_;
    std::uint64_t groundChanges_ = 0;
    QSize groundSize_;
};

} // namespace ui
