#pragma once

#include <QSettings>

#include <memory>

namespace ui {

/// Duoscope's settings file: Duoscope/Duoscope.conf in the user's
/// configuration folder ($XDG_CONFIG_HOME, else ~/.config), where QSettings
/// keeps organization "Duoscope", application "Duoscope". Named by its path,
/// as Qt's own user settings are kept off the disk. Reading it creates
/// nothing; it is written only when a setting is changed.
std::unique_ptr<QSettings> openSettings();

} // namespace ui
