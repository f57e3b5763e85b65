// The window in daily use: the keys reach the pages whatever was clicked,
// drops are taken as copies, every menu stays on the menu bar, the status
// area, one settings spelling, F1, the window's place when zoomed and the
// View menu's options (the upper file's keys, the rows that follow the
// window, the differences marked in the text column).
#include "TempDir.h"
#include "TestForm.h"
#include "dump/PageRenderer.h"
#include "ui/NavigationCommands.h"
#include "ui/PairOverview.h"
#include "ui/DumpPanel.h"
#include "ui/QtConvert.h"
#include "ui/Settings.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

// Each byte holds the low eight bits of its own offset, so a byte read back tells where it lay:
// offset 0x13 holds 0x13. The pattern repeats after 256 bytes, and an n of zero gives an empty
// file.
std::string counting(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i & 0xFF));
    return s;
}

// Looks the action up by object name and gives null when there is none; callers that dereference
// the result at once rely on the name being there.
QAction* action(QObject& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

// Slots count from 0 and the widgets' names from 1, so slot 0 is PaintBox1.
ui::DumpPanel* panel(QObject& form, int slot)
{
    return form.findChild<ui::DumpPanel*>(QStringLiteral("PaintBox%1").arg(slot + 1));
}

/// The middle of hex cell c of page row t of the slot's panel.
QPoint cell(QObject& form, int c, int t, int slot = 0)
{
    // Measured from the panel's canvas at every call, so the point fits the grid as it is now and
    // not as it was when the window opened.
    const dump::PanelGrid g = dump::measureGrid(panel(form, slot)->canvas());
    return {g.cellX(c) + g.unit(), g.rowY(t) + g.pitch() / 2};
}

/// A settings folder of the test's own, so nothing of the user's is read.
struct SettingsHome {
    QTemporaryDir dir;
    // Initialised before the constructor's body runs, so it holds the value from before the test's
    // folder was set. The destructor puts it back while the folder still exists. Tests declare
    // this object ahead of their windows, which makes it outlive them.
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    SettingsHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~SettingsHome() { qputenv("XDG_CONFIG_HOME", before); }
    // Where the tests look for the settings file, both to prepare one and to check that none has
    // been written yet.
    QString file() const { return dir.path() + QStringLiteral("/Duoscope/Duoscope.conf"); }
};

/// A shown, active window with the given command line.
std::unique_ptr<TestForm> activeForm(const std::vector<std::string>& paths)
{
    auto form = makeForm(paths);
    form->show();
    form->activateWindow();
    // A timeout gives a warning and the form is still returned; the caller's own checks on focus
    // and keys then decide the test.
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window did not become active");
    return form;
}

/// Sends a key to whatever has the focus, as the keyboard would.
void typeKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The key goes to the focused widget even if that is the wrong one, so a box that kept the
    // focus would swallow it and fail the test. The window is the fallback when nothing has the
    // focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, key, mods);
}

} // namespace

// Qt Test runs each private slot as a test of its own, except the ones ending in _data, which fill
// the table that the slot of the same name then runs through row by row.
class DailyUseTest : public QObject {
    Q_OBJECT
private slots:
    void aClickInTheDateBoxKeepsNoKeys();
    void dropsAreCopiesNeverMoves_data();
    void dropsAreCopiesNeverMoves();
    void everyMenuFitsTheMenuBar_data();
    void everyMenuFitsTheMenuBar();
    void theShiftShowsInTheLowerStatusLine();
    void oneSettingsSpelling();
    void f1OpensTheExplanation();
    void theOpenDialogShowsItsColumns();
    void zoomKeepsTheWindowsPlace();
    void upperFileKeysAreAnOptionKeptInTheSettings();
    void rowsAndTextMarksAreOptionsKeptInTheSettings();
    void theRowsFollowTheWindowsHeight();
};

void DailyUseTest::aClickInTheDateBoxKeepsNoKeys()
{
    TempDir dir;
    auto form = activeForm({dir.write("a.bin", counting(0x400))});
    // Starts past the beginning of the file, so that Left has a byte to go back to.
    form->viewer().moveTo(0x10);
    auto* date = form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QVERIFY2(!date->hasFocus(), "the date box took the focus");
    // A cell of the page: byte $13 (row 0, cell 3) is selected.
    QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, cell(*form, 3, 0));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel(*form, 0)));

    typeKey(*form, Qt::Key_Left);
    // Left moves the page by one byte: 0x10 - 1 = 0xF.
    QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0xF});
    // Without this a leftover "13" on the clipboard could pass for the result of Ctrl+C.
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    typeKey(*form, Qt::Key_C, Qt::ControlModifier);
    // The selection belongs to the file's byte and not to the cell: the page now starts at 0xF,
    // yet the copy is still offset 0x13, whose value is 0x13.
    QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("13"));
    typeKey(*form, Qt::Key_End);
    // End shows the last full page: 0x400 bytes less a page of 16 rows of 16 gives 0x300.
    QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0x300});
    typeKey(*form, Qt::Key_Home);
    QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0});
    // The box refuses the focus but still shows its text.
    QCOMPARE(date->text().trimmed().isEmpty(), false);
}

