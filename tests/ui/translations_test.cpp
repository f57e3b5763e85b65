// The window in English and in Japanese: under a Japanese locale every text
// is the classic window's; under any other the same controls read English.
// Both explanation texts name every key and command.
#include "TempDir.h"
#include "TestForm.h"
#include "cli/ScanFailures.h"
#include "ui/NavigationCommands.h"
#include "ui/PairOverview.h"
#include "ui/ExplanationBox.h"
#include "ui/ErrorBox.h"
#include "ui/Translations.h"
#include "ui/ValuesDock.h"

#include "platform/Errors.h"
#include "ui/ErrorTexts.h"

#include <QAction>
#include <QHash>
#include <QInputDialog>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <cstring>
#include <sys/stat.h>

using testing_support::TestForm;

namespace {

// Checks the window's texts under Japanese, German and the two English-reading locales, by
// comparing menus, hints, boxes and the explanation with literal strings. The translations belong
// to the whole application, so a test that builds a form installs its locale first and the form
// after it; cleanup puts the system's locale back. Functions ending in _data supply the rows,
// mostly a locale, that the test of the same name fetches. The later tests go beyond fixed
// strings: they collect every error box, mnemonic and shortcut the form yields and check a rule
// over all of them.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList menuTitles(QMainWindow& form)
{
    // The titles keep their & marks and the bar's order, so a comparison also fails on a moved
    // menu or a changed mnemonic.
    QStringList titles;
    for (QAction* a : form.menuBar()->actions())
        titles << a->text();
    return titles;
}

// The name is the action's object name, not its text. It must exist in the form: findChild gives
// null for an unknown name, and the result is used at once.
QString itemText(QObject& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name))->text(); }

