// The status lines and the banner fitted to the room they get: the texts
// elided only between words (a path's name in its middle), the path line
// and the status area both shown, every whole text in a tool tip; and the
// window that starts on the screen with the rows following it.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/FontTable.h"
#include "ui/PairOverview.h"
#include "ui/StatusFit.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;
using ui::StatusFit;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kEllipsis = QString(QChar(0x2026));

/// The status lines' font.
QFontMetrics statusMetrics() { return QFontMetrics(ui::windowsFont(QStringLiteral("MS UI Gothic"), 15)); }

struct SettingsHome {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    SettingsHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~SettingsHome() { qputenv("XDG_CONFIG_HOME", before); }
    /// Writes a choice as the window would have remembered it.
    void remember(const char* key, bool on) const
    {
        QSettings(dir.path() + QStringLiteral("/Duoscope/Duoscope.conf"), QSettings::IniFormat).setValue(QLatin1String(key), on);
    }
};

/// A file of n bytes counting up from 0.
std::string counting(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i & 0xFF));
    return s;
}

/// Whether shown is text cut only between words: text itself, or a start
/// of it that ends before a space (or a comma before one), then " …".
bool cutBetweenWords(const QString& shown, const QString& text)
{
    if (shown == text)
        return true;
    if (!shown.endsWith(QLatin1Char(' ') + kEllipsis))
        return false;
    const QString kept = shown.chopped(2);
    if (!text.startsWith(kept) || kept.size() >= text.size())
        return false;
    const QChar next = text[kept.size()];
    return next == QLatin1Char(' ') || next == QLatin1Char(',');
}

} // namespace

class StatusLineTest : public QObject {
    Q_OBJECT
private slots:
    void wholeWordsDropsWordsFromTheEnd_data();
    void wholeWordsDropsWordsFromTheEnd();
    void pathLineKeepsTheLengthAndBothEndsOfTheName();
    void aTooNarrowPathLineStillShowsTheName();
    void areaShareIsFair_data();
    void areaShareIsFair();
    void bothPartsShowAtEveryZoom_data();
    void bothPartsShowAtEveryZoom();
    void bannerShowsWholeOrElidedWithItsTip_data();
    void bannerShowsWholeOrElidedWithItsTip();
    void rowsFollowingStartOnTheScreen();
    void aRefusedZoomSaysWhy();
};

void StatusLineTest::wholeWordsDropsWordsFromTheEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("slack"); // text the room holds beyond the expected
    const QString aligned = QStringLiteral("Aligned: 4 changed (22 B), 2 inserted (305 B), 1 deleted (17 B)");
    QTest::newRow("fits") << aligned << aligned << QString();
    QTest::newRow("last field dropped")
        << aligned << QStringLiteral("Aligned: 4 changed (22 B), 2 inserted (305 B) ") + kEllipsis << QString();
    // Room for ", 1": a count without its noun says nothing.
    QTest::newRow("no bare count")
        << aligned << QStringLiteral("Aligned: 4 changed (22 B), 2 inserted (305 B) ") + kEllipsis << QStringLiteral(", 1");
    // Room for "(22": a bracketed group goes whole.
    QTest::newRow("brackets whole")
        << aligned << QStringLiteral("Aligned: 4 changed ") + kEllipsis << QStringLiteral("(22");
    QTest::newRow("Japanese shift")
        << u("ずれ +$5 (+5) (上のファイルに対して)   相違 3 バイト / 最初 $64") << u("ずれ +$5 (+5) ") + kEllipsis
        << u("(上のファ");
    QTest::newRow("count fields")
        << u("相違 1,024 バイト / 最初 $100") << u("相違 1,024 バイト ") + kEllipsis << u("/ 最");
    QTest::newRow("first word too long") << QStringLiteral("Counting... differences") << kEllipsis << QStringLiteral("Co");
}

