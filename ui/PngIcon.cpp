/*
 * Decodes PNG resources into pixmaps and icons; an unreadable picture gives a null pixmap.
 */
#include "ui/PngIcon.h"

// --- Qt --------------------------------------------------------------------
#include <QImageReader>

namespace ui {

QPixmap pngPixmap(const QString& resource)
{
    QImageReader reader(resource, "png");
    // Keeps the reader to the format named above.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon pngIcon(const QString& resource)
{
    QIcon icon;
    icon.addPixmap(pngPixmap(resource));
    return icon;
}

} // namespace ui