QAction* itemAction(QObject& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

QString hint(QObject& form, const char* name) { return form.findChild<QToolButton*>(QLatin1String(name))->toolTip(); }

/// The letter a text's & marks (lower case), or none; "&&" is a plain &.
std::optional<QChar> mnemonicOf(const QString& text)
{
    // Stops one short of the end, so text[i + 1] always exists; a lone & at the very end marks
    // nothing, and an empty text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // Steps over both characters of "&&", or the second & would be taken as a mark of its own.
        // In "A&&B&C" the pair at 1 and 2 is skipped and the & at 4 gives 'c'.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Lower case makes "&F" and "&f" count as the same letter. Only the first mark of a text
        // is looked at.
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

/// Items of a menu (or the bar) that share a mnemonic, as "menu: a / b"
/// lines; hidden items count, as an option may show them.
void repeatedMnemonics(const QString& where, const QList<QAction*>& items, QStringList& out)
{
    // A new table for each call, so a letter may appear again in another menu; it only has to be
    // unique among the items shown together.
    QHash<QChar, QString> seen;
    for (QAction* item : items) {
        if (item->isSeparator())
            continue;
        if (const auto m = mnemonicOf(item->text())) {
            // The insert below replaces the earlier item, so a third item with the same letter is
            // reported against the second: a, b and c give "a / b" and "b / c".
            if (seen.contains(*m))
                out << where + u(": ") + seen[*m] + u(" / ") + item->text();
            seen.insert(*m, item->text());
        }
        // A submenu's title has been counted with its neighbours above; its items are checked
        // among themselves, under that title, and reported into the same list.
        if (QMenu* sub = item->menu())
            repeatedMnemonics(item->text(), sub->actions(), out);
    }
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each data row, so a locale installed by
    // one does not reach the next, even when a check fails halfway.
    void cleanup() { ui::installTranslations(QLocale::system()); }
    void testsRunUnderAJapaneseLocale();
    void japaneseIsTheClassicWindow();
    void everyOtherLocaleReadsEnglish_data();
    void everyOtherLocaleReadsEnglish();
    void explanationNamesEveryKeyInBothLanguages_data();
    void explanationNamesEveryKeyInBothLanguages();
    void qtsOwnDialogsFollowTheLocale();
    void theCountOfOneByteIsSingular_data();
    void theCountOfOneByteIsSingular();
    void everyErrorBoxSpeaksTheWindowsLanguage_data();
    void everyErrorBoxSpeaksTheWindowsLanguage();
    void failuresAreWrittenFromTheirParts();
    void noMenuRepeatsAMnemonicOrAKey_data();
    void noMenuRepeatsAMnemonicOrAKey();
};

void TranslationsTest::testsRunUnderAJapaneseLocale()
{
    // Stated as a test of its own, so that a run under another LANG is explained by this message.
    QVERIFY2(ui::speaksJapanese(QLocale::system()), "the window tests expect LANG=ja_JP.UTF-8");
    QVERIFY(!ui::speaksJapanese(QLocale::c()));
    QVERIFY(!ui::speaksJapanese(QLocale(QLocale::German, QLocale::Germany)));
}

void TranslationsTest::japaneseIsTheClassicWindow()
{
    // Installed before the form is built, as in the tests below, so the form never has to change
    // language while it lives.
    ui::installTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    TestForm form;
    form.startWith({});
    // The comparison is exact to the code point: half-width and full-width katakana differ, so
    // "ﾌｧｲﾙ" and "ファイル" are not interchangeable here.
    QCOMPARE(menuTitles(form), (QStringList{u("ﾌｧｲﾙ(&F)"), u("ページ(&P)"), u("ｺﾋﾟｰ(&C)"), u("編集(&D)"), u("表示(&V)"), u("文字ｺｰﾄﾞ(&E)"),
                                            u("ﾍﾙﾌﾟ(&H)")}));
    QCOMPARE(itemText(form, "Select1A1"), u("Select1(&A)"));
    QCOMPARE(itemText(form, "N1A1"), u("Copy1(&A)"));
    QCOMPARE(itemText(form, "S1"), u("説明(&S)"));
    QCOMPARE(itemText(form, "NextDiff1"), u("次の相違(&N)"));
    QCOMPARE(itemText(form, "CopyText1"), u("選択範囲をテキストでコピー(&T)"));
    QCOMPARE(itemText(form, "RowsFollowWindow1"), u("行数をウィンドウの高さに合わせる(&R)"));
    QCOMPARE(itemText(form, "MarkTextDifferences1"), u("テキスト欄にも相違を表示(&T)"));
    QCOMPARE(hint(form, "ToolButton5"), u("+$100 ﾊﾞｲﾄ"));
    // This hint reads "Quit" in the Japanese window too.
    QCOMPARE(hint(form, "ToolButton3"), u("Quit"));
    ui::ExplanationBox box;
    QCOMPARE(box.windowTitle(), u("説明"));
    QCOMPARE(box.findChild<QPushButton*>("Button1")->text(), u("確認"));
    QCOMPARE(ui::makeErrorBox(nullptr, u("File-1 Open error."))->windowTitle(), u("エラー"));
}

void TranslationsTest::everyOtherLocaleReadsEnglish_data()
{
    QTest::addColumn<QLocale>("locale");
    // The expected dates are in capitals, and the order of day and month and the punctuation
    // differ by locale, so the banner cannot be built from one fixed pattern.
    QTest::addColumn<QString>("longDate"); // Monday, 14 December 2026 as the locale writes it
    QTest::newRow("C") << QLocale::c() << u("MONDAY, 14 DECEMBER 2026");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << u("MONDAY, DECEMBER 14, 2026");
    // German has its own date but the English menus: the language of the texts and the format of
    // the date are chosen separately.
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << u("MONTAG, 14. DEZEMBER 2026");
}

void TranslationsTest::everyOtherLocaleReadsEnglish()
{
    QFETCH(QLocale, locale);
    ui::installTranslations(locale);
    TestForm form;
    form.startWith({});
    QCOMPARE(menuTitles(form), (QStringList{u("&File"), u("&Page"), u("&Copy"), u("E&dit"), u("&View"), u("Text &Encoding"),
                                            u("&Help")}));
    QCOMPARE(itemText(form, "Select1A1"), u("Select File-1 (&A)"));
    QCOMPARE(itemText(form, "QuitQ2"), u("&Quit"));
    QCOMPARE(itemText(form, "N2B1"), u("Copy Panel 2 (&B)"));
    QCOMPARE(itemText(form, "CopyHex1"), u("Copy Selection as &Hex"));
    QCOMPARE(itemText(form, "CopyArray1"), u("Copy Selection as a C A&rray"));
    QCOMPARE(itemText(form, "ZoomIn1"), u("Zoom &In"));
    QCOMPARE(itemText(form, "S1"), u("&Show Explanation"));
    QCOMPARE(itemText(form, "PrevDiff1"), u("P&revious Difference"));
    QCOMPARE(itemText(form, "GoTo1"), u("&Go to Address..."));
    QCOMPARE(hint(form, "ToolButton7"), u("+$800 bytes"));
    QCOMPARE(hint(form, "ToolButton10"), u("+1 byte"));
    QCOMPARE(itemText(form, "ValuesPanel1"), u("&Values Panel"));
    QCOMPARE(itemText(form, "RowsFollowWindow1"), u("&Rows Follow the Window"));
    QCOMPARE(itemText(form, "MarkTextDifferences1"), u("Differences in the &Text Column"));
    QCOMPARE(form.valuesDock().windowTitle(), u("Values"));
    ui::ExplanationBox box;
    QCOMPARE(box.windowTitle(), u("Explanation"));
    QCOMPARE(box.findChild<QPushButton*>("Button1")->text(), u("OK"));
    QCOMPARE(ui::makeErrorBox(nullptr, u("File-1 Open error."))->windowTitle(), u("Error"));
    // The message itself is the system's own.
    QCOMPARE(ui::makeErrorBox(nullptr, u("File-1 Open error."))->text(), u("File-1 Open error."));

    // Opening a file shows today's date in the banner, as the locale writes it.
    QFETCH(QString, longDate);
    // The file has a name only once it is open, and it is removed when this object goes, so the
    // object has to outlive the viewer's use of the name.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("bytes");
    // Puts the bytes on disk before the viewer opens the file by name; until then they may sit in
    // this object's buffer.
    file.flush();
    // A fixed date in place of today's, set before the open because opening is what fills the
    // banner.
    form.date = platform::Date{2026, 12, 14, 1};
    form.viewer().openInto(0, file.fileName().toStdString());
    // The two leading spaces are part of the banner's text.
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), u("  ") + longDate);
}

