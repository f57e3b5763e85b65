#include "ui/Settings.h"

#include <QStandardPaths>

namespace ui {

namespace {

/// Keys that earlier versions wrote under another spelling, and the key
/// each is now kept under.
struct Renamed {
    const char* old;
    const char* now;
};
const Renamed kRenamed[] = {
    {"view/textEncoding", "View/TextEncoding"},
};

} // namespace

void migrateOldKeys(QSettings& settings)
{
    for (const Renamed& r : kRenamed) {
        const QString old = QString::fromLatin1(r.old);
        if (!settings.contains(old))
            continue;
        const QString now = QString::fromLatin1(r.now);
        if (!settings.contains(now))
            settings.setValue(now, settings.value(old));
        settings.remove(old);
    }
    // An old group left empty goes with its last key.
    for (const QString& group : settings.childGroups()) {
        settings.beginGroup(group);
        const bool empty = settings.allKeys().isEmpty();
        settings.endGroup();
        if (empty)
            settings.remove(group);
    }
}

std::unique_ptr<QSettings> openSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    auto settings = std::make_unique<QSettings>(folder + QStringLiteral("/Duoscope/Duoscope.conf"), QSettings::IniFormat);
    migrateOldKeys(*settings);
    return settings;
}

} // namespace ui
