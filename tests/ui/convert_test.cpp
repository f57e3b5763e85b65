// Conversions between Qt and the core: texts, filters, dropped URIs, wheel.
#include "TestForm.h"
#include "ui/ErrorBox.h"
#include "platform/Errors.h"
#include "ui/QtConvert.h"

#include <QtTest>

#include <stdexcept>

#include <optional>

// Feeds fixed inputs to the conversions between Qt's types and the core's and compares the results
// exactly. Qt Test runs each private slot as a test, except that a slot ending in _data runs first
// and fills a table, after which its partner runs once per row. Columns are fetched by name and
// exact type, so the optional path needs this declaration to travel in a QVariant. Expected texts
// depend on the installed language: errorTexts switches to English for its own length, while
// errorBoxMakeUp expects Japanese.
Q_DECLARE_METATYPE(std::optional<std::string>)

class ConvertTest : public QObject {
    Q_OBJECT

private slots:
    void nameFilters();
    void firstLocalPath_data();
    void firstLocalPath();
    void errorTexts();
    void exportTexts();
    void colours();
    void wheelModifierSets_data();
    void wheelModifierSets();
    void wheelDeltaTakesEitherAxis();
    void errorBoxMakeUp();
};

void ConvertTest::nameFilters()
{
    // The filter alternates label and pattern, split at each bar. The pattern *.* turns into a
    // lone *, since Qt would take the dot literally and hide names without one.
    const QString filter = QString::fromUtf8("全てのファイル(*.*)|*.*|テキストファイル(*.txt)|*.txt");
    QCOMPARE(ui::qtNameFilters(filter),
             (QStringList{QString::fromUtf8("全てのファイル(*.*) (*)"), QString::fromUtf8("テキストファイル(*.txt) (*.txt)")}));
    QCOMPARE(ui::qtNameFilters(QStringLiteral("Images|*.png;*.jpg")), QStringList{"Images (*.png *.jpg)"});
    // No filter gives an empty list, not a list holding one empty entry.
    QCOMPARE(ui::qtNameFilters(QString()), QStringList{});
}

void ConvertTest::firstLocalPath_data()
{
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<std::optional<std::string>>("path");

    using P = std::optional<std::string>;
    QTest::newRow("plain") << QByteArray("file:///tmp/a.bin\r\n") << P("/tmp/a.bin");
    QTest::newRow("no line end") << QByteArray("file:///tmp/a.bin") << P("/tmp/a.bin");
    QTest::newRow("escaped blank") << QByteArray("file:///tmp/a%20b.bin\r\n") << P("/tmp/a b.bin");
    // The literal is split before the e because a hex escape swallows every hex digit after it:
    // \x83e would be read as one number. The decoded bytes are not valid UTF-8, so a detour
    // through QString would damage the name.
    QTest::newRow("Shift_JIS name stays bytes")
        << QByteArray("file:///tmp/%83e%83X%83g.bin\r\n") << P("/tmp/\x83" "e\x83X\x83g.bin");
    QTest::newRow("lower-case escapes") << QByteArray("file:///tmp/%e3%81%82\r\n") << P("/tmp/\xE3\x81\x82");
    QTest::newRow("first of several") << QByteArray("file:///one\r\nfile:///two\r\n") << P("/one");
    QTest::newRow("comments skipped") << QByteArray("# from a file manager\r\nfile:///x\r\n") << P("/x");
    QTest::newRow("localhost") << QByteArray("file://localhost/x/y\n") << P("/x/y");
    QTest::newRow("short form") << QByteArray("file:/x/y\n") << P("/x/y");
    QTest::newRow("web link skipped") << QByteArray("https://example.org/a\r\nfile:///b\r\n") << P("/b");
    // P() is an empty optional, meaning no usable path, which differs from a path of no
    // characters.
    QTest::newRow("other host") << QByteArray("file://server/x\r\n") << P();
    QTest::newRow("stray percent kept") << QByteArray("file:///100%\r\n") << P("/100%");
    // A decoded NUL would cut the name short in any C string call and so point to another file, a.
    QTest::newRow("escaped NUL refused") << QByteArray("file:///a%00b\r\n") << P();
    QTest::newRow("empty") << QByteArray() << P();
}

void ConvertTest::firstLocalPath()
{
    QFETCH(QByteArray, uriList);
    QFETCH(std::optional<std::string>, path);
    QCOMPARE(ui::firstLocalPath(uriList), path);
}

void ConvertTest::errorTexts()
{
    // The scope needs a name: a temporary would restore the system language at once. Its
    // destructor also runs when a failing QCOMPARE returns early.
    const testing_support::LanguageScope english(QLocale::c());
    QCOMPARE(ui::errorText(std::runtime_error("File-1 Open error.")), QStringLiteral("File-1 Open error."));
    // A UTF-8 message as it is; a file that cannot be opened written from
    // its parts, a Shift_JIS name decoded.
    QCOMPARE(ui::errorText(std::runtime_error("\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB")),
             QString::fromUtf8("ファイル"));
    // The name's bytes are not valid UTF-8, so they are read as code page 932; the next name is
    // valid UTF-8 and is kept as such.
    QCOMPARE(ui::errorText(platform::IoError::cannotOpen("\x83t\x83@\x83""C\x83\x8B", platform::kErrorNotRegular)),
             QString::fromUtf8("Cannot open file \"ファイル\": Not a regular file."));
    QCOMPARE(ui::errorText(platform::IoError::cannotOpen("\xE3\x83\x95.bin", platform::kErrorInUse)),
             QString::fromUtf8("Cannot open file \"フ.bin\": The file is in use by another process."));
    // 82 A0 is a pair, B1 a single-byte half-width kana, and 5C and 7E stay backslash and tilde.
    QCOMPARE(ui::fromCp932("\x82\xA0\xB1 \\~"), QString::fromUtf8("あｱ \\~"));
}

