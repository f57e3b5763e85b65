#pragma once

// --- Qt --------------------------------------------------------------------
#include <QProxyStyle>

namespace ui {

/// The application's style, except that the menu bar's extension arrow is read
/// as the PNG it is. Qt's own style reads its pictures by asking every image
/// plugin installed whether it reads them, which loads all the plugins (and
/// their libraries) while the window is built; nothing else of the window
/// needs one.
class WindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Wraps base, the style the application would have used (taken over).
    explicit WindowStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace ui
