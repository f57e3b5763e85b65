/*
 * Keeps the two installed translators and the locale they were chosen for in function-local
 * statics, created on first use. installTranslations replaces all of that state at once, and
 * windowLocale reports the locale, which is the system's until then.
 */
#include "ui/Translations.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// --- System ----------------------------------------------------------------
#include <array>
#include <memory>

namespace ui {

namespace {

/// What is installed: Qt's own texts and ours.
std::array<std::unique_ptr<QTranslator>, 2>& installed()
{
    static std::array<std::unique_ptr<QTranslator>, 2> translators;
    return translators;
}

std::unique_ptr<QTranslator> loaded(const QLocale& locale, const QString& name, const QString& folder)
{
    auto t = std::make_unique<QTranslator>();
    if (!t->load(locale, name, QStringLiteral("_"), folder))
        return nullptr;
    // Qt does not take ownership of the translator, so the caller must keep the returned pointer
    // for as long as its texts are wanted. A failed load installs nothing.
    QCoreApplication::installTranslator(t.get());
    return t;
}

} // namespace

bool speaksJapanese(const QLocale& locale) { return locale.language() == QLocale::Japanese; }

namespace {

QLocale& installedLocale()
{
    static QLocale locale = QLocale::system();
    return locale;
}

} // namespace

QLocale windowLocale() { return installedLocale(); }

void installTranslations(const QLocale& locale)
{
    installedLocale() = locale;
    for (auto& t : installed()) {
        if (t)
            QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
    installed()[0] = loaded(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Our source texts are Japanese and need no translator. Any other locale gets English: a
    // German one shows Qt's texts in German, where available, and ours in English.
    if (!speaksJapanese(locale))
        installed()[1] = loaded(QLocale(QLocale::English), QStringLiteral("duoscope"), QStringLiteral(":/i18n"));
}

} // namespace ui
