// The explanation box: its controls, size rule, help text and modal life.
#include "ui/ExplanationBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using ui::ExplanationBox;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds a run of n full-width spaces (U+3000). They can't be counted by eye inside a literal, so
// the expected lines state the number instead, as in ideographicSpaces(5).
QString ideographicSpaces(int n) { return QString(n, QChar(0x3000)); }

} // namespace

// Each slot that needs a box builds its own on the stack, so text edited or a box closed in one
// test can't reach the next. helpTextStructure builds none and reads ui::helpText() directly.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void controls();
    void sizeFromTheMemo();
    void helpTextStructure();
    void buttonHasTheFocusAndCloses_data();
    void buttonHasTheFocusAndCloses();
    void memoEditsOutliveClosing();
};

// The box is never shown here, so these values must already hold when the constructor returns.
// Controls are found by object name, which makes the names part of what the tests rely on.
void AboutBoxTest::controls()
{
    ExplanationBox box;
    QCOMPARE(box.objectName(), QStringLiteral("Form2"));
    QCOMPARE(box.windowTitle(), u("説明"));
    QCOMPARE(box.findChild<QLabel*>("Label1")->text(), QStringLiteral("Duoscope.exe"));
    QVERIFY(box.findChild<QLabel*>("Label1")->font().bold());
    QCOMPARE(box.findChild<QLabel*>("Label1")->font().pixelSize(), 27);
    QCOMPARE(box.findChild<QLabel*>("Label2")->text(), QStringLiteral("Ver 1.2   2004.2"));
    QCOMPARE(box.findChild<QLabel*>("Label2")->pos(), QPoint(80, 48));
    QVERIFY(!box.findChild<QLabel*>("Label3")->text().isEmpty());
    QCOMPARE(box.findChild<QLabel*>("Label3")->pos(), QPoint(112, 80));

    auto* button = box.findChild<QPushButton*>("Button1");
    QCOMPARE(button->text(), u("確認"));
    QCOMPARE(button->geometry(), QRect(384, 32, 65, 49));
    QVERIFY(button->font().bold());
    QCOMPARE(button->font().pixelSize(), 20);

    auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
    QCOMPARE(memo->geometry(), QRect(8, 120, 545, 209));
    QCOMPARE(memo->font().pixelSize(), 18);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tab goes from the button straight to the memo.
    QCOMPARE(button->nextInFocusChain(), static_cast<QWidget*>(memo));
}

// 545 + 20 = 565 wide; 120 + 209 + 40 = 369 high.
void AboutBoxTest::sizeFromTheMemo()
{
    ExplanationBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // frameGeometry includes any window frame, so the sum only comes out at exactly 565 x 369
    // where the platform draws none.
    QCOMPARE(box.frameGeometry().size(), QSize(565, 369));
    // The help text's lines do not fit 209 pixels: the end is reached by scrolling.
    auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    // Each line of the help text fits the memo's width, so none wraps.
    const QFontMetrics fm(memo->font());
    // The viewport already leaves out the scroll bar. The document margin lies on both the left
    // and the right of the text, so it comes off twice.
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    int lines = 0;
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next(), ++lines)
        QVERIFY2(fm.horizontalAdvance(block.text()) <= room, qPrintable(block.text()));
    // Each CR LF ends a block and starts another, so n line ends give n + 1 blocks: "a", CR LF,
    // "b", CR LF has two line ends and three blocks.
    QCOMPARE(lines, static_cast<int>(ui::helpText().count(QStringLiteral("\r\n"))) + 1); // and the empty one after the final line end
}

