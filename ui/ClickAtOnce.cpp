#include "ui/ClickAtOnce.h"

// --- Qt --------------------------------------------------------------------
#include <QAbstractButton>
#include <QShortcutEvent>

namespace ui {

void ClickAtOnce::apply(std::initializer_list<QAbstractButton*> buttons)
{
    if (buttons.size() == 0)
        return;
    auto* filter = new ClickAtOnce((*buttons.begin())->window());
    for (QAbstractButton* button : buttons)
        button->installEventFilter(filter);
}

bool ClickAtOnce::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // As Qt does it but without the delay: the focus stays where it is (the
    // pattern can still be typed), and an ambiguous letter only moves it.
    if (button && event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()
        && button->isEnabled()) {
        button->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
