#pragma once

#include <QFont>
#include <QString>

namespace ui {

/// The fonts the window's resource names (Windows faces such as "ＭＳ 明朝")
/// and the faces that stand in for them here. Sizes are character heights in
/// pixels, as the resource gives them; nothing is rescaled for the screen.
QFont windowsFont(const QString& face, int pixelHeight, bool bold = false, bool italic = false);

/// A font's text height in pixels: its character height, as the resource's
/// font heights are given. (The stand-in faces' own line spacing is larger,
/// and rows spaced by it would not fit the panels.)
int textHeightOf(const QFont& font);

/// The face that stands in for a Windows face, or an empty string when the
/// table does not know it.
QString standInFace(const QString& windowsFace);

} // namespace ui
