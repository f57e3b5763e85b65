// Every window test speaks the language of its locale, as the program does:
// the tests run under ja_JP.UTF-8, where the texts are the classic window's.
#include "ui/Translations.h"

#include <QCoreApplication>

namespace {

void installSystemLanguage() { ui::installTranslations(QLocale::system()); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installSystemLanguage)
