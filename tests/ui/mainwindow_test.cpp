// The main window: its controls as built, startWith's layout and command
// line, and every way in: tool bar, menus, wheel, drops, dialogs, the timer.
#include "TempDir.h"
#include "TestForm.h"
#include "platform/Cp932.h"
#include "ui/DumpPanel.h"
#include "ui/QtConvert.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

// Reads the literal as UTF-8, which the Japanese captions and half-width kana need; QLatin1String
// would turn each of their bytes into a character of its own.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

/// A file of n bytes counting up from 0.
std::string counting(int n)
{
    std::string s;
    // The mask makes the values wrap after 255, so byte 256 is 00 again and counting(300) ends in
    // 0x2B. Pages that start a multiple of 256 bytes apart therefore hold the same bytes, and only
    // their addresses tell them apart.
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i & 0xFF));
    return s;
}

/// A window after startWith with the given command line.
template <class T>
T* child(QObject* form, const char* name)
{
    // findChild searches the whole tree below the form, so a control is found by its object name
    // however deeply it is nested. A wrong name or a wrong class gives null after the warning, and
    // callers that need a plain failure put QVERIFY before the first use.
    T* found = form->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

QAction* action(QObject* form, const char* name) { return child<QAction>(form, name); }

/// A window with a 16 KiB file of counting bytes in slot 1, moved to offset.
std::unique_ptr<TestForm> makeFormAt(const TempDir& dir, qint64 offset)
{
    // The caller owns the TempDir and must declare it before the form, so that the file outlives
    // the window that has it open.
    auto form = makeForm({dir.write("big.bin", counting(0x4000))});
    form->viewer().moveTo(offset);
    return form;
}

/// What a copy of slot 0 would put on the clipboard starts with this row.
QString firstRowAddress(TestForm& form)
{
    // The export starts with the path, an empty line, the column heading and a rule, so index 4 is
    // the first data row. Its first nine characters are a space, seven hex digits and a colon, as
    // in " 0001100:". A shorter export gives an empty string, which then fails the caller's
    // comparison.
    const std::string text = form.viewer().clipboardText(0);
    const auto lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
    return lines.size() > 4 ? lines[4].left(9) : QString();
}

/// Sends a drop of a text/uri-list holding the given bytes.
void dropUris(QWidget* target, const QByteArray& uris)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), uris);
    // The enter event has to come first and be accepted, as in a real drag. Both events only point
    // to mime, which is enough because sendEvent returns after the target has handled them.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

QByteArray fileUri(const std::string& path)
{
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test of its own: it fills the table for the slot of the same name without the ending,
// which then runs once for each row with a new window.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void captionAndFixedControls();
    void toolBarOrderPicturesAndHints();
    void menuItemsCaptionsAndState_data();
    void menuItemsCaptionsAndState();
    void layoutFollowsTheMeasuredFont();
    void startWithoutPaths();
    void startWithTwoPathsDrawsTheComparison();
    void startWithThreePathsOpensNothingButArmsTheTimer();
    void startWithAMissingFirstPathGoesOn();
    void startWithOnePathRedrawsAfterTheTimer();
    void startWithTheSamePathTwice();
    void toolBarAndMenuReachTheirCommands_data();
    void toolBarAndMenuReachTheirCommands();
    void helpMenuRunsNoCommand();
    void wheelSteps_data();
    void wheelSteps();
    void dropsAlternateAndKeepNativeBytes();
    void openDialogTitleFilterAndChosenPath();
    void cancelledDialogLeavesTheSlot();
    void typedNameLeavesNoCompletionOpen();
    void handlerExceptionsShowTheErrorBox();
    void copyPutsTheExportOnTheClipboard();
    void panelPaintsWhatWasDrawnOnIt();
    void pagingKeepsOnePageOfPieces();
    void panelGroundIsRepaintedToItsEdges();
    void zoomResizesKeepsThePageAndIsRemembered();
    void windowFitsASmallScreen();
    void quitClosesHandlesAndWindow_data();
    void quitClosesHandlesAndWindow();
    void explanationBoxFromTheHelpMenu();
    void explanationBoxMadeWhenFirstShown();
};

void MainWindowTest::captionAndFixedControls()
{
    auto form = makeForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Duoscope.exe  Ver 1.2  2004.2"));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!form->windowIcon().isNull());

    auto* edit = child<QLineEdit>(form.get(), "Edit1");
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("     DUOSCOPE.EXE  VER 1.2  2004.2"));
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(0, 0, 255));
    QVERIFY(edit->font().bold() && edit->font().italic());
    QCOMPARE(edit->font().pixelSize(), 23);
    // The box takes no focus from the Tab key, but it still accepts typing, as the key clicks
    // below show.
    QVERIFY(!(edit->focusPolicy() & Qt::TabFocus));
    QVERIFY(edit->parentWidget()->objectName() == QLatin1String("ControlBar1"));
    // Typed letters show as capitals.
    edit->clear();
    // The keys go through the widget itself because the caption set at start is in capitals
    // already and would prove nothing about the conversion.
    QTest::keyClicks(edit, "abc");
    QCOMPARE(edit->text(), QStringLiteral("ABC"));

    for (const char* name : {"PaintBox1", "PaintBox2"}) {
        auto* panel = child<ui::DumpPanel>(form.get(), name);
        QVERIFY(panel);
        QCOMPARE(panel->font().pixelSize(), 20);
        QVERIFY(panel->toolTip().isEmpty());
    }
    for (const char* name : {"StatusBar1", "StatusBar2"}) {
        auto* bar = child<QStatusBar>(form.get(), name);
        QVERIFY(bar);
        // The same 28 pixels appear in the layout test, where they separate the lower panel from
        // the upper one.
        QCOMPARE(bar->height(), 28);
        QCOMPARE(bar->font().pixelSize(), 15);
        QVERIFY(bar->currentMessage().isEmpty());
    }
    auto* timer = child<QTimer>(form.get(), "Timer1");
    QVERIFY(timer);
    // One shot after half a second: the timer stops by itself once it has fired, and the start-up
    // tests wait for isActive to turn false for that reason.
    QCOMPARE(timer->interval(), 500);
    QVERIFY(timer->isSingleShot());
    QVERIFY(form->acceptDrops());
}

