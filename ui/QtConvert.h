#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/ByteClass.h"
#include "text/ShiftJisCodec.h"
#include "text/TextCodec.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QByteArray>
#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <QStringList>

// --- System ----------------------------------------------------------------
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

/// Code page 932 text as Unicode, for showing.
QString fromCp932(std::string_view cp932);

/// An exported page as Unicode: its first line, the path, as UTF-8; the
/// heading, rule and text image below it character by
/// character through the codec, so a character without a mapping is one
/// replacement mark and never takes its neighbour with it.
QString fromExport(std::string_view text, const text::TextCodec& codec = text::shiftJis());

/// The text of an exception for a message box, in the window's language
/// (see ErrorTexts::of).
QString errorText(const std::exception& e);

/// A status line fitted into width pixels: the path, which ends at the last
/// " (", is shortened in its middle with "…" so that the length after it
/// stays whole and visible; a line that fits is returned as it is.
QString elidedStatus(const QString& line, const QFontMetrics& metrics, int width);

/// The colour of a drawing role.
QColor colourOf(dump::Colour c);

/// Turns a filter of "label|pattern|label|pattern..." pairs into Qt's name
/// filters, "label (patterns)". A label is kept as it is, so it should be
/// shown with the dialog's details hidden; "*.*" becomes "*", because on this
/// system a file name need not hold a dot.
QStringList qtNameFilters(const QString& filter);

/// The native path of the first local file in a text/uri-list, its percent
/// escapes decoded to bytes (so names that are not UTF-8 arrive intact);
/// nothing when the list names no local file.
std::optional<std::string> firstLocalPath(const QByteArray& uriList);

/// How a drop of file names is answered from what its source offers: a
/// copy, else a link, never a move (a source told "moved" may delete the
/// file); IgnoreAction when neither is offered.
Qt::DropAction safeDropAction(Qt::DropActions offered);

/// The modifier set of a wheel event: Shift, Ctrl and Alt as held, and
/// whether any mouse button is held.
viewer::WheelModifiers wheelModifiers(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons);

/// The wheel's turn in one number: positive away from the user. Some
/// platforms deliver a turn with Alt held as a horizontal one, so the
/// horizontal part counts when there is no vertical part.
int wheelDelta(QPoint angleDelta);

} // namespace ui