void StatusLineTest::wholeWordsDropsWordsFromTheEnd()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, slack);
    const QFontMetrics fm = statusMetrics();
    const int width = fm.horizontalAdvance(expected) + fm.horizontalAdvance(slack);
    const QString shown = StatusFit::wholeWords(text, fm, width);
    QCOMPARE(shown, expected);
    QVERIFY(fm.horizontalAdvance(shown) <= width);
}

void StatusLineTest::pathLineKeepsTheLengthAndBothEndsOfTheName()
{
    const QFontMetrics fm = statusMetrics();
    const QString length = u(" (8388896 / $800120 バイト)");
    const QString file = QStringLiteral("image_final.bin");
    const QString line = QStringLiteral(" /home/someone/firmware/releases/version_2/") + file + length;
    QCOMPARE(StatusFit::pathLine(line, fm, fm.horizontalAdvance(line)), line);
    // The folders give way first, in their middle.
    for (const int less : {10, 100}) {
        const int width = fm.horizontalAdvance(line) - less;
        const QString shown = StatusFit::pathLine(line, fm, width);
        QVERIFY2(fm.horizontalAdvance(shown) <= width, qPrintable(shown));
        QVERIFY2(shown.endsWith(QLatin1Char('/') + file + length), qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral(" /h")) && shown.contains(kEllipsis), qPrintable(shown));
    }
    // Then all of them: the file's name and its length stay whole.
    const QString fileOnly = QLatin1Char(' ') + kEllipsis + QLatin1Char('/') + file + length;
    QCOMPARE(StatusFit::pathLine(line, fm, fm.horizontalAdvance(fileOnly) + 2), fileOnly);
    // Then the file's name in its middle.
    const QString shown = StatusFit::pathLine(line, fm, fm.horizontalAdvance(fileOnly) - 20);
    QVERIFY2(shown.startsWith(QLatin1Char(' ') + kEllipsis + QStringLiteral("/im")) && shown.endsWith(QStringLiteral(".bin") + length),
             qPrintable(shown));
}

void StatusLineTest::aTooNarrowPathLineStillShowsTheName()
{
    const QFontMetrics fm = statusMetrics();
    const QString length = u(" (1074003968 / $40040000 バイト)");
    const QString line = QStringLiteral(" /srv/images/disk.img") + length;
    const int floor = StatusFit::pathFloor(line, fm);
    QCOMPARE(floor, fm.horizontalAdvance(QLatin1Char(' ') + kEllipsis + QStringLiteral("/disk.img") + length));
    // Narrower than the floor: the name at its shortest, the length's last words gone.
    const QString shown =
        StatusFit::pathLine(line, fm, floor - fm.horizontalAdvance(u("バイト)")) + fm.horizontalAdvance(kEllipsis));
    QCOMPARE(shown, QLatin1Char(' ') + kEllipsis + QStringLiteral("/disk.img (1074003968 / $40040000 ") + kEllipsis);
}

void StatusLineTest::areaShareIsFair_data()
{
    QTest::addColumn<int>("avail");
    QTest::addColumn<int>("pathNeed");
    QTest::addColumn<int>("pathFloor");
    QTest::addColumn<int>("areaNeed");
    QTest::addColumn<int>("share");
    QTest::newRow("both fit") << 800 << 300 << 100 << 400 << 400;
    QTest::newRow("halves") << 600 << 400 << 150 << 400 << 300;
    QTest::newRow("short path leaves the rest") << 600 << 200 << 150 << 600 << 400;
    QTest::newRow("short area takes its own") << 600 << 500 << 150 << 100 << 100;
    QTest::newRow("path keeps its floor") << 600 << 900 << 400 << 400 << 200;
    QTest::newRow("area keeps a third") << 300 << 500 << 250 << 400 << 100;
    QTest::newRow("none to share") << 0 << 500 << 250 << 400 << 0;
}

