#pragma once

#include "platform/OffsetInput.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

namespace ui {

/// The texts of the window's error boxes, in the window's language: the
/// core says what failed (an error's kind, path and the system's reason),
/// and these write it. The system's reason (strerror) stays in the locale's
/// own language; the classic window's fixed texts stay as they are.
class ErrorTexts {
    Q_DECLARE_TR_FUNCTIONS(ErrorTexts)
public:
    /// The text of an exception for a message box. A file that cannot be
    /// opened or read is written from its parts, its name as the status line
    /// shows it (UTF-8 as it is, otherwise Shift_JIS where it decodes);
    /// every other message is UTF-8 (the classic fixed texts are ASCII).
    static QString of(const std::exception& e);
    /// Why the go-to dialog's text could not be taken.
    static QString ofGoTo(const platform::OffsetInput& in);
    /// A failure that says nothing of itself.
    static QString unexpected();
};

} // namespace ui
