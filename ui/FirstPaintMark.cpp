#include "ui/FirstPaintMark.h"

// --- Project ---------------------------------------------------------------
#include "ui/StartupMarks.h"

// --- Qt --------------------------------------------------------------------
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

void FirstPaintMark::watch(std::initializer_list<QWidget*> widgets)
{
    if (!startupMarksWanted() || widgets.size() == 0)
        return;
    for (QWidget* w : widgets)
        if (!w)
            return; // nothing to watch for: no mark rather than a wrong one
    auto* mark = new FirstPaintMark(static_cast<int>(widgets.size()));
    // One mark for all: it lives as long as the first watched widget.
    mark->setParent(*widgets.begin());
    for (QWidget* w : widgets)
        w->installEventFilter(mark);
}

bool FirstPaintMark::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        if (--left_ == 0) {
            // The paint events of one update come in one go, and the
            // picture is flushed to the screen before the loop runs timers.
            QTimer::singleShot(0, this, [this] {
                startupMark("painted");
                deleteLater();
            });
        }
    }
    return false;
}

} // namespace ui