void DailyUseTest::dropsAreCopiesNeverMoves_data()
{
    // The flags and actions travel as plain ints and are cast back to Qt's types in the test.
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<int>("answered"); // IgnoreAction: refused
    // Copy wins wherever it is offered, even when the source proposes a move.
    QTest::newRow("copy, link and move; move proposed")
        << int(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction) << int(Qt::MoveAction) << int(Qt::CopyAction);
    // With no copy on offer, link is the next choice.
    QTest::newRow("link and move") << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::MoveAction)
                                   << int(Qt::LinkAction);
    QTest::newRow("copy alone") << int(Qt::CopyAction) << int(Qt::CopyAction) << int(Qt::CopyAction);
    // A move is refused outright, because the source of an accepted move may delete its file
    // afterwards.
    QTest::newRow("move alone") << int(Qt::MoveAction) << int(Qt::MoveAction) << int(Qt::IgnoreAction);
}

// Sends enter, move and drop straight to the form, as one drag would deliver them, and expects the
// same answer at each stage. The events are built by hand, so no real drag or second program is
// needed.
void DailyUseTest::dropsAreCopiesNeverMoves()
{
    QFETCH(int, offered);
    QFETCH(int, proposed);
    QFETCH(int, answered);
    TempDir dir;
    const auto path = dir.write("dropped.bin", counting(0x20));
    auto form = makeForm();
    QMimeData mime;
    // The uri-list format ends each entry with a carriage return and a line feed.
    mime.setData(QStringLiteral("text/uri-list"), "file://" + QByteArray::fromStdString(path) + "\r\n");
    const auto actions = Qt::DropActions(offered);
    const auto answer = Qt::DropAction(answered);

    QDragEnterEvent enter(QPoint(100, 100), actions, &mime, Qt::NoButton, Qt::NoModifier);
    // Puts the proposed action into the event, so where the expected answer differs the form has
    // to change it itself.
    enter.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form.get(), &enter);
    QCOMPARE(enter.isAccepted(), answer != Qt::IgnoreAction);
    // A refused event's action means nothing, so it is compared just for accepted ones.
    if (answer != Qt::IgnoreAction)
        QCOMPARE(enter.dropAction(), answer);

    QDragMoveEvent move(QPoint(120, 120), actions, &mime, Qt::NoButton, Qt::NoModifier);
    move.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form.get(), &move);
    QCOMPARE(move.isAccepted(), answer != Qt::IgnoreAction);

    QDropEvent drop(QPointF(120, 120), actions, &mime, Qt::NoButton, Qt::NoModifier);
    drop.setDropAction(Qt::DropAction(proposed));
    QApplication::sendEvent(form.get(), &drop);
    QCOMPARE(drop.isAccepted(), answer != Qt::IgnoreAction);
    if (answer != Qt::IgnoreAction) {
        QCOMPARE(drop.dropAction(), answer);
        // An accepted drop opens the file in the first slot under its own path; a refused one
        // leaves that slot empty.
        QCOMPARE(form->viewer().state().slot[0].fileName, path);
    } else {
        QVERIFY(!form->viewer().state().loaded(0));
    }
    // The rule is also asked directly, so the events' answers and the function cannot drift apart.
    QCOMPARE(ui::safeDropAction(actions), answer);
}

void DailyUseTest::everyMenuFitsTheMenuBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 1366 x 768 and 1920 x 1080 at a scale of 1.5, in the window's pixels,
    // and a screen so low that only the smallest zoom fits.
    QTest::newRow("1366x768 at 1.5") << 910 << 512;
    // 1920 / 1.5 = 1280 and 1080 / 1.5 = 720; in the row above, 1366 / 1.5 = 910.67 is cut to 910.
    QTest::newRow("1920x1080 at 1.5") << 1280 << 720;
    QTest::newRow("smallest zoom") << 1280 << 420;
}