void MainWindowTest::toolBarOrderPicturesAndHints()
{
    auto form = makeForm();
    struct Button {
        const char* name;
        int left;
        const char* hint;
    };
    // Left to right, 23 pixels apart; the separator takes 8.
    const Button buttons[] = {
        {"ToolButton3", 0, "Quit"},         {"ToolButton1", 23, "Select File-1"},
        {"ToolButton2", 46, "Select File-2"}, {"ToolButton5", 77, "+$100 ﾊﾞｲﾄ"},
        {"ToolButton6", 100, "-$100 ﾊﾞｲﾄ"}, {"ToolButton7", 123, "+$800 ﾊﾞｲﾄ"},
        {"ToolButton8", 146, "-$800 ﾊﾞｲﾄ"}, {"ToolButton9", 169, "-1 ﾊﾞｲﾄ"},
        {"ToolButton10", 192, "+1 ﾊﾞｲﾄ"},
    };
    QList<QImage> pictures;
    for (const auto& b : buttons) {
        auto* button = child<QToolButton>(form.get(), b.name);
        QVERIFY(button);
        QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("ToolBar1"));
        QCOMPARE(button->x(), b.left);
        QCOMPARE(button->size(), QSize(23, 22));
        QCOMPARE(button->toolTip(), u(b.hint));
        // A button may carry a text as long as its style hides it, so either condition will do.
        QVERIFY(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        const QImage picture = button->icon().pixmap(16, 16).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        // QImage compares the format as well as the pixels, so all the pictures are brought to one
        // format; otherwise two equal pictures could pass as different.
        pictures << picture.convertToFormat(QImage::Format_ARGB32);
    }
    // Compares each pair once, 36 pairs for the nine buttons, so that a picture assigned to two
    // buttons is caught.
    for (qsizetype i = 0; i < pictures.size(); ++i)
        for (qsizetype j = i + 1; j < pictures.size(); ++j)
            QVERIFY2(pictures[i] != pictures[j], qPrintable(QString("pictures %1 and %2 are alike").arg(i).arg(j)));

    auto* separator = child<QFrame>(form.get(), "ToolButton4");
    QVERIFY(separator);
    QCOMPARE(separator->x(), 69);
    QCOMPARE(separator->width(), 8);

    // With no file loaded the tool button for the second file is off, while the menu item
    // Select2B1 for the same command is on from the start. The drop and dialog tests show the
    // button coming on after the first file.
    QVERIFY(!child<QToolButton>(form.get(), "ToolButton2")->isEnabled());
    for (const char* name : {"ToolButton1", "ToolButton3", "ToolButton5", "ToolButton10"})
        QVERIFY(child<QToolButton>(form.get(), name)->isEnabled());
}

void MainWindowTest::menuItemsCaptionsAndState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("enabled");

    // The two copy items are the ones that start disabled, as there is nothing to copy yet; the
    // test with two paths checks that they are on once both files are open.
    const struct {
        const char* name;
        const char* caption;
        const char* menu;
        bool enabled;
    } items[] = {
        {"Select1A1", "Select1(&A)", "File1", true}, {"Select2B1", "Select2(&B)", "File1", true},
        {"QuitQ2", "Quit(&Q)", "File1", true},       {"N100U1", "+$100(&U)", "P1", true},
        {"N100V1", "-$100(&V)", "P1", true},         {"N800W1", "+$800(&W)", "P1", true},
        {"N800X1", "-$800(&X)", "P1", true},         {"N1Y1", "+1(&Y)", "P1", true},
        {"N1Z1", "-1(&Z)", "P1", true},              {"N1A1", "Copy1(&A)", "Copy1", false},
        {"N2B1", "Copy2(&B)", "Copy1", false},       {"S1", "説明(&S)", "M1", true},
    };
    // The object names are plain ASCII, but the captions go through u() because one of them is
    // Japanese.
    for (const auto& i : items)
        QTest::newRow(i.name) << QString::fromLatin1(i.name) << u(i.caption) << QString::fromLatin1(i.menu) << i.enabled;
}

void MainWindowTest::menuItemsCaptionsAndState()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    QFETCH(bool, enabled);

    auto form = makeForm();
    auto* item = form->findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isEnabled(), enabled);
    // The letter after the ampersand is a menu mnemonic and does not count as a shortcut, so an
    // item with "(&A)" must still have an empty key sequence here.
    QVERIFY(item->shortcut().isEmpty());
    auto* owner = form->findChild<QMenu*>(menu);
    QVERIFY(owner);
    QVERIFY(owner->actions().contains(item));
}

