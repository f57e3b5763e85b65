/*
 * Builds the icon for the horizontal extension button from PNG resources, picked by layout
 * direction, and passes requests for other standard icons to the wrapped style.
 */
#include "ui/WindowStyle.h"

// --- Project ---------------------------------------------------------------
#include "ui/PngIcon.h"

// --- Qt --------------------------------------------------------------------
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

namespace ui {

QIcon WindowStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The pictures Qt's common style draws it with, in the sizes it has.
    const bool rtl = widget ? widget->layoutDirection() == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const QString stem = rtl ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-")
                             : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-");
    QIcon icon;
    for (const int size : {8, 16, 32}) {
        const QString file = stem + QString::number(size) + QStringLiteral(".png");
        // A size with no resource is skipped, so the icon may hold fewer than three pixmaps.
        if (QFile::exists(file))
            icon.addPixmap(pngPixmap(file));
    }
    // With none of the three found the icon is still null, and the wrapped style answers as it
    // does for other icons.
    return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
}

} // namespace ui
