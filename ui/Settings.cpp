#include "ui/Settings.h"

// --- Qt --------------------------------------------------------------------
#include <QSet>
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
    const QString path = folder + QStringLiteral("/Duoscope/Duoscope.conf");
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Once a file for the program's life: nothing but this program writes
    // the old spellings, and it no longer does.
    static QSet<QString> migrated;
    if (!migrated.contains(path)) {
        migrateOldKeys(*settings);
        migrated.insert(path);
    }
    return settings;
}

QString settingKey(Setting setting)
{
    switch (setting) {
    case Setting::DumpFontSize: return QStringLiteral("View/DumpFontSize");
    case Setting::ValuesPanel: return QStringLiteral("View/ValuesPanel");
    case Setting::ValuesBigEndian: return QStringLiteral("View/ValuesBigEndian");
    case Setting::TextEncoding: return QStringLiteral("View/TextEncoding");
    }
    return QString();
}

} // namespace ui