void AboutBoxTest::helpTextStructure()
{
    const QString text = ui::helpText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends in CR LF, so split leaves an empty string at the end. Without dropping it,
    // last would point past the closing line.
    lines.removeLast(); // after the final CR LF
    const int last = static_cast<int>(lines.size()) - 1;
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

    QCOMPARE(lines[0], ideographicSpaces(5) + u("***") + ideographicSpaces(2) + u("説") + ideographicSpaces(2) + u("明")
                           + ideographicSpaces(2) + u("***"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[last], ideographicSpaces(20) + u("以上"));

    // Sections in order, each followed by its items and closed by an empty
    // line: the classic three, with the keys and the terminal before the last.
    const int summary = static_cast<int>(lines.indexOf(u("【概要】")));
    const int use = static_cast<int>(lines.indexOf(u("【使用方法】")));
    const int keys = static_cast<int>(lines.indexOf(u("【キー操作】")));
    const int terminal = static_cast<int>(lines.indexOf(u("【端末での使用】")));
    const int other = static_cast<int>(lines.indexOf(u("【その他】")));
    QCOMPARE(summary, 2);
    QVERIFY(summary < use && use < keys && keys < terminal && terminal < other);
    // After the last heading come one item, one empty line and the closing line, which puts the
    // end at other + 3. Adding an item to that section changes this sum.
    QCOMPARE(other + 3, last);
    for (int section : {keys, terminal})
        QCOMPARE(lines[section - 1], QString());
    QVERIFY(lines[summary + 1].startsWith(u("　・")) && lines[summary + 2].startsWith(u("　・")));
    QCOMPARE(lines[summary + 3], QString());
    QVERIFY(lines[other + 1].startsWith(u("　・")));
    QCOMPARE(lines[other + 2], QString());
    QCOMPARE(lines[use - 1], QString());
    QCOMPARE(lines[other - 1], QString());

    int bullets = 0;
    QStringList numbers;
    // Starts below the heading and stops before keys - 1, the empty line that closes the section,
    // since that line would fail the indent check.
    for (int i = use + 1; i < keys - 1; ++i) {
        const QString& line = lines[i];
        // A numbered line starts with a space and then "(1)", so mid(1, 3) takes just the three
        // characters "(1)".
        if (line.startsWith(QStringLiteral(" (")))
            numbers << line.mid(1, 3);
        else
            QVERIFY2(line.startsWith(QStringLiteral("    ")), qPrintable(line)); // further lines indented
        if (line.startsWith(u("    ・")))
            ++bullets;
    }
    QCOMPARE(numbers, (QStringList{"(1)", "(2)", "(3)"}));
    QCOMPARE(bullets, 3); // the three ways of choosing the files
    QVERIFY(text.contains(QStringLiteral("Copy1")) && text.contains(QStringLiteral("Copy2")));
    QVERIFY(text.contains(QStringLiteral("$800")) && text.contains(QStringLiteral("$100")));
}

void AboutBoxTest::buttonHasTheFocusAndCloses_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Space") << 2;
}

void AboutBoxTest::buttonHasTheFocusAndCloses()
{
    QFETCH(int, how);
    ExplanationBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* button = box.findChild<QPushButton*>("Button1");
    // Asks the box for its focus widget rather than the button for hasFocus(), so the check does
    // not depend on the window being active.
    QCOMPARE(box.focusWidget(), static_cast<QWidget*>(button));
    // click() triggers the button directly, while the two keys pass through its key handling.
    // Return depends on the dialog's button behaviour and Space on the button's own.
    if (how == 0)
        button->click();
    else
        QTest::keyClick(button, how == 1 ? Qt::Key_Return : Qt::Key_Space);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Rejected));
}

// The same box is hidden and shown again, so the edit lasts only as long as showing it does not
// set the help text anew.
void AboutBoxTest::memoEditsOutliveClosing()
{
    ExplanationBox box;
    box.show();
    auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
    memo->setPlainText(QStringLiteral("my own notes"));
    box.findChild<QPushButton*>("Button1")->click();
    QVERIFY(!box.isVisible());
    box.show();
    QCOMPARE(memo->toPlainText(), QStringLiteral("my own notes"));
}

QTEST_MAIN(AboutBoxTest)
#include "explanationbox_test.moc"
