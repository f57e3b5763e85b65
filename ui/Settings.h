#pragma once

// --- Qt --------------------------------------------------------------------
#include <QSettings>

// --- System ----------------------------------------------------------------
#include <memory>

namespace ui {

/// Duoscope's settings file: Duoscope/Duoscope.conf in the user's
/// configuration folder ($XDG_CONFIG_HOME, else ~/.config), where QSettings
/// keeps organization "Duoscope", application "Duoscope". Named by its path,
/// as Qt's own user settings are kept off the disk. Reading it creates
/// nothing; it is written only when a setting is changed.
/// Every group is spelt "View" and so on; keys of an older spelling
/// ("view/textEncoding") are moved to the current one, which wins where
/// both exist.
std::unique_ptr<QSettings> openSettings();

/// The settings that are not an action's check (those stand in the action
/// table beside their actions).
enum class Setting {
    DumpFontSize,    ///< the zoom chosen, in pixels
    ValuesPanel,     ///< the values panel shown
    ValuesBigEndian, ///< the values panel reads big-endian
    TextEncoding,    ///< the text column's encoding, by name
};
QString settingKey(Setting setting);

/// The move of older keys that openSettings makes.
void migrateOldKeys(QSettings& settings);

} // namespace ui