void DailyUseTest::everyMenuFitsTheMenuBar()
{
    QFETCH(int, width);
    QFETCH(int, height);
    SettingsHome home;
    TempDir dir;
    const auto a = dir.write("a.bin", counting(0x300));
    auto b = counting(0x300);
    // One differing byte, so that the pair is not identical.
    b[5] = 'x';
    auto form = std::make_unique<TestForm>();
    // Set before startWith, so the form already has the small screen when it opens its files. The
    // form is therefore built by hand here instead of through makeForm.
    form->screenArea = viewer::ScreenRect{0, 0, width, height};
    form->startWith({a, dir.write("b.bin", b)});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->viewer().shiftBy(3); // a summary with the shift and the count
    // The differences are counted while events run; the menus are measured once the count is done
    // and the summary has its final text.
    QTRY_COMPARE_WITH_TIMEOUT(form->pairOverview().counting(), false, 20000);
    // Lets pending layout work finish before geometry is read.
    QApplication::processEvents();
    QMenuBar* bar = form->menuBar();
    for (QAction* menu : bar->actions()) {
        // A menu that does not fit is moved behind the bar's extension button and has no valid
        // place on the bar, so both validity and containment are tested.
        const QRect at = bar->actionGeometry(menu);
        QVERIFY2(at.isValid() && bar->rect().contains(at), qPrintable(menu->text() + QStringLiteral(" is hidden")));
    }
    QVERIFY2(form->frameGeometry().width() <= width, "the window is wider than the screen");
}

void DailyUseTest::theShiftShowsInTheLowerStatusLine()
{
    TempDir dir;
    auto form = makeForm({dir.write("a.bin", counting(0x300)), dir.write("b.bin", counting(0x300))});
    // Waits for the first count, so the text looked at below is the finished one.
    QTRY_COMPARE_WITH_TIMEOUT(form->pairOverview().counting(), false, 20000);
    auto* part = form->findChild<QLabel*>(QStringLiteral("DiffCount"));
    QVERIFY(part);
    QVERIFY(!part->text().contains(QStringLiteral("ずれ")));
    action(*form, "ShiftPlus1")->trigger();
    // Four more steps after the first: five in all, which the line shows as +$5 (+5).
    for (int i = 0; i < 4; ++i)
        action(*form, "ShiftPlus1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form->pairOverview().counting(), false, 20000);
    // Compares the beginning alone, since other text may follow the shift.
    QVERIFY2(part->text().startsWith(QStringLiteral("ずれ +$5 (+5) (上のファイルに対して)")), qPrintable(part->text()));
    // The label must sit in the second status bar, not merely exist somewhere in the window.
    QCOMPARE(part->parentWidget(), form->findChild<QWidget*>(QStringLiteral("StatusBar2")));
    action(*form, "ShiftReset")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form->pairOverview().counting(), false, 20000);
    QVERIFY(!part->text().contains(QStringLiteral("ずれ")));
}