void MainWindowTest::layoutFollowsTheMeasuredFont()
{
    auto form = makeForm();
    // The menu bar, left to right (the text encoding menu added before Help).
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{u("ﾌｧｲﾙ(&F)"), u("ページ(&P)"), u("ｺﾋﾟｰ(&C)"), u("編集(&D)"), u("表示(&V)"), u("文字ｺｰﾄﾞ(&E)"),
                              u("ﾍﾙﾌﾟ(&H)")}));
    // The File menu: two selects, a separator line, Save, Save As and Save
    // Differences as Patch, a separator line, Quit.
    const auto fileItems = form->findChild<QMenu*>("File1")->actions();
    // The indexes below depend on this count: 0 and 1 are the selects, 2 and 6 the separators, 3
    // to 5 the save items and 7 is Quit.
    QCOMPARE(fileItems.size(), 8);
    QVERIFY(fileItems[2]->isSeparator());
    QCOMPARE(fileItems[2]->objectName(), QStringLiteral("SaveSeparator1"));
    QCOMPARE(fileItems[3]->objectName(), QStringLiteral("Save1"));
    QCOMPARE(fileItems[4]->objectName(), QStringLiteral("SaveAs1"));
    QCOMPARE(fileItems[5]->objectName(), QStringLiteral("SavePatch1"));
    QVERIFY(fileItems[6]->isSeparator());
    QCOMPARE(fileItems[6]->objectName(), QStringLiteral("QuitQ1"));

    // The default font is 15 pixels high, and "0" in IPAPGothic there is 9
    // wide: line height 16 * 13 / 10 = 20, width 9 * 75 * 13 / 10 = 877.
    const auto& g = form->geometryPlan();
    // Both results are cut to whole numbers: 208 / 10 gives 20 and 8775 / 10 gives 877. The panel
    // is 16 pixels narrower than the window, hence 861.
    QCOMPARE(g.lineHeight, 20);
    QCOMPARE(g.charWidth, 9);
    QCOMPARE(g.panelWidth, 861);
    // 360 is 18 lines of 20 pixels. That leaves room for the sixteen rows of a page: the last one
    // starts at 28 + 10 + 15 * 20 = 338 and ends at 358.
    QCOMPARE(g.panelHeight, 360);
    const auto& st = form->viewer().state();
    QCOMPARE(st.lineHeight, 20);
    QCOMPARE(st.panelHeight, 360);
    QCOMPARE(st.panelWidth, 861);
    // Sixteen rows of sixteen bytes, the unit that the paging tests count in.
    QCOMPARE(st.panel[0].pageSize, 256);
    QCOMPARE(st.panel[1].pageSize, 256);

    // The four controls are stacked without gaps: 36 + 360 = 396, 396 + 28 = 424, 424 + 360 = 784,
    // and the lower status line ends at 812. The panels are set in 4 pixels from the left, the
    // status lines are not.
    QCOMPARE(child<QWidget>(form.get(), "PaintBox1")->geometry(), QRect(4, 36, 861, 360));
    QCOMPARE(child<QWidget>(form.get(), "StatusBar1")->geometry(), QRect(0, 396, 861, 28));
    QCOMPARE(child<QWidget>(form.get(), "PaintBox2")->geometry(), QRect(4, 424, 861, 360));
    QCOMPARE(child<QWidget>(form.get(), "StatusBar2")->geometry(), QRect(0, 784, 861, 28));
    QCOMPARE(child<QWidget>(form.get(), "ControlBar1")->width(), 861);
    QCOMPARE(child<ui::DumpPanel>(form.get(), "PaintBox1")->picture().size(), QSize(861, 360));
    // No window frame under the offscreen platform: the outer size is the size.
    form->show();
    // The frame is measured after the window is exposed, since its outer size is not settled
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->frameGeometry().size(), QSize(877, 874));
    // The panels and status lines fit below the menu bar.
    QVERIFY(form->centralWidget()->height() >= 784 + 28);
}

void MainWindowTest::startWithoutPaths()
{
    auto form = makeForm();
    // The timer is armed by paths on the command line, so a plain start leaves it idle.
    QVERIFY(!child<QTimer>(form.get(), "Timer1")->isActive());
    // The flags hold one bit for each slot: 1 for the first, 2 for the second, 3 when both hold a
    // file.
    QCOMPARE(form->viewer().state().fileFlags, 0);
    QVERIFY(form->errors.isEmpty());
    // The panels show the window's teal until something is drawn.
    const QImage& img = child<ui::DumpPanel>(form.get(), "PaintBox1")->picture();
    QCOMPARE(img.pixelColor(10, 10), QColor(0, 128, 128));
    QCOMPARE(img.pixelColor(400, 300), QColor(0, 128, 128));
}

void MainWindowTest::startWithTwoPathsDrawsTheComparison()
{
    TempDir dir;
    std::string b = counting(300);
    // Byte 33 would be 0x21, so this makes the one difference between the two files, and no other
    // cell may be marked.
    b[33] = 0x7F;
    const auto p1 = dir.write("one.bin", counting(300));
    const auto p2 = dir.write("two.bin", b);
    auto form = makeForm({p1, p2});

    QVERIFY(form->errors.isEmpty());
    QVERIFY(child<QTimer>(form.get(), "Timer1")->isActive());
    QCOMPARE(form->viewer().state().fileFlags, 3);
    // The text is a space, the path, then the length in decimal and in hex; 300 is $12C.
    QCOMPARE(child<QStatusBar>(form.get(), "StatusBar1")->currentMessage(),
             u(" ") + QString::fromStdString(p1) + u(" (300 / $12C バイト)"));
    QCOMPARE(child<QStatusBar>(form.get(), "StatusBar2")->currentMessage(),
             u(" ") + QString::fromStdString(p2) + u(" (300 / $12C バイト)"));
    QVERIFY(action(form.get(), "N1A1")->isEnabled());
    QVERIFY(action(form.get(), "N2B1")->isEnabled());
    // Files given on the command line leave this button off even with both slots filled, unlike a
    // first file that comes by drop or dialog.
    QVERIFY(!child<QToolButton>(form.get(), "ToolButton2")->isEnabled());

    // Byte 33 is in column 1 of row 2: x = 10w + 3w, y = 28 + h/2 + 2h with
    // w = 10 and h = 20, so its cell spans [130, 150) x [78, 98). Red there
    // in both panels, and the cell of byte 32 beside it holds no red.
    for (const char* name : {"PaintBox1", "PaintBox2"}) {
        const QImage& img = child<ui::DumpPanel>(form.get(), name)->picture();
        // One pure red pixel is enough, because the shape of the digits depends on the font. The
        // right edge is not included, so the two cells tested do not overlap: byte 32 covers x
        // from 100 to 119 and byte 33 from 130 to 149.
        auto redIn = [&](int left, int right) {
            for (int x = left; x < right; ++x)
                for (int y = 78; y < 98; ++y)
                    if (img.pixelColor(x, y) == QColor(255, 0, 0))
                        return true;
            return false;
        };
        QVERIFY2(redIn(130, 150), name);
        QVERIFY2(!redIn(100, 120), name);
    }
}