void TranslationsTest::explanationNamesEveryKeyInBothLanguages_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("English") << QLocale::c();
}

void TranslationsTest::explanationNamesEveryKeyInBothLanguages()
{
    QFETCH(QLocale, locale);
    ui::installTranslations(locale);
    const QString text = ui::helpText();
    // The names of keys and options are spelled alike in both languages, so one list serves both
    // rows, and a missing one is itself the failure message.
    for (const char* key : {"F6", "Shift+F6", "Ctrl+G", "Right", "Left", "Down", "Up", "PageDown", "PageUp",
                            "Ctrl+PageDown", "Home", "End", "Ctrl++", "Ctrl+-", "Ctrl+0", "Shift", "Alt", "$800",
                            "$100", "--print", "--diff", "--align", "--help", "Ctrl+F", "F3",
                            "Shift+F3", "Ctrl+C", "Shift+", "--find", "Ctrl+Right", "Ctrl+Down", "F8",
                            "--values"})
        QVERIFY2(text.contains(QLatin1String(key)), key);
    // The copy commands are named as their menu items read, without the mnemonic.
    for (const char* caption : {"Copy1(&A)", "Copy2(&B)"}) {
        // The caption in the source is also the Japanese text, and is the key under which the
        // English one is looked up in the window's context.
        QString item = QCoreApplication::translate("ui::MainWindow", caption);
        // The space is optional because the two languages differ: "Copy2(&B)" becomes "Copy2" and
        // "Copy Panel 2 (&B)" becomes "Copy Panel 2".
        item.remove(QRegularExpression(QStringLiteral(" ?\\(&.\\)")));
        QVERIFY2(text.contains(item), qPrintable(item));
    }
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Looks for a line feed that follows anything but a carriage return; with the check above, the
    // lines end in CR LF throughout.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // Compares two truths, so the Japanese heading must be there under Japanese and must be absent
    // under English.
    QCOMPARE(text.contains(u("【キー操作】")), ui::speaksJapanese(locale));

    // Every line fits the memo's width, so none wraps.
    ui::ExplanationBox box;
    box.show();
    // The memo's width is read only after the box is on screen, when its layout has been carried
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
    const QFontMetrics fm(memo->font());
    // The document keeps a margin on both sides of the text inside the viewport: 600 pixels with a
    // margin of 4 would leave 592.
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    // A block is one line of the text before any wrapping, so its full advance can be compared
    // with the room.
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next())
        QVERIFY2(fm.horizontalAdvance(block.text()) <= room, qPrintable(block.text()));
}