void DailyUseTest::oneSettingsSpelling()
{
    SettingsHome home;
    // Opening a file for writing creates no folders, so the folder has to be there first.
    QDir().mkpath(home.dir.path() + QStringLiteral("/Duoscope"));
    {
        // The inner block closes the file, and so flushes it, before the settings are opened. The
        // two sections differ just in the case of their first letter, as does the key textEncoding
        // from TextEncoding.
        QFile f(home.file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[View]\nDumpFontSize=22\n\n[view]\ntextEncoding=UTF-8\n");
    }
    {
        // The settings object goes out of scope before the file is read again, so that its changes
        // have been written out.
        auto settings = ui::openSettings();
        QCOMPARE(settings->value(QStringLiteral("View/TextEncoding")).toString(), QStringLiteral("UTF-8"));
        QCOMPARE(settings->value(QStringLiteral("View/DumpFontSize")).toInt(), 22);
    }
    QFile f(home.file());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The old spelling must be gone from the file itself, not just passed over when reading.
    QVERIFY2(!text.contains("[view]"), text.constData());
    QVERIFY2(text.contains("TextEncoding=UTF-8"), text.constData());
    // The window reads the moved key back.
    auto form = makeForm();
    QVERIFY(action(*form, "Encoding_UTF-8")->isChecked());
}

void DailyUseTest::f1OpensTheExplanation()
{
    auto form = makeForm();
    QDialog box;
    box.setObjectName(QStringLiteral("Form2"));
    // The test's own dialog stands in as the explanation box; its object name is what turns up in
    // dialogsSeen.
    form->setExplanationBox(&box);
    form->show();
    form->activateWindow();
    // Window shortcuts work in the active window, so F1 would be lost if it were sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeKey(*form, Qt::Key_F1);
    // The whole list is compared, so a second dialog, or the same one opened twice, fails too.
    QCOMPARE(form->dialogsSeen, QStringList{QStringLiteral("Form2")});
    QVERIFY2(action(*form, "S1")->shortcut().isEmpty(), "the classic menu item keeps no key");
}

void DailyUseTest::theOpenDialogShowsItsColumns()
{
    auto form = makeForm();
    // Runs while the dialog is up. When it is too narrow, the comma expression logs the width and
    // then yields false.
    form->onDialog = [](QDialog& dialog) {
        // Name, size, type and date at their natural widths.
        return dialog.width() >= 800 || (qWarning("the open dialog is %d wide", dialog.width()), false);
    };
    // Drops whatever was recorded while the form started, so the list holds this one dialog.
    form->dialogsSeen.clear();
    action(*form, "Select1A1")->trigger();
    QCOMPARE(form->dialogsSeen, QStringList{QStringLiteral("OpenDialog1")});
    // The dialog remains a child of the form after it closes, so its width can be checked once
    // more.
    auto* dialog = form->findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
    QVERIFY(dialog->width() >= 800);
}

void DailyUseTest::zoomKeepsTheWindowsPlace()
{
    SettingsHome home;
    auto form = std::make_unique<TestForm>();
    form->startWith({});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The available area leaves out what the desktop reserves, such as a task bar.
    const QRect screen = form->screen()->availableGeometry();
    // The user puts the window low on the screen, so that a larger one must
    // move up to stay on it.
    const QPoint home_ = QPoint(40, screen.bottom() - form->frameGeometry().height() - 10);
    // The frame's bottom edge now lies 11 pixels above the screen's, because a rectangle's bottom
    // is its top plus its height minus one. Any growth beyond that has to push the window up.
    form->move(home_);
    // The window system may carry out a move later, so the position is polled.
    QTRY_COMPARE(form->frameGeometry().topLeft(), home_);
    action(*form, "ZoomIn1")->trigger();
    action(*form, "ZoomIn1")->trigger();
    const QRect zoomed = form->frameGeometry();
    QVERIFY2(screen.contains(zoomed), "the zoomed window left the screen");
    QCOMPARE(zoomed.left(), home_.x());
    QVERIFY(zoomed.top() < home_.y());
    // The window moves up just as far as it must: the bottom edges meet and the left edge stays at
    // 40.
    QCOMPARE(zoomed.bottom(), screen.bottom());
    action(*form, "ZoomReset1")->trigger();
    // Back at the old size, the window returns to where the user put it, not to the place that
    // zooming forced on it.
    QTRY_COMPARE(form->frameGeometry().topLeft(), home_);
}

void DailyUseTest::upperFileKeysAreAnOptionKeptInTheSettings()
{
    SettingsHome home;
    TempDir dir;
    const std::vector<std::string> paths = {dir.write("a.bin", counting(0x300)), dir.write("b.bin", counting(0x300))};
    {
        auto form = makeForm(paths);
        QAction* option = action(*form, "UpperFileKeys1");
        // The null check comes first, so a missing action fails the test instead of crashing it.
        QVERIFY(option && option->isCheckable() && !option->isChecked());
        QVERIFY2(!action(*form, "UpperPlus1")->isVisible(), "the classic window has no such keys");
        // Starting the window writes no settings; the file appears after the user has chosen
        // something.
        QVERIFY(!QFile::exists(home.file()));
        option->trigger();
        QVERIFY(action(*form, "UpperPlus1")->isVisible());
        QCOMPARE(action(*form, "UpperPlus10")->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down));
        form->viewer().moveTo(0x20);
        action(*form, "UpperPlus10")->trigger();
        // The upper file moves alone: 0x20 + 0x10 = 0x30, while the lower one stays at 0x20.
        QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0x30});
        QCOMPARE(form->viewer().state().lowerOffset(), std::int64_t{0x20});
    }
    QVERIFY(QFile::exists(home.file()));
    // The first form is gone by now, so this one can know the option just from the settings file.
    auto form = makeForm(paths);
    QVERIFY(action(*form, "UpperFileKeys1")->isChecked());
    QVERIFY(action(*form, "UpperPlus1")->isVisible());
}