void MainWindowTest::startWithThreePathsOpensNothingButArmsTheTimer()
{
    TempDir dir;
    const auto p = dir.write("a.bin", "abc");
    // The same path three times would also bring up the refusal for a file that is already open if
    // anything were loaded, so the empty error list at the end says that no open was tried.
    auto form = makeForm({p, p, p});
    QCOMPARE(form->viewer().state().fileFlags, 0);
    QVERIFY(child<QTimer>(form.get(), "Timer1")->isActive());
    QVERIFY(child<QStatusBar>(form.get(), "StatusBar1")->currentMessage().isEmpty());
    QVERIFY(child<QStatusBar>(form.get(), "StatusBar2")->currentMessage().isEmpty());
    // The timer needs half a second; the ten seconds are a limit for a slow machine, and the wait
    // ends as soon as the timer stops.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QTimer>(form.get(), "Timer1")->isActive(), 10000);
    QVERIFY(form->errors.isEmpty()); // nothing loaded: the start-up redraw draws nothing
}

void MainWindowTest::startWithAMissingFirstPathGoesOn()
{
    TempDir dir;
    const auto good = dir.write("good.bin", counting(40));
    const std::string missing = dir.path() + "/missing.bin";
    auto form = makeForm({missing, good});

    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors[0].contains(QStringLiteral("missing.bin")), qPrintable(form->errors[0]));
    // The place on the command line decides the slot: the second path goes to slot 2, flag 2, even
    // though the first one failed and left slot 1 empty.
    QCOMPARE(form->viewer().state().fileFlags, 2);
    QVERIFY(child<QTimer>(form.get(), "Timer1")->isActive());
    QVERIFY(form->acceptDrops());
    QVERIFY(!child<QToolButton>(form.get(), "ToolButton2")->isEnabled());
    // A drop still reaches slot 1.
    dropUris(form.get(), fileUri(dir.write("dropped.bin", counting(8))));
    QCOMPARE(form->viewer().state().fileFlags, 3);
}

void MainWindowTest::startWithOnePathRedrawsAfterTheTimer()
{
    TempDir dir;
    const auto p = dir.write("a.bin", counting(64));
    auto form = makeForm({p});
    auto* panel = child<ui::DumpPanel>(form.get(), "PaintBox1");
    auto* timer = child<QTimer>(form.get(), "Timer1");
    QVERIFY(timer->isActive());
    // Wipe what the open drew; only the timer's redraw brings it back.
    panel->drawing().clear();
    // The timer can fire only while events are handled, and the wait on the next line is the first
    // to do that after the wipe. This check therefore sees the bare teal however slowly the test
    // runs.
    QCOMPARE(panel->picture().pixelColor(2, 40), QColor(0, 128, 128));
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    // The redraw leaves the ground of the caption row teal and paints white below it, so the two
    // points together tell a real page from a panel filled with one colour.
    QCOMPARE(panel->picture().pixelColor(2, 12), QColor(0, 128, 128)); // the caption row
    QCOMPARE(panel->picture().pixelColor(2, 40), QColor(255, 255, 255)); // the page's ground
    QVERIFY(form->errors.isEmpty());
}

// Slot 1 holds the file, so slot 2 refuses it: one box with the reason, and
// start-up goes on.
void MainWindowTest::startWithTheSamePathTwice()
{
    TempDir dir;
    const auto p = dir.write("same.bin", counting(50));
    // The box is searched for an English text, so the language has to be set before makeForm,
    // which already runs the start-up and brings up the message.
    const testing_support::LanguageScope english(QLocale::c());
    auto form = makeForm({p, p});
    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors[0].contains(QStringLiteral("already open in the other panel")), qPrintable(form->errors[0]));
    // Flag 1 alone: the refusal touches neither the file in slot 1 nor the rest of the start-up,
    // and the timer and drops below are on as usual.
    QCOMPARE(form->viewer().state().fileFlags, 1);
    QVERIFY(!child<QStatusBar>(form.get(), "StatusBar1")->currentMessage().isEmpty());
    QVERIFY(child<QStatusBar>(form.get(), "StatusBar2")->currentMessage().isEmpty());
    QVERIFY(child<QTimer>(form.get(), "Timer1")->isActive());
    QVERIFY(form->acceptDrops());
}

void MainWindowTest::toolBarAndMenuReachTheirCommands_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");

    // Each step appears twice, once for the tool button and once for the menu item that must do
    // the same. Starting at 0x1000 in a file of 0x4000 bytes keeps every target away from both
    // ends, so no limit can change a result.
    const struct {
        const char* control;
        qint64 from, to;
    } rows[] = {
        {"ToolButton5", 0x1000, 0x1100}, {"N100U1", 0x1000, 0x1100},
        {"ToolButton6", 0x1000, 0x0F00}, {"N100V1", 0x1000, 0x0F00},
        {"ToolButton7", 0x1000, 0x1800}, {"N800W1", 0x1000, 0x1800},
        {"ToolButton8", 0x1000, 0x0800}, {"N800X1", 0x1000, 0x0800},
        {"ToolButton10", 0x1000, 0x1001}, {"N1Y1", 0x1000, 0x1001},
        {"ToolButton9", 0x1000, 0x0FFF}, {"N1Z1", 0x1000, 0x0FFF},
    };
    for (const auto& r : rows)
        QTest::newRow(r.control) << QString::fromLatin1(r.control) << r.from << r.to;
}

void MainWindowTest::toolBarAndMenuReachTheirCommands()
{
    QFETCH(QString, control);
    QFETCH(qint64, from);
    QFETCH(qint64, to);

    TempDir dir;
    auto form = makeFormAt(dir, from);
    // The table mixes buttons and menu items. findChild with the button class gives null for an
    // action's name, and that picks the branch.
    if (auto* button = form->findChild<QToolButton*>(control))
        button->click();
    else
        form->findChild<QAction*>(control)->trigger();
    QCOMPARE(form->viewer().state().slot[0].offset, to);
    // The row address is the offset itself, not rounded down to 16: 0x1001 must read " 0001001:".
    // toUpper is needed because arg writes hex in small letters, so 0x0FFF comes out as "
    // 0000fff:" first.
    QCOMPARE(firstRowAddress(*form), QStringLiteral(" %1:").arg(to, 7, 16, QLatin1Char('0')).toUpper());
    QVERIFY(form->errors.isEmpty());
}

