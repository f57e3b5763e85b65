#pragma once

// --- Qt --------------------------------------------------------------------
#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

/// The fonts the window's resource names (Windows faces such as "ＭＳ 明朝")
/// and the faces that stand in for them here. Sizes are character heights in
/// pixels, as the resource gives them; nothing is rescaled for the screen.
QFont windowsFont(const QString& face, int pixelHeight, bool bold = false, bool italic = false);

/// A font's text height in pixels: its character height, as the resource's
/// font heights are given. (The stand-in faces' own line spacing is larger,
/// and rows spaced by it would not fit the panels.)
int textHeightOf(const QFont& font);

/// The faces the text column takes a character from when the dump font's
/// own face lacks it, in the order they are asked; those not installed are
/// passed over. Together they hold a glyph for every character the text
/// encodings can show (Unifont has one for each of the Basic Multilingual
/// Plane).
QStringList textFallbackFaces();

/// The face that stands in for a Windows face, or an empty string when the
/// table does not know it.
QString standInFace(const QString& windowsFace);

} // namespace ui
