#include "ui/Settings.h"

#include <QStandardPaths>

namespace ui {

std::unique_ptr<QSettings> openSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Duoscope/Duoscope.conf"), QSettings::IniFormat);
}

} // namespace ui