// The clipboard's text: the path line in UTF-8 (the name whole, whatever
// code page 932 holds), the page below it one character at a time, so an
// unmapped pair is one mark.
void ConvertTest::exportTexts()
{
    const QString mark(QChar::ReplacementCharacter);
    // Traced through the last column: 20 is a blank, 85 FA an unmapped pair giving one mark, 82 A0
    // a kana, and the A0 left over a second mark.
    QCOMPARE(ui::fromExport("/tmp/Größe テ.bin\r\n\r\n 0000000: 20 85 FA 82 A0 A0  \x20\x85\xFA\x82\xA0\xA0\r\n"),
             QString::fromUtf8("/tmp/Größe テ.bin\r\n\r\n 0000000: 20 85 FA 82 A0 A0   ") + mark + QString::fromUtf8("あ")
                 + mark + QStringLiteral("\r\n"));
    // Without a line break the whole text counts as the path line.
    QCOMPARE(ui::fromExport("only a path, ä"), QString::fromUtf8("only a path, ä"));
}

void ConvertTest::colours()
{
    using dump::Colour;
    // Colours are spelled out as numbers because Qt's own names differ: Qt::gray is 160, 160, 164,
    // not 128 throughout.
    const QList<QPair<Colour, QColor>> table = {
        {Colour::Black, QColor(0, 0, 0)},       {Colour::White, QColor(255, 255, 255)},
        {Colour::Blue, QColor(0, 0, 255)},      {Colour::Red, QColor(255, 0, 0)},
        {Colour::Gray, QColor(128, 128, 128)},  {Colour::Fuchsia, QColor(255, 0, 255)},
        {Colour::Teal, QColor(0, 128, 128)},    {Colour::Silver, QColor(192, 192, 192)},
        {Colour::Found, QColor(255, 230, 120)},
    };
    for (const auto& [role, colour] : table)
        QCOMPARE(ui::colourOf(role), colour);
}

void ConvertTest::wheelModifierSets_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("step");

    // Steps of the wheel for each held set.
    QTest::newRow("nothing") << 0 << 0 << 0x10;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << 0 << 0x20;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 0 << 0x80;
    QTest::newRow("Alt") << int(Qt::AltModifier) << 0 << 0x100;
    // Steps of combined keys are not products of the single ones: Shift doubles 0x10 and Ctrl
    // makes it eightfold, which would give 0x100, yet the pair gives 0x200.
    QTest::newRow("Shift Ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << 0 << 0x200;
    QTest::newRow("Shift Alt") << int(Qt::ShiftModifier | Qt::AltModifier) << 0 << 0x400;
    QTest::newRow("Ctrl Alt") << int(Qt::ControlModifier | Qt::AltModifier) << 0 << 0x800;
    QTest::newRow("Shift Ctrl Alt") << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 0 << 0x1000;
    QTest::newRow("Meta is not in the set") << int(Qt::MetaModifier | Qt::ShiftModifier) << 0 << 0x20;
    QTest::newRow("left button") << 0 << int(Qt::LeftButton) << 0x10;
    // A held button cancels the keys' effect: 0x200 without it falls back to the plain 0x10.
    QTest::newRow("Shift Ctrl, right button") << int(Qt::ShiftModifier | Qt::ControlModifier) << int(Qt::RightButton)
                                              << 0x10;
    QTest::newRow("Alt, middle button") << int(Qt::AltModifier) << int(Qt::MiddleButton) << 0x10;
}

void ConvertTest::wheelModifierSets()
{
    QFETCH(int, keys);
    QFETCH(int, buttons);
    QFETCH(int, step);
    const auto mods = ui::wheelModifiers(Qt::KeyboardModifiers(keys), Qt::MouseButtons(buttons));
    QCOMPARE(viewer::wheelStep(mods), step);
}

void ConvertTest::wheelDeltaTakesEitherAxis()
{
    QCOMPARE(ui::wheelDelta(QPoint(0, 120)), 120);
    QCOMPARE(ui::wheelDelta(QPoint(0, -120)), -120);
    QCOMPARE(ui::wheelDelta(QPoint(120, 0)), 120);   // Alt turns a vertical wheel sideways
    QCOMPARE(ui::wheelDelta(QPoint(-120, 0)), -120);
    // The vertical part is taken although it is smaller, and the two are not added, which would
    // give 15.
    QCOMPARE(ui::wheelDelta(QPoint(30, -15)), -15);  // the vertical part wins
    QCOMPARE(ui::wheelDelta(QPoint(0, 0)), 0);
}

void ConvertTest::errorBoxMakeUp()
{
    // The box is only built, never executed, so the test cannot block.
    auto box = ui::makeErrorBox(nullptr, QStringLiteral("File Open error."));
    QCOMPARE(box->windowTitle(), QString::fromUtf8("エラー"));
    QCOMPARE(box->text(), QStringLiteral("File Open error."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // standardButtons leaves out custom buttons, so the count proves that OK is the only one.
    QCOMPARE(box->buttons().size(), 1);
}

// A full QApplication is needed because the error box is a widget.
QTEST_MAIN(ConvertTest)
#include "convert_test.moc"
