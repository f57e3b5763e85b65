#pragma once

// --- Qt --------------------------------------------------------------------
#include <QLocale>

namespace ui {

/// Whether the window speaks Japanese in locale: the texts as they are
/// written in the code, which are the classic window's.
bool speaksJapanese(const QLocale& locale);

/// Installs the window's language for locale in the running application,
/// replacing what an earlier call installed: under a Japanese locale the
/// texts stay as written, under any other they are English; Qt's own
/// dialogs follow the locale as far as Qt has it translated.
void installTranslations(const QLocale& locale);

/// The locale the last installTranslations call was given (the system's
/// until then): dates in the window follow it.
QLocale windowLocale();

} // namespace ui
