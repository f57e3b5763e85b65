#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/OffsetInput.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>
#include <QString>

// --- System ----------------------------------------------------------------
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
    /// opened or read is written from the error's fields, its name as the
    /// status line shows it (UTF-8 as it is, otherwise Shift_JIS where it
    /// decodes); every other message is UTF-8 (the classic fixed texts are
    /// ASCII).
    static QString of(const std::exception& e);
    /// Why the go-to dialog's text could not be taken.
    static QString ofGoTo(const platform::OffsetInput& in);
    /// A failure that says nothing of itself.
    static QString unexpected();

private:
    /// Why a file cannot be opened or read: ours translated, the system's
    /// as strerror gives it.
    static QString reasonOf(const platform::IoError& e);
};

} // namespace ui