void StatusLineTest::areaShareIsFair()
{
    QFETCH(int, avail);
    QFETCH(int, pathNeed);
    QFETCH(int, pathFloor);
    QFETCH(int, areaNeed);
    QFETCH(int, share);
    QCOMPARE(StatusFit::areaShare(avail, pathNeed, pathFloor, areaNeed), share);
}

void StatusLineTest::bothPartsShowAtEveryZoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1920 x 1080") << 1920 << 1080;
    QTest::newRow("1366 x 768") << 1366 << 768;
}

// A long path in the lower panel and the shift with the count beside it:
// from the largest size that fits down to the smallest, the lower line shows
// the name (elided in its middle) with its length, and the shift and count
// cut only between words, in the room each was given.
void StatusLineTest::bothPartsShowAtEveryZoom()
{
    QFETCH(int, width);
    QFETCH(int, height);
    SettingsHome home;
    TempDir dir;
    const std::string name = "a_firmware_image_with_a_rather_long_name_version_2_final.bin";
    auto form = std::make_unique<TestForm>();
    form->screenArea = viewer::ScreenRect{0, 0, width, height};
    form->startWith({dir.write("a.bin", counting(0x3000)), dir.write(name, counting(0x3100))});
    for (int i = 0; i < 5; ++i)
        form->findChild<QAction*>(QStringLiteral("ShiftPlus1"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form->pairOverview().counting(), 20000);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* bar = form->findChild<QStatusBar*>(QStringLiteral("StatusBar2"));
    auto* part = form->findChild<QLabel*>(QStringLiteral("DiffCount"));
    const QString summary = form->pairOverview().summaryText();
    QVERIFY(summary.startsWith(u("ずれ +$5")));
    while (form->findChild<QAction*>(QStringLiteral("ZoomIn1"))->trigger(), form->beeps == 0) {
    }
    int sizes = 0;
    for (int beeps = form->beeps; form->beeps == beeps; form->findChild<QAction*>(QStringLiteral("ZoomOut1"))->trigger()) {
        ++sizes;
        const QString at = QStringLiteral("at size %1").arg(form->zoomSize());
        const QString message = bar->currentMessage();
        const QString whole = bar->toolTip();
        const QFontMetrics fm = bar->fontMetrics();
        QVERIFY2(whole.contains(QString::fromStdString(name)), qPrintable(at));
        // Both fit the bar side by side: nothing the bar cuts.
        QVERIFY2(fm.horizontalAdvance(message) + part->width() + 24 <= bar->width(), qPrintable(at + message));
        QVERIFY2(fm.horizontalAdvance(part->text()) <= part->contentsRect().width(), qPrintable(at + part->text()));
        // The name's two ends and the length whole, or the line whole.
        QVERIFY2(message == whole || (message.contains(kEllipsis) && message.contains(QStringLiteral("/a_f"))),
                 qPrintable(at + message));
        QVERIFY2(message.contains(QStringLiteral("bin (12544 / $3100 ")), qPrintable(at + message));
        QVERIFY2(!part->text().isEmpty() && part->isVisible(), qPrintable(at));
        QVERIFY2(cutBetweenWords(part->text(), summary), qPrintable(at + part->text()));
        if (part->text() != summary)
            QCOMPARE(part->toolTip(), summary);
    }
    QVERIFY(sizes >= 2);
}

void StatusLineTest::bannerShowsWholeOrElidedWithItsTip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("english");
    QTest::newRow("1920 x 1080") << 1920 << 1080 << false;
    QTest::newRow("1366 x 768") << 1366 << 768 << false;
    QTest::newRow("1366 x 768 English") << 1366 << 768 << true;
    QTest::newRow("small") << 700 << 500 << true;
}