void TranslationsTest::qtsOwnDialogsFollowTheLocale()
{
    ui::installTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    // Only a difference from the source text is asked for, since the Japanese wording is Qt's own.
    QVERIFY2(QCoreApplication::translate("QFileDialog", "&Open") != u("&Open"), "Qt's Japanese texts are loaded");
    ui::installTranslations(QLocale::c());
    // With no translator that knows it, translate hands back the source text, so equality shows
    // that Qt's Japanese texts were taken out again.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), u("&Open"));
}

void TranslationsTest::theCountOfOneByteIsSingular_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("two");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << u("相違 1 バイト / 最初 $10")
                              << u("相違 2 バイト / 最初 $10");
    QTest::newRow("English") << QLocale::c() << u("1 byte differs / first at $10") << u("2 bytes differ / first at $10");
}

void TranslationsTest::theCountOfOneByteIsSingular()
{
    QFETCH(QLocale, locale);
    ui::installTranslations(locale);
    testing_support::TempDir dir;
    const std::string a(100, 'a');
    for (const int differing : {1, 2}) {
        std::string b = a;
        // Overwrites one or two bytes from offset 16, the $10 of the expected texts, and keeps the
        // length at 100, so the changed bytes are the only difference.
        b.replace(16, static_cast<std::size_t>(differing), static_cast<std::size_t>(differing), 'b');
        auto form = testing_support::makeForm({dir.write("a", a), dir.write("b" + std::to_string(differing), b)});
        // The count goes on after the form is made, so the text is read only once counting has
        // ended; 20 seconds is the limit for that.
        QTRY_COMPARE_WITH_TIMEOUT(form->pairOverview().counting(), false, 20000);
        if (differing == 1) {
            QFETCH(QString, one);
            QCOMPARE(form->pairOverview().countText(), one);
        } else {
            QFETCH(QString, two);
            QCOMPARE(form->pairOverview().countText(), two);
        }
    }
}

void TranslationsTest::noMenuRepeatsAMnemonicOrAKey_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("English") << QLocale::c();
}

void TranslationsTest::noMenuRepeatsAMnemonicOrAKey()
{
    QFETCH(QLocale, locale);
    ui::installTranslations(locale);
    TestForm form;
    form.startWith({});
    QStringList repeated;
    repeatedMnemonics(u("menu bar"), form.menuBar()->actions(), repeated);
    // The list covers the bar and, through the recursion, every menu below it, so one failure
    // names all the clashes at once.
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(u("; "))));

    // Every key of the window does one thing, menu items and keys alike.
    QHash<QString, QString> keys;
    // Searches the whole form, so actions that have a key but stand in no menu are checked as
    // well.
    for (QAction* action : form.findChildren<QAction*>()) {
        // An action may have several shortcuts, and each has to be free, not just the first.
        for (const QKeySequence& key : action->shortcuts()) {
            const QString name = key.toString();
            QVERIFY2(!keys.contains(name),
                     qPrintable(name + u(": ") + keys.value(name) + u(" / ") + action->objectName()));
            keys.insert(name, action->objectName());
        }
    }
    // Without this the loop above would also pass if it found no shortcuts at all.
    QVERIFY(keys.contains(u("F5")) && keys.contains(u("F9")) && keys.contains(u("F8")));
}

// The main function made here can stand before the last definitions, because the class above
// already declares those tests.
QTEST_MAIN(TranslationsTest)
// Every error box the window shows, walked under both languages: its title
// and its text in the window's language throughout. Only the names of files
// and the system's own reasons (strerror, in the locale's language) are left
// out of the look; the classic window's fixed texts ("File-1 Open error.")
// are a different matter and are not among these.
void TranslationsTest::everyErrorBoxSpeaksTheWindowsLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("English") << QLocale::c();
}

