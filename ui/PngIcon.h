#pragma once

// --- Qt --------------------------------------------------------------------
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ui {

/// A PNG picture of the program's resources, read by Qt's own PNG reader.
/// Named as PNG, the reader does not ask every image plugin installed
/// whether it reads the file, which would load them all at start.
QPixmap pngPixmap(const QString& resource);

/// An icon of one PNG picture.
QIcon pngIcon(const QString& resource);

} // namespace ui