// Opening the Help menu moves nothing.
void MainWindowTest::helpMenuRunsNoCommand()
{
    TempDir dir;
    const auto p = dir.write("a.bin", counting(100));
    auto form = makeForm({p});
    // Offset 5 is neither the start of the file nor a multiple of any page step, so a stray
    // command would show up as a different number.
    form->viewer().moveTo(5);
    auto* help = form->findChild<QMenu*>("M1");
    QVERIFY(help);
    // Both signals that opening a menu can give are raised by hand, with no popup shown that would
    // hold on to the mouse and keyboard.
    emit help->aboutToShow();
    help->menuAction()->trigger();
    QCOMPARE(form->viewer().state().slot[0].offset, 5);
}

void MainWindowTest::wheelSteps_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<qint64>("to");

    const qint64 from = 0x2000;
    // The columns are plain int, so the modifiers are too; each is a bit of its own, which makes
    // adding them the same as combining them.
    const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
    // A negative y is a turn toward the user and moves forward in the file. The eight key
    // combinations run from 0x10 with no key to 0x1000 with all three, and from 0x2000 even the
    // largest stays inside the 0x4000 bytes.
    const QPoint toward(0, -120), away(0, 120);
    QTest::newRow("plain, toward the user") << 0 << 0 << toward << from + 0x10;
    QTest::newRow("plain, away") << 0 << 0 << away << from - 0x10;
    QTest::newRow("Shift") << S << 0 << toward << from + 0x20;
    QTest::newRow("Ctrl") << C << 0 << toward << from + 0x80;
    QTest::newRow("Alt, away") << A << 0 << away << from - 0x100;
    // With Alt held Qt can deliver a vertical turn on the x axis, so x has to count like y: 120 is
    // away and goes back to 0x1F00, -120 is toward and goes on to 0x2100.
    QTest::newRow("Alt, delivered sideways") << A << 0 << QPoint(120, 0) << from - 0x100;
    QTest::newRow("Alt, sideways toward") << A << 0 << QPoint(-120, 0) << from + 0x100;
    QTest::newRow("Shift Ctrl") << S + C << 0 << toward << from + 0x200;
    QTest::newRow("Shift Alt") << S + A << 0 << toward << from + 0x400;
    QTest::newRow("Ctrl Alt, away") << C + A << 0 << away << from - 0x800;
    QTest::newRow("Shift Ctrl Alt") << S + C + A << 0 << toward << from + 0x1000;
    // A mouse button held down cancels the effect of the keys: the step is 0x10 rather than the
    // 0x200 that Shift and Ctrl give alone.
    QTest::newRow("Shift Ctrl with the left button") << S + C << int(Qt::LeftButton) << toward << from + 0x10;
    // The sign of the angle matters and its size does not. -960 is eight notches of 120 and 15 an
    // eighth of one, and both move by one row.
    QTest::newRow("a big turn is still one step") << 0 << 0 << QPoint(0, -960) << from + 0x10;
    QTest::newRow("a small turn is one step") << 0 << 0 << QPoint(0, 15) << from - 0x10;
}

void MainWindowTest::wheelSteps()
{
    QFETCH(int, keys);
    QFETCH(int, buttons);
    QFETCH(QPoint, angle);
    QFETCH(qint64, to);

    TempDir dir;
    auto form = makeFormAt(dir, 0x2000);
    // The pixel delta is left empty, so the step has to come from the angle.
    QWheelEvent wheel(QPointF(200, 200), QPointF(200, 200), QPoint(), angle, Qt::MouseButtons(buttons),
                      Qt::KeyboardModifiers(keys), Qt::NoScrollPhase, false);
    // The real path from the X server through the panels is driven by the
    // end-to-end test; here the window gets the event itself.
    QApplication::sendEvent(form.get(), &wheel);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(form->viewer().state().slot[0].offset, to);
}

void MainWindowTest::dropsAlternateAndKeepNativeBytes()
{
    TempDir dir;
    // "テスト.bin" in Shift_JIS: not valid UTF-8, so no QString could carry it.
    const std::string sjisName = "\x83\x65\x83\x58\x83\x67.bin";
    // The name is written as raw bytes, and the comparison further down is made on the same bytes;
    // the status line is the place where they appear decoded.
    const auto first = dir.write(sjisName, counting(20));
    const auto second = dir.write("second.bin", counting(30));
    auto form = makeForm();

    dropUris(form.get(), fileUri(first) + fileUri(second)); // only the first file counts
    // A reference, so the checks after the later drops read the state as it is then.
    const auto& st = form->viewer().state();
    QCOMPARE(st.slot[0].fileName, first);
    QCOMPARE(st.fileFlags, 1);
    QCOMPARE(st.panel[0].fileLen, 20);
    QVERIFY(child<QStatusBar>(form.get(), "StatusBar1")->currentMessage().contains(u("テスト.bin (20 / $14 バイト)")));
    QVERIFY(child<QToolButton>(form.get(), "ToolButton2")->isEnabled());
    QVERIFY(form->errors.isEmpty());

    // The turn passes from slot to slot with each drop: first slot 1, now slot 2, then slot 1
    // again with the next one.
    dropUris(form.get(), fileUri(second));
    QCOMPARE(st.slot[1].fileName, second);
    QCOMPARE(st.fileFlags, 3);
    dropUris(form.get(), fileUri(second));
    QCOMPARE(st.slot[0].fileName, second); // and back to slot 1
}

