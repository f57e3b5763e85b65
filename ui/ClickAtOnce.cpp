#include "ui/ClickAtOnce.h"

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
    // An ambiguous letter only moves the focus, as Qt does it.
    if (button && event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()
        && button->isEnabled()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