void DailyUseTest::rowsAndTextMarksAreOptionsKeptInTheSettings()
{
    SettingsHome home;
    TempDir dir;
    const std::vector<std::string> paths = {dir.write("a.bin", counting(0x300)), dir.write("b.bin", counting(0x300))};
    {
        auto form = makeForm(paths);
        // Both options share the same rules: checkable, off at first and found in the View menu.
        for (const char* name : {"RowsFollowWindow1", "MarkTextDifferences1"}) {
            QAction* option = action(*form, name);
            QVERIFY2(option && option->isCheckable() && !option->isChecked(), name);
            QVERIFY(form->findChild<QMenu*>(QStringLiteral("View1"))->actions().contains(option));
        }
        QCOMPARE(form->viewer().pageRows(), 16);
        QVERIFY(!form->viewer().display().textMarks());
        QVERIFY2(!QFile::exists(home.file()), "nothing is written before the user chooses");
        action(*form, "MarkTextDifferences1")->trigger();
        QVERIFY(form->viewer().display().textMarks());
        action(*form, "RowsFollowWindow1")->trigger();
    }
    QVERIFY(QFile::exists(home.file()));
    {
        // Reads the file with a separate settings object, which pins the exact key names and not
        // just what the window reads back.
        QSettings written(home.file(), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("View/RowsFollowWindow")).toBool(), true);
        QCOMPARE(written.value(QStringLiteral("View/MarkTextDifferences")).toBool(), true);
    }
    auto form = makeForm(paths);
    QVERIFY(action(*form, "RowsFollowWindow1")->isChecked());
    QVERIFY(action(*form, "MarkTextDifferences1")->isChecked());
    QVERIFY(form->viewer().display().textMarks());
    // An option restored from the settings can still be turned off.
    action(*form, "MarkTextDifferences1")->trigger();
    QVERIFY(!form->viewer().display().textMarks());
}

void DailyUseTest::theRowsFollowTheWindowsHeight()
{
    SettingsHome home;
    TempDir dir;
    auto form = activeForm({dir.write("a.bin", counting(0x2000))});
    const QSize classic = form->size();
    const int classicPanel = panel(*form, 0)->height();
    QCOMPARE(form->viewer().pageRows(), 16);

    // Made taller with the option off, the window keeps sixteen rows.
    form->resize(classic.width(), classic.height() + 200);
    // Nothing should change here, so there is no condition to poll for; a fixed wait gives a wrong
    // relayout time to show itself.
    QTest::qWait(50);
    QCOMPARE(form->viewer().pageRows(), 16);
    QCOMPARE(panel(*form, 0)->height(), classicPanel);
    form->resize(classic);
    QTest::qWait(50);

    action(*form, "RowsFollowWindow1")->trigger();
    QVERIFY2(form->viewer().pageRows() >= 16, "the window's own height holds sixteen rows at least");
    form->resize(classic.width(), classic.height() + 200);
    // 200 pixels more: each panel 100 taller, five rows of 20 pixels or so.
    QTRY_VERIFY(form->viewer().pageRows() >= 19);
    // Five more rows would make 21; the bound of 19 above leaves room for fonts with a larger
    // pitch.
    const int rows = form->viewer().pageRows();
    const dump::PanelGrid g = dump::measureGrid(panel(*form, 0)->canvas());
    // Rows count from 0, so the top of row number rows is the bottom edge of the last row shown.
    QVERIFY2(g.rowY(rows) <= panel(*form, 0)->height(), "every row lies whole inside its panel");
    QVERIFY2(g.rowY(rows + 1) > panel(*form, 0)->height(), "and no further row would");
    // The second panel keeps the same height even though just one file is open.
    QCOMPARE(panel(*form, 1)->height(), panel(*form, 0)->height());
    // Sixteen bytes to a row: 21 rows, for example, make a page of 0x150 bytes.
    QCOMPARE(form->viewer().state().panel[0].pageSize, rows * 16);
    // PageDown moves by the page shown; the "+$100" item by $100.
    typeKey(*form, Qt::Key_PageDown);
    QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{rows} * 16);
    action(*form, "N100U1")->trigger();
    // With 21 rows PageDown reaches 0x150 and this item 0x250; the file's 0x2000 bytes leave room
    // for both steps.
    QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{rows} * 16 + 0x100);

    // Smaller than the fewest rows it cannot be made.
    form->resize(classic.width(), 100);
    QTRY_VERIFY(form->viewer().pageRows() >= 4);
    // The window stops at its least height instead of taking the 100 pixels asked for.
    QVERIFY(form->height() > 100);

    // Off again: sixteen rows at the window's own height.
    action(*form, "RowsFollowWindow1")->trigger();
    // The row count is back at once, while the window's size may follow later and is polled.
    QCOMPARE(form->viewer().pageRows(), 16);
    QTRY_COMPARE(form->size(), classic);
    QCOMPARE(panel(*form, 0)->height(), classicPanel);
}

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(DailyUseTest)
#include "dailyuse_test.moc"