void TranslationsTest::everyErrorBoxSpeaksTheWindowsLanguage()
{
    QFETCH(QLocale, locale);
    ui::installTranslations(locale);
    const bool japanese = ui::speaksJapanese(locale);
    testing_support::TempDir dir;
    const std::string page = dir.write("page.bin", std::string(0x1000, 'p'));
    const std::string empty = dir.write("empty.bin", "");
    const std::string fifo = dir.path() + "/fifo";
    // A pipe rather than a regular file, to make the open below fail for a reason of its own;
    // mkfifo returns 0 when it has made one.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.path() + "/missing.bin";

    QStringList boxes;
    // Paths hold Latin words that would count as English, so they are cut out before the look. The
    // folder has to come after the files in it: removed first, it would leave "/page.bin" behind,
    // and "page" would fail the Japanese row.
    QStringList names{u(page.c_str()), u(empty.c_str()), u(fifo.c_str()), u(missing.c_str()), u(dir.path().c_str()),
                      u("/data/lost.bin"), u("xyz") /* the text typed */};
    QStringList systemReasons;
    // The reasons for the missing file and for the folder, which the system words itself.
    for (int err : {ENOENT, EISDIR})
        systemReasons << QString::fromLocal8Bit(std::strerror(err));
    // Gathers what a form has shown, errors and questions alike, and empties its lists so that
    // nothing is counted twice.
    const auto take = [&](TestForm& form) {
        boxes << form.errors << form.questions;
        form.errors.clear();
        form.questions.clear();
    };

    {
        // The same file twice; then opens that fail for several reasons.
        auto form = testing_support::makeForm({page, page});
        for (const std::string& path : {missing, fifo, dir.path()})
            form->guarded([&] { form->viewer().openInto(1, path); });
        // Go-to texts that cannot be taken.
        QString answer;
        // Holds answer by reference, so the text set before each trigger is the one typed. The
        // cast means that only input dialogs may come up while this handler is in place.
        form->onDialog = [&](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(answer);
            return true;
        };
        // No number, an address just past the end, and a negative one. Read as hex, "1000" is the
        // length of page.bin, whose last byte is at $FFF.
        for (const char* text : {"xyz", "1000", "-1"}) {
            answer = u(text);
            itemAction(*form, "GoTo1")->trigger();
        }
        // Selections too large for the clipboard.
        form->confirmLargeCopy(std::int64_t{300} << 20);
        // The 64-bit type is needed: 3 << 30 is 3221225472, more than a 32-bit int holds.
        form->refuseLargeCopy(std::int64_t{3} << 30, std::int64_t{1} << 30);
        // Failures that reach the window's guard from the core.
        form->guarded([] { throw platform::IoError::cannotRead("/data/lost.bin", platform::kErrorUnexpectedEnd); });
        // The same path with another reason, so each of our own reasons gets its wording checked.
        form->guarded([] { throw platform::IoError::cannotRead("/data/lost.bin", platform::kErrorEndsBeforeSelection); });
        form->guarded([] { throw platform::OverflowError("Arithmetic overflow"); });
        // Not an exception class at all, so the guard needs a handler for whatever is thrown, with
        // a text in the window's language.
        form->guarded([] { throw 42; });
        // The file changes length on disk.
        QVERIFY(QFile::resize(u(page.c_str()), 0x800));
        // The file is now half as long as when it was opened, and this call is where the window
        // finds out.
        form->guarded([&] { form->viewer().takeNewLengths(); });
        take(*form);
    }
    {
        auto form = testing_support::makeForm({empty});
        form->onDialog = [](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(u("0"));
            return true;
        };
        // An empty file has no address to go to, so even 0 is refused.
        itemAction(*form, "GoTo1")->trigger();
        take(*form);
    }
    // One for the same file twice, three opens, three go-to texts, two large copies, four guarded
    // failures, one new length and one empty file make 15. A box added or lost above has to change
    // this number, or its text would go unchecked.
    QCOMPARE(boxes.size(), 15);

    // Hiragana, full-width katakana and the common kanji; half-width katakana lie outside these
    // ranges and do not count.
    const QRegularExpression japaneseText(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    // Three letters or more, so short pieces such as "OK" do not count as English.
    const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{3,}"));
    // Each text is a copy to cut pieces from; whole keeps the full one for the failure message.
    for (QString text : std::as_const(boxes)) {
        const QString whole = text;
        for (const QString& name : names)
            text.remove(name);
        for (const QString& reason : systemReasons)
            text.remove(reason);
        // The unit is three letters long and would otherwise pass for an English word in a
        // Japanese text.
        text.remove(QStringLiteral("MiB"));
        text.remove(QRegularExpression(QStringLiteral("\\$[0-9A-F]+"))); // addresses
        if (japanese) {
            // Both checks are needed: the first fails on a text with no Japanese, the second on
            // one that is only partly translated.
            QVERIFY2(text.contains(japaneseText), qPrintable(whole));
            QVERIFY2(!text.contains(englishWord), qPrintable(whole));
        } else {
            QVERIFY2(!text.contains(japaneseText), qPrintable(whole));
            QVERIFY2(text.contains(englishWord), qPrintable(whole));
        }
    }
    const auto box = ui::makeErrorBox(nullptr, boxes.first());
    QCOMPARE(box->windowTitle(), japanese ? u("エラー") : u("Error"));
}

// Each failure made where a scan or an open meets it, written by the window
// from its parts: the name as the status line shows it (a Shift_JIS name
// decoded), our reasons in the window's language, the system's as it says
// them; a file the scan was never told the path of by its place in the pair.
void TranslationsTest::failuresAreWrittenFromTheirParts()
{
    using testing_support::kShiftJisName;
    testing_support::ScanFailures made;
    // Replaces the raw name at the end of the path by its decoded form. Passing the whole path to
    // u would not do, as it reads UTF-8 and the name is Shift_JIS.
    const auto shown = [](const testing_support::MadeFailure& m) {
        // The folders are ASCII; the name is the Shift_JIS one.
        return u(m.path.substr(0, m.path.size() - kShiftJisName.size()).c_str()) + u("ファイル.bin");
    };
    // Fetched once and expected in both languages, because the system's reason is not translated
    // by the window.
    const QString isADirectory = QString::fromLocal8Bit(std::strerror(EISDIR));
    const QString noSuchFile = QString::fromLocal8Bit(std::strerror(ENOENT));
    const testing_support::MadeFailure refused = made.refusedRead(kShiftJisName);
    // The last argument says whether the scan is told the path; the two cases at the end of the
    // table pass false and expect the place in the pair instead.
    const testing_support::MadeFailure shrank = made.shrankUnderComparison(kShiftJisName, true);
    const testing_support::MadeFailure searched = made.shrankUnderSearch(kShiftJisName);
    const testing_support::MadeFailure aligned = made.changedWhileAligned(kShiftJisName, true);
    const testing_support::MadeFailure missing = made.missing(kShiftJisName);
    struct Case {
        const char* what;
        platform::IoError error;
        QString japanese;
        QString english;
    };
    // Our own reasons are written out in each language; the system's are inserted as they come,
    // with only the closing stop, "。" or ".", differing.
    const Case cases[] = {
        {"a read the system refuses", refused.error,
         u("ファイル \"") + shown(refused) + u("\" を読み込めません: ") + isADirectory + u("。"),
         u("File \"") + shown(refused) + u("\" read error: ") + isADirectory + u(".")},
        {"a file that shrank under a comparison", shrank.error,
         u("ファイル \"") + shown(shrank) + u("\" を読み込めません: ファイルが途中で終わっています。"),
         u("File \"") + shown(shrank) + u("\" read error: unexpected end of file.")},
        {"a file that shrank under a search", searched.error,
         u("ファイル \"") + shown(searched) + u("\" を読み込めません: ファイルが途中で終わっています。"),
         u("File \"") + shown(searched) + u("\" read error: unexpected end of file.")},
        {"a file written over while aligned", aligned.error,
         u("ファイル \"") + shown(aligned) + u("\" を読み込めません: 比較の途中でファイルが変更されました。"),
         u("File \"") + shown(aligned) + u("\" read error: the file changed while it was being aligned.")},
        {"a file that is not there", missing.error,
         u("ファイル \"") + shown(missing) + u("\" を開けません: ") + noSuchFile + u("。"),
         u("Cannot open file \"") + shown(missing) + u("\": ") + noSuchFile + u(".")},
        {"a comparison never told its paths", made.shrankUnderComparison("a.bin", false).error,
         u("ファイル \"File-1\" を読み込めません: ファイルが途中で終わっています。"),
         u("File \"File-1\" read error: unexpected end of file.")},
        {"an aligned job never told its paths", made.changedWhileAligned("b.bin", false).error,
         u("ファイル \"File-2\" を読み込めません: 比較の途中でファイルが変更されました。"),
         u("File \"File-2\" read error: the file changed while it was being aligned.")},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends the Japanese scope before the English one begins, so the two
            // never overlap.
            const testing_support::LanguageScope japanese(QLocale(QLocale::Japanese, QLocale::Japan));
            // The same error object is written in both languages, so it must carry the parts and
            // not a finished sentence.
            QCOMPARE(ui::ErrorTexts::of(c.error), c.japanese);
        }
        const testing_support::LanguageScope english(QLocale::c());
        QCOMPARE(ui::ErrorTexts::of(c.error), c.english);
    }
}

#include "translations_test.moc"
