// The text column's encoding in the window: the menu, both panels, the
// status lines, the clipboard, and the setting remembered across runs.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/Settings.h"
#include "ui/TextEncodingMenu.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

// Drives a whole window through a choice of text encoding and checks that the menu, the panels'
// labels, the page text, the clipboard and the settings file agree. The helpers reach the controls
// by object name in whichever form they are handed. The tests share one settings file in a
// temporary folder, which init() removes before each of them, so a test that needs a remembered
// encoding has to write it itself.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

/// The menu items in order, and the one checked.
QList<QAction*> items(QObject& form)
{
    auto* menu = form.findChild<QMenu*>(QStringLiteral("TextEncoding1"));
    return menu ? menu->actions() : QList<QAction*>();
}

// Gives an empty string when the menu is missing or has nothing checked, so a comparison with a
// name simply fails.
QString checkedItem(QObject& form)
{
    for (QAction* a : items(form))
        if (a->isChecked())
            return a->text();
    return {};
}

// name is the encoding's own name, which can differ from the menu's text: "CP932" finds the item
// that reads Shift_JIS. Callers trigger the result without a null check, so the menu has to have
// it.
QAction* item(QObject& form, const char* name)
{
    return form.findChild<QAction*>(QStringLiteral("Encoding_") + QLatin1String(name));
}

QLabel* label(QObject& form, int panel)
{
    return form.findChild<QLabel*>(QStringLiteral("EncodingLabel%1").arg(panel + 1));
}

/// Panel's page text as the clipboard would show it.
QString pageText(TestForm& form, int slot)
{
    return QString::fromStdString(form.viewer().state().panel[slot].codec->toUtf8(
        form.viewer().state().panel[slot].copyText));
}

/// "日本語のテキスト", a few times over, in UTF-8.
const char* const kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD"
                              "\xE3\x82\xB9\xE3\x83\x88";

} // namespace

class TextEncodingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path()));
        // init() deletes whatever file this path names. A mismatch fails here, and Qt Test then
        // runs none of the tests, so settings outside the temporary folder are not removed.
        QCOMPARE(settingsFile(), QString::fromStdString(config_.path()) + QStringLiteral("/Duoscope/Duoscope.conf"));
    }
    void init() { QFile::remove(settingsFile()); }

    void menuListsEveryEncodingShiftJisChecked()
    {
        auto form = makeForm();
        QStringList texts;
        for (QAction* a : items(*form))
            texts << a->text();
        QCOMPARE(texts, (QStringList{"Shift_JIS", "UTF-8", "EUC-JP", "UTF-16LE", "UTF-16BE", "Windows-1252", "ASCII"}));
        QCOMPARE(checkedItem(*form), QStringLiteral("Shift_JIS"));
        QVERIFY(label(*form, 0)->isHidden());
        QVERIFY(label(*form, 1)->isHidden());
    }

    void nothingIsWrittenUntilTheUserChooses()
    {
        TempDir dir;
        {
            // The inner block destroys the form before the check, so a write made on closing would
            // be noticed too.
            auto form = makeForm({dir.write("a.txt", kJapanese), dir.write("b.txt", "ab")});
            form->viewer().forwardOneByte();
            form->viewer().copyPage(0);
        }
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void choosingUtf8ReadsBothPanelsAndIsRememberedAcrossRuns()
    {
        TempDir dir;
        const std::string a = dir.write("a.txt", kJapanese);
        const std::string b = dir.write("b.txt", std::string("x") + kJapanese);
        {
            auto form = makeForm({a, b});
            QVERIFY(!pageText(*form, 0).contains(u("日本語")));
            item(*form, "UTF-8")->trigger();
            QCOMPARE(checkedItem(*form), QStringLiteral("UTF-8"));
            // The character in the 16th cell is shown whole; the next row dots its bytes.
            QVERIFY2(pageText(*form, 0).contains(u("  日本語のテキ\r\n")), qPrintable(pageText(*form, 0)));
            // Eight characters of 3 bytes make 24 bytes. Five fill cells 0 to 14, the sixth starts
            // in cell 15, and its other two bytes open the next row as two dots.
            QVERIFY(pageText(*form, 0).contains(u("  ..スト ")));
            // The leading x moves everything by one cell: 1 + 5 x 3 = 16, so this row ends exactly
            // with a character.
            QVERIFY2(pageText(*form, 1).contains(u("  x日本語のテ\r\n")), qPrintable(pageText(*form, 1)));
            QVERIFY(!label(*form, 0)->isHidden());
            QCOMPARE(label(*form, 1)->text(), u("文字ｺｰﾄﾞ: UTF-8"));
            QVERIFY(QFile::exists(settingsFile()));
        }
        auto again = makeForm({a});
        QCOMPARE(checkedItem(*again), QStringLiteral("UTF-8"));
        QVERIFY(pageText(*again, 0).contains(u("日本語のテキ")));

        item(*again, "CP932")->trigger();
        QVERIFY(label(*again, 0)->isHidden());
        QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value(ui::TextEncodingMenu::settingsKey()).toString(),
                 QStringLiteral("CP932"));
    }

    void anUnknownRememberedNameIsShiftJis()
    {
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement, before the form is built.
        QSettings(settingsFile(), QSettings::IniFormat).setValue(ui::TextEncodingMenu::settingsKey(), "KOI8-R");
        auto form = makeForm();
        QCOMPARE(checkedItem(*form), QStringLiteral("Shift_JIS"));
    }

    void utf16PageOnTheClipboard()
    {
        TempDir dir;
        // The length 10 is given because the zero bytes would otherwise end the string after H.
        // The low byte comes first: 42 30 is U+3042, and 0A 00 is a line feed, shown as a dot.
        const std::string path = dir.write("w.bin", std::string("H\0i\0\x42\x30\x44\x30\x0A\0", 10));
        auto form = makeForm({path});
        item(*form, "UTF-16LE")->trigger();
        form->viewer().copyPage(0);
        const QString text = QGuiApplication::clipboard()->text();
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QVERIFY2(lines.size() > 4, qPrintable(text));
        QCOMPARE(lines[2], u(" ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  "));
        QCOMPARE(lines[4].left(39), u(" 0000000: 48 00 69 00 42 30 44 30 0A 00"));
        // The text column starts after 10 characters of address, 47 of hex (16 x 2 digits and 15
        // spaces) and 2 spaces, which makes 59.
        QCOMPARE(lines[4].mid(59).trimmed(), u("Hiあい."));
    }

private:
    QString settingsFile() const { return ui::openSettings()->fileName(); }

    TempDir config_;
};

QTEST_MAIN(TextEncodingTest)
#include "textencoding_test.moc"
