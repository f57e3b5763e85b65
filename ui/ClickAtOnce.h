#pragma once

// --- Qt --------------------------------------------------------------------
#include <QObject>

// --- System ----------------------------------------------------------------
#include <initializer_list>

class QAbstractButton;

namespace ui {

/// Makes check boxes and radio buttons take the click of their Alt+letter at
/// once. Qt answers a button's mnemonic with an animated click that checks
/// it only a tenth of a second later, so Alt+H and then Return, typed
/// quickly, would accept a dialog with the choice it had before.
class ClickAtOnce : public QObject {
public:
    /// Watches each button; the filter belongs to the first one's dialog.
    static void apply(std::initializer_list<QAbstractButton*> buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickAtOnce(QObject* owner) : QObject(owner) {}
};

} // namespace ui