// The notice that the lengths differ, at every size: whole where the field
// holds it (in a smaller font where it must), else ending in an ellipsis
// with the whole text in the tool tip; never past the field's edge.
void StatusLineTest::bannerShowsWholeOrElidedWithItsTip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, english);
    SettingsHome home;
    TempDir dir;
    std::optional<testing_support::LanguageScope> language;
    if (english)
        language.emplace(QLocale::c());
    auto form = std::make_unique<TestForm>();
    form->screenArea = viewer::ScreenRect{0, 0, width, height};
    form->startWith({dir.write("a.bin", counting(0x300)), dir.write("b.bin", counting(0x301))});
    auto* banner = form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    const QString notice = ui::MainWindow::tr("  ファイル長が相違しています。").toUpper();
    while (form->findChild<QAction*>(QStringLiteral("ZoomIn1"))->trigger(), form->beeps == 0) {
    }
    for (int beeps = form->beeps; form->beeps == beeps; form->findChild<QAction*>(QStringLiteral("ZoomOut1"))->trigger()) {
        const QString at = QStringLiteral("at size %1: ").arg(form->zoomSize()) + banner->text();
        QVERIFY2(banner->geometry().right() <= banner->parentWidget()->width(), qPrintable(at));
        QVERIFY2(QFontMetrics(banner->font()).horizontalAdvance(banner->text()) <= banner->width() - 8, qPrintable(at));
        if (banner->text() == notice) {
            QVERIFY(banner->toolTip().isEmpty());
        } else if (banner->text() == notice.trimmed()) {
            QVERIFY(banner->toolTip().isEmpty()); // whole, in a smaller font where it must
        } else {
            QVERIFY2(banner->text().endsWith(kEllipsis), qPrintable(at));
            QVERIFY2(notice.trimmed().startsWith(banner->text().chopped(1)), qPrintable(at));
            QCOMPARE(banner->toolTip(), notice.trimmed());
        }
    }
}

// Rows that follow the window, remembered on, on a screen lower than the
// classic window: the window starts inside the screen, its lower status
// line on it, and its panels share what it holds.
void StatusLineTest::rowsFollowingStartOnTheScreen()
{
    SettingsHome home;
    home.remember("View/RowsFollowWindow", true);
    TempDir dir;
    auto form = std::make_unique<TestForm>();
    form->screenArea = viewer::ScreenRect{0, 0, 1366, 768};
    form->startWith({dir.write("a.bin", counting(0x3000)), dir.write("b.bin", counting(0x3000))});
    QVERIFY(form->findChild<QAction*>(QStringLiteral("RowsFollowWindow1"))->isChecked());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(50);
    const QRect frame = form->frameGeometry();
    QVERIFY2(frame.height() <= 768 && frame.width() <= 1366, qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
    auto* lower = form->findChild<QStatusBar*>(QStringLiteral("StatusBar2"));
    const int lowerBottom = lower->mapTo(form.get(), QPoint(0, lower->height())).y();
    QVERIFY2(lowerBottom <= form->height(), qPrintable(QString::number(lowerBottom)));
}

// Ctrl++ where a larger size would not fit the screen beeps and says why
// for a moment; Ctrl+- at the smallest does too.
void StatusLineTest::aRefusedZoomSaysWhy()
{
    SettingsHome home;
    TempDir dir;
    auto form = std::make_unique<TestForm>();
    form->screenArea = viewer::ScreenRect{0, 0, 1366, 768};
    form->startWith({dir.write("a.bin", counting(0x300))});
    form->findChild<QAction*>(QStringLiteral("ZoomIn1"))->trigger();
    QCOMPARE(form->beeps, 1);
    auto* note = form->findChild<QLabel*>(QStringLiteral("Note"));
    QVERIFY(note && !note->isHidden());
    QCOMPARE(note->toolTip().isEmpty() ? note->text() : note->toolTip(), u("これより大きいと画面に収まりません"));
    QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), 10000);
    while (form->beeps == 1)
        form->findChild<QAction*>(QStringLiteral("ZoomOut1"))->trigger();
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), u("これ以上小さくできません"));
}

QTEST_MAIN(StatusLineTest)
#include "statusline_test.moc"