void MainWindowTest::openDialogTitleFilterAndChosenPath()
{
    TempDir dir;
    const auto p = dir.write("chosen.bin", counting(10));
    // The handler below holds this by reference, so a new value before the second command makes
    // the same handler pick another file.
    std::string choice = p;
    auto form = makeForm();
    QString title;
    QStringList filters;
    // Called with the dialog that the command wants to show. Returning true accepts it; the title
    // and filters are kept outside because the checks are made after the command is over.
    form->onDialog = [&](QDialog& d) {
        // A cast to a reference throws if the dialog is of another class, so the lines after it
        // can rely on a file dialog.
        auto& dialog = dynamic_cast<QFileDialog&>(d);
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        // On failure QVERIFY and QCOMPARE leave the enclosing function with a return that has no
        // value, which a handler returning bool cannot contain. Each check therefore sits in a
        // small function of its own.
        [&] { QVERIFY(dialog.testOption(QFileDialog::HideNameFilterDetails)); }();
        [&] { QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile); }();
        dialog.selectFile(QString::fromStdString(choice));
        return true;
    };
    child<QToolButton>(form.get(), "ToolButton1")->click();
    QCOMPARE(form->dialogsSeen, QStringList{"OpenDialog1"});
    QCOMPARE(title, QStringLiteral("File-1 Open"));
    // The last pair of brackets is the pattern that Qt matches and the one that
    // HideNameFilterDetails hides; the brackets before it are part of the visible name.
    QCOMPARE(filters, (QStringList{u("全てのファイル(*.*) (*)"), u("テキストファイル(*.txt) (*.txt)")}));
    QCOMPARE(form->viewer().state().slot[0].fileName, p);
    QCOMPARE(form->viewer().state().fileFlags, 1);
    QVERIFY(child<QToolButton>(form.get(), "ToolButton2")->isEnabled());

    // Set before the trigger, because the dialog is answered while trigger is still running.
    choice = dir.write("other.bin", counting(12));
    action(form.get(), "Select2B1")->trigger();
    QCOMPARE(form->dialogsSeen, (QStringList{"OpenDialog1", "OpenDialog2"}));
    QCOMPARE(title, QStringLiteral("File-2 Open"));
    QCOMPARE(form->viewer().state().slot[1].fileName, choice);
    QCOMPARE(form->viewer().state().fileFlags, 3);
    QVERIFY(form->errors.isEmpty());
}

void MainWindowTest::cancelledDialogLeavesTheSlot()
{
    TempDir dir;
    const auto p = dir.write("kept.bin", counting(10));
    auto form = makeForm({p});
    action(form.get(), "Select1A1")->trigger(); // answered with Cancel
    const auto& st = form->viewer().state();
    QCOMPARE(st.slot[0].fileName, p);
    // The file name alone would not show whether the old file had been closed, so the handle is
    // checked too.
    QVERIFY(st.panel[0].handle.isOpen());
    QVERIFY(form->errors.isEmpty());
}

// Typing a name in the dialog opens a completion list; it must not outlive
// the dialog and take the window's next key press.
void MainWindowTest::typedNameLeavesNoCompletionOpen()
{
    TempDir dir;
    // The only name the list can offer, so whatever it puts into the name
    // field names the same file.
    const auto p = dir.write("typed.bin", counting(10));
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Set by the handler once the completion list has been seen. Without it the test would pass
    // just as well if the list had not opened at all.
    bool listShown = false;
    form->onDialog = [&](QDialog& d) {
        auto& dialog = dynamic_cast<QFileDialog&>(d);
        // These objects belong to Qt's own file dialog and are reached by class and, for the name
        // field, by object name. If one is absent the handler gives up and the check of listShown
        // fails.
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* completer = dialog.findChild<QCompleter*>();
        if (!model || !name || !completer)
            return false;
        // Typed as a person would, once the folder has been read.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        // The spy is in place before the folder is set, so the signal cannot be missed; typing
        // earlier would find a model with no names to offer.
        dialog.setDirectory(QString::fromStdString(dir.path()));
        dialog.show();
        if (!QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000))
            return false;
        QTest::keyClicks(name, QStringLiteral("typed.bin"));
        listShown = QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 10000);
        // The dialog goes away while the list is still open, which is the situation this test is
        // about.
        dialog.hide();
        return true;
    };
    child<QToolButton>(form.get(), "ToolButton1")->click();
    QVERIFY(listShown);
    // Qt gives key presses to an active popup first, so none may be left once the command has
    // ended.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(form->viewer().state().slot[0].fileName, p);
}

// An exception out of a handler ends in the error box with its text, decoded
// from Shift_JIS where the path is, and the window goes on.
void MainWindowTest::handlerExceptionsShowTheErrorBox()
{
    TempDir dir;
    const std::string missing = dir.path() + "/\x83\x65\x83\x58\x83\x67.bin";
    auto form = makeForm();
    dropUris(form.get(), fileUri(missing)); // a dialog could not carry a name that is not UTF-8

    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors[0].contains(u("テスト.bin")), qPrintable(form->errors[0]));
    // Still working: the next drop goes to slot 2 and opens.
    const auto good = dir.write("good.bin", counting(10));
    dropUris(form.get(), fileUri(good));
    // The failed drop used up the turn of slot 1, so this one lands in slot 2 and the flags read
    // 2, not 1.
    QCOMPARE(form->viewer().state().fileFlags, 2);
    QCOMPARE(form->errors.size(), 1);
}

void MainWindowTest::copyPutsTheExportOnTheClipboard()
{
    TempDir dir;
    std::string bytes = counting(20);
    // 82 A0 is one character in Shift_JIS that fills two columns. In the text part of the first
    // row it is followed by fourteen dots for the control bytes 02 to 0F, sixteen columns in all.
    bytes[0] = '\x82';
    bytes[1] = '\xA0'; // あ
    const auto p = dir.write("Mixed Case.bin", bytes);
    auto form = makeForm({p});
    // Empties what an earlier test may have left there, so the text read below comes from this
    // copy.
    QGuiApplication::clipboard()->clear();
    action(form.get(), "N1A1")->trigger();

    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines[0], QString::fromStdString(p)); // case kept
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral(" ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  "));
    // 76 dashes and a space make 77 characters, the length of the heading above.
    QCOMPARE(lines[3], QString(76, QLatin1Char('-')) + QLatin1Char(' '));
    QCOMPARE(lines[4],
             u(" 0000000: 82 A0 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  あ.............."));
    QCOMPARE(lines.size(), 4 + 18 + 1); // 18 lines of the image, then the end after the last CR LF
    // Finds a line feed with some other character than a carriage return before it, which would be
    // a bare line end in the export.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    QCOMPARE(text, ui::fromExport(form->viewer().clipboardText(0)));
}

