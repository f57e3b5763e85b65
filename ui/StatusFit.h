#pragma once

// --- Qt --------------------------------------------------------------------
#include <QString>

class QFontMetrics;

namespace ui {

/// How a status line's texts are fitted into the room they get: never cut
/// inside a word, so that what shows can be read, and with the whole text
/// left to a tool tip.
struct StatusFit {
    /// The path line " name (length)" in width: whole where it fits; else the
    /// name elided in the middle (the folders first, the file's own name
    /// last) with the length part whole; where not even that fits, the name
    /// at its shortest and the length part's last words dropped.
    static QString pathLine(const QString& line, const QFontMetrics& metrics, int width);
    /// The narrowest a path line is made while its name still shows: an
    /// ellipsis for the folders, a few characters of the file's name about
    /// another, and the length.
    static int pathFloor(const QString& line, const QFontMetrics& metrics);
    /// text in width, whole where it fits; else its last words dropped for
    /// an ellipsis. A bracketed group counts as one word (unless
    /// bracketsWhole is false), and a count left without its noun goes too. A first word that does not fit leaves the
    /// ellipsis alone (or, in a script that writes no spaces, as many
    /// characters as fit); an empty text where not even that fits.
    static QString wholeWords(const QString& text, const QFontMetrics& metrics, int width, bool bracketsWhole = true);
    /// Of avail pixels, what the status area gets when the path line needs
    /// pathNeed (at least pathFloor) and the area needs areaNeed: everything
    /// it needs where both fit; else half, or more where the path line needs
    /// less, but not so much that the path line falls below its floor,
    /// while the area keeps at least a third.
    static int areaShare(int avail, int pathNeed, int pathFloor, int areaNeed);
};

} // namespace ui