// A panel shows what was drawn on it whenever it is painted.
void MainWindowTest::panelPaintsWhatWasDrawnOnIt()
{
    TempDir dir;
    const auto p = dir.write("a.bin", counting(100));
    auto form = makeForm({p});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* panel = child<ui::DumpPanel>(form.get(), "PaintBox1");
    // Brought to a fixed pixel format because the comparison with the panel's picture takes the
    // format into account.
    const QImage painted = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), panel->picture().size());
    QVERIFY(painted == panel->picture());
    QCOMPARE(painted.pixelColor(2, 12), QColor(0, 128, 128));
}

// The page body is 800 pixels of the panel's 861: a partial row's spaces
// reach past it, and the next draw paints the strip teal again.
void MainWindowTest::panelGroundIsRepaintedToItsEdges()
{
    TempDir dir;
    // 356 bytes make one full page and a second one of 100 bytes, that is six full rows and four
    // bytes in row 6.
    auto form = makeForm({dir.write("a.bin", counting(0x100 + 100))});
    auto* panel = child<ui::DumpPanel>(form.get(), "PaintBox1");
    const QColor teal(0, 128, 128), white(255, 255, 255);
    // 28 + 10 + 120 + 10 = 168.
    const int row6 = 28 + 10 + 6 * 20 + 10; // the middle of row 6
    form->viewer().forwardOnePage();              // 100 bytes: row 6 holds 4 cells and white to 860
    QCOMPARE(panel->picture().pixelColor(850, row6), white);
    form->viewer().backOnePage();              // a full page again
    const QImage shown = panel->picture();
    // 800 is the first column beyond the page body and 860 the last one of the panel; the heights
    // include its first and last pixel row. Together with the white pixel at 799 below, this fixes
    // the edge to the pixel.
    for (int x : {800, 830, 860})
        for (int y : {0, 31, 33, row6, 359}) {
            QCOMPARE(shown.pixelColor(x, y), teal);
        }
    QCOMPARE(shown.pixelColor(799, row6), white);
    QCOMPARE(shown.pixelColor(860, 5), teal);
}

// Paging through a pair, with the cursor moved now and then and differences
// on every page, leaves each panel holding the pieces of the page it shows:
// each page's ground covers the last page's pieces.
void MainWindowTest::pagingKeepsOnePageOfPieces()
{
    TempDir dir;
    // 0x10000 bytes are 256 pages, more than the 200 steps of the loop need.
    std::string a = counting(0x10000), b = a;
    // An inverted byte differs from the original whatever its value, so each page has 36 or 37
    // differences. As 7 does not divide 256, they fall on other cells from page to page.
    for (std::size_t i = 0; i < b.size(); i += 7)
        b[i] = static_cast<char>(~b[i]);
    auto form = makeForm({dir.write("a.bin", a), dir.write("b.bin", b)});
    auto* panel = child<ui::DumpPanel>(form.get(), "PaintBox2");
    // Taken right after the start, when one page has been drawn, and used as the measure for all
    // later pages.
    const std::size_t onePage = panel->drawing().pieces();
    QVERIFY(onePage > 100);
    for (int page = 0; page < 200; ++page) {
        form->viewer().forwardOnePage();
        // Moves to places that are not on a page boundary: page 3 gives 0x300 + 3 = 0x303. The
        // last move, at page 198, goes to 0xC6C6, so the loop stays well inside the file.
        if (page % 3 == 0)
            form->viewer().moveTo(page * 0x100 + page % 0x100);
        // Pages differ a little in their number of pieces, so the limit is twice the first count.
        // Pieces that piled up would pass it within the first few pages.
        QVERIFY2(panel->drawing().pieces() < 2 * onePage,
                 qPrintable(QStringLiteral("%1 pieces at page %2").arg(panel->drawing().pieces()).arg(page)));
    }
    QVERIFY(!panel->drawing().flattened());
    QVERIFY(form->errors.isEmpty());
}

/// Points the settings at a folder of the test's own while it lives.
struct SettingsHome {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    SettingsHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~SettingsHome() { qputenv("XDG_CONFIG_HOME", before); }
    QString file() const { return dir.path() + QStringLiteral("/Duoscope/Duoscope.conf"); }
};

void MainWindowTest::zoomResizesKeepsThePageAndIsRemembered()
{
    SettingsHome home;
    TempDir dir;
    const auto path = dir.write("a.bin", counting(0x1000));
    {
        // The inner block destroys this window before the next one is made, so the size can reach
        // the second window through the settings file alone.
        auto form = makeForm({path});
        QCOMPARE(form->zoomSize(), 20);
        QVERIFY2(!QFile::exists(home.file()), "reading the settings writes nothing");
        form->viewer().moveTo(0x230);
        const std::string page = form->viewer().clipboardText(0);
        auto* panel = child<ui::DumpPanel>(form.get(), "PaintBox1");

        action(form.get(), "ZoomIn1")->trigger();
        // One zoom step is 2 pixels, so one step in and two out go 20, 22, 20, 18.
        QCOMPARE(form->zoomSize(), 22);
        QCOMPARE(panel->font().pixelSize(), 22);
        // The width grows with the font: 861 * 11 / 10 is 947 in whole pixels. The window then has
        // to be 877 + 947 - 861 = 963 wide, still 16 more than the panel.
        QCOMPARE(panel->width(), 861 * 11 / 10);
        QVERIFY(panel->height() > 360);
        QCOMPARE(form->geometryPlan().outerWidth, 877 + panel->width() - 861);
        // The export has the address and bytes of each row on the page, so an equal text means
        // that zooming neither moved the page nor changed how much it holds.
        QCOMPARE(form->viewer().clipboardText(0), page);
        QCOMPARE(firstRowAddress(*form), u(" 0000230:"));
        // The last row of the page is drawn, inside the panel: its address is blue.
        const int lastRow = 28 + 11 + 15 * 22;
        QVERIFY(lastRow + 22 <= panel->height());
        bool blue = false;
        const QImage shown = panel->picture();
        // Looks for a mainly blue pixel instead of an exact colour, since smoothed glyph edges are
        // blends with the ground. Both loops stop at the first hit.
        for (int x = 0; x < 100 && !blue; ++x)
            for (int y = lastRow; y < lastRow + 22 && !blue; ++y)
                blue = shown.pixelColor(x, y).blue() > 200 && shown.pixelColor(x, y).red() < 100;
        QVERIFY(blue);

        action(form.get(), "ZoomOut1")->trigger();
        action(form.get(), "ZoomOut1")->trigger();
        QCOMPARE(form->zoomSize(), 18);
        QVERIFY(panel->width() < 861);
        QCOMPARE(form->viewer().clipboardText(0), page);
        // Checked while the window still exists: the choice is written when it is made, not when
        // the window closes.
        QVERIFY(QFile::exists(home.file()));
    }
    {
        auto form = makeForm({path});
        QCOMPARE(form->zoomSize(), 18);
        // After the reset the panel has to match the default layout exactly, with no rounding left
        // over from the earlier steps.
        action(form.get(), "ZoomReset1")->trigger();
        QCOMPARE(form->zoomSize(), 20);
        QCOMPARE(child<QWidget>(form.get(), "PaintBox1")->geometry(), QRect(4, 36, 861, 360));
        QCOMPARE(form->geometryPlan().outerHeight, 874);
    }
    // A third window shows that the reset is remembered as well; otherwise it would come up with
    // 18.
    QCOMPARE(makeForm()->zoomSize(), 20);

    // The keys: Ctrl++ (also Ctrl+=), Ctrl+-, Ctrl+0.
    auto form = makeForm();
    // value(0) gives an empty sequence if the list is empty, so an action without keys fails the
    // comparison instead of reading past the end.
    QCOMPARE(action(form.get(), "ZoomIn1")->shortcuts().value(0), QKeySequence(QKeySequence::ZoomIn));
    QVERIFY(action(form.get(), "ZoomIn1")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+="))));
    QCOMPARE(action(form.get(), "ZoomOut1")->shortcut(), QKeySequence(QKeySequence::ZoomOut));
    QCOMPARE(action(form.get(), "ZoomReset1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
}

// A 1366 x 768 screen: the classic window (874 high) does not fit, so the
// dump font is made smaller until it does; larger is refused with a beep.
void MainWindowTest::windowFitsASmallScreen()
{
    SettingsHome home;
    TempDir dir;
    // Built by hand because the screen area has to be set before startWith works out the layout,
    // and makeForm would have run it already.
    auto form = std::make_unique<TestForm>();
    form->screenArea = viewer::ScreenRect{0, 0, 1366, 768};
    form->startWith({dir.write("a.bin", counting(0x300))});
    QCOMPARE(form->zoomSize(), 16);
    QVERIFY(form->geometryPlan().outerHeight <= 768);
    // The refusal leaves the size at 16 and beeps once. The settings file is still absent
    // afterwards, so neither the fitting nor the refused step was stored.
    action(form.get(), "ZoomIn1")->trigger();
    QCOMPARE(form->zoomSize(), 16);
    QCOMPARE(form->beeps, 1);
    QVERIFY2(!QFile::exists(home.file()), "a fitted size is not a choice");
    action(form.get(), "ZoomReset1")->trigger();
    QCOMPARE(form->zoomSize(), 16); // the default size, as far as it fits
}

void MainWindowTest::quitClosesHandlesAndWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("tool bar") << QStringLiteral("ToolButton3");
    QTest::newRow("File menu") << QStringLiteral("QuitQ2");
}

void MainWindowTest::quitClosesHandlesAndWindow()
{
    QFETCH(QString, control);
    TempDir dir;
    const auto p1 = dir.write("a.bin", counting(10));
    const auto p2 = dir.write("b.bin", counting(10));
    auto form = makeForm({p1, p2});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (auto* button = form->findChild<QToolButton*>(control))
        button->click();
    else
        form->findChild<QAction*>(control)->trigger();
    QVERIFY(!form->isVisible());
    // Quitting closes the window but does not destroy it; the test still owns it, so the handles
    // can be read afterwards.
    QVERIFY(!form->viewer().state().panel[0].handle.isOpen());
    QVERIFY(!form->viewer().state().panel[1].handle.isOpen());
    QVERIFY(form->errors.isEmpty());
}

void MainWindowTest::explanationBoxFromTheHelpMenu()
{
    auto form = makeForm();
    // The box has no parent and lives on the stack, so the test keeps ownership and the window
    // must not delete it. The object name matters because dialogsSeen records dialogs by it.
    QDialog box;
    box.setObjectName(QStringLiteral("Form2"));
    form->setExplanationBox(&box);
    action(form.get(), "S1")->trigger();
    QCOMPARE(form->dialogsSeen, QStringList{"Form2"});
}

// Nothing of the box is built with the window: it is made the first time
// the Help menu shows it, as a child of the window, and kept for later.
void MainWindowTest::explanationBoxMadeWhenFirstShown()
{
    auto form = makeForm();
    int made = 0;
    form->setExplanationBoxMaker([&made](QWidget* parent) {
        ++made;
        // The parent passed in owns the box, so it is deleted with the window and needs no
        // clean-up here.
        auto* box = new QDialog(parent);
        box->setObjectName(QStringLiteral("Form2"));
        return box;
    });
    // Handing over the maker must not call it; the count stays at 0 until the menu item is used.
    QCOMPARE(made, 0);
    QVERIFY(!form->findChild<QDialog*>(QStringLiteral("Form2")));
    action(form.get(), "S1")->trigger();
    // The second use shows the box that was kept: two dialogs are recorded, but the maker has run
    // once.
    action(form.get(), "S1")->trigger();
    QCOMPARE(made, 1);
    QCOMPARE(form->dialogsSeen, (QStringList{"Form2", "Form2"}));
    QVERIFY(form->findChild<QDialog*>(QStringLiteral("Form2")));
}

// Supplies main with an application object, which widgets need before they can be made. The class
// is declared in a source file, so the moc output has to be included after it for its signals and
// slots to be linked in.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
