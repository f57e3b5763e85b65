// Selecting bytes with the mouse on a panel, and the commands that copy
// them: what the panel shows, what the clipboard gets, and the question a
// large copy asks first.
#include "TempDir.h"
#include "TestForm.h"
#include "dump/PageRenderer.h"
#include "ui/DumpPanel.h"
#include "ui/FindCommands.h"

#include <QAction>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;

namespace {

// Must equal the colour the page is painted with: cellOnFound compares pixels exactly, so with
// another value the checks that a cell is not selected would still pass.
const QColor kFound(255, 230, 120); // the selection's ground

std::unique_ptr<TestForm> makeShownForm(const std::vector<std::string>& paths)
{
    auto form = testing_support::makeForm(paths);
    form->show();
    return form;
}

// Slots count from 0 but the widgets' names from 1, so slot 0 is PaintBox1; null when the form has
// no such child.
ui::DumpPanel* panel(TestForm& form, int slot)
{
    return form.findChild<ui::DumpPanel*>(QStringLiteral("PaintBox%1").arg(slot + 1));
}

QAction* action(TestForm& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

/// The grid the panel's page was drawn on, measured as the panel measures it.
dump::PanelGrid gridOf(TestForm& form, int slot) { return dump::measureGrid(panel(form, slot)->canvas()); }

/// The middle of hex cell c of page row t, and of text column k.
QPoint cell(TestForm& form, int c, int t, int slot = 0)
{
    // A hex cell is two units wide, one for each digit, so one unit past its left edge is its
    // middle.
    const dump::PanelGrid g = gridOf(form, slot);
    return {g.cellX(c) + g.unit(), g.rowY(t) + g.pitch() / 2};
}
QPoint textCell(TestForm& form, int k, int t, int slot = 0)
{
    // A text column is one unit wide, hence half a unit here where a hex cell takes a whole one.
    const dump::PanelGrid g = gridOf(form, slot);
    return {g.textX() + k * g.unit() + g.unit() / 2, g.rowY(t) + g.pitch() / 2};
}

void press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mousePress(w, Qt::LeftButton, mods, at);
}

/// A move with the left button held, as the pointer sends it while dragging.
void moveHeld(QWidget* w, QPoint to)
{
    // A move is caused by no button, so the first button argument is NoButton; the held left
    // button goes in the second, and that is what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void drag(QWidget* w, QPoint from, QPoint to)
{
    press(w, from);
    // Stopping halfway gives the panel two moves, so the final span must come from the last one
    // and not add up the steps.
    moveHeld(w, (from + to) / 2);
    moveHeld(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

std::optional<dump::ByteSpan> selected(TestForm& form, int slot = 0)
{
    // A selection in the other slot counts as none here, so a test that names the wrong slot fails
    // instead of reading the other panel's bytes.
    const auto s = form.viewer().selection();
    if (!s || s->slot != slot)
        return std::nullopt;
    return s->bytes;
}

/// True when the selection's ground shows in the hex cell c of row t.
bool cellOnFound(TestForm& form, int c, int t, int slot = 0)
{
    const dump::PanelGrid g = gridOf(form, slot);
    const QImage& image = panel(form, slot)->picture();
    // Scans the whole cell, since the digits are drawn over the ground; a single pixel of the
    // exact colour is enough.
    for (int y = g.rowY(t); y < g.rowY(t) + g.pitch(); ++y)
        for (int x = g.cellX(c); x < g.cellX(c) + 2 * g.unit(); ++x)
            if (image.pixelColor(x, y) == kFound)
                return true;
    return false;
}

QString clipboard() { return QGuiApplication::clipboard()->text(); }

/// A file of n bytes counting up from 0.
std::string counting(int n)
{
    std::string s;
    // Each byte is the low eight bits of its offset, so the values wrap after $FF: the byte at
    // $123 is $23.
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i & 0xFF));
    return s;
}

} // namespace

// Each test builds its own files and form, with the TempDir declared first so that it outlives the
// form. The clipboard is shared by the whole process, so a test that reads it copies or sets its
// own text first.
class SelectionTest : public QObject {
    Q_OBJECT

private slots:
    void aDragHeldBelowThePanelMovesThePageUntilReleased()
    {
        TempDir dir;
        auto form = makeShownForm({dir.write("a", counting(0x4000))});
        QWidget* p = panel(*form, 0);
        press(p, cell(*form, 3, 0));
        const QPoint below(cell(*form, 3, 0).x(), p->height() + 20);
        // The only move sent: the page has to go on scrolling by itself while the pointer rests 20
        // pixels below the panel. The wait that follows runs the event loop until the page is at
        // least three rows of 16 bytes down.
        moveHeld(p, below);
        QTRY_VERIFY(form->viewer().state().slot[0].offset >= 0x30);
        QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, below);
        // Read only after the release, since the page may move on between the wait and the
        // release. The page shows $100 bytes, so the span's exclusive end is this offset plus
        // $100.
        const std::int64_t stopped = form->viewer().state().slot[0].offset;
        // The selection runs from the byte pressed to the last byte shown.
        QCOMPARE(selected(*form), (dump::ByteSpan{0x03, stopped + 0x100}));
        // Time enough for several more scroll steps, so a timer that outlived the release would
        // show as a changed offset.
        QTest::qWait(5 * ui::DumpPanel::kDragScrollMs);
        QCOMPARE(form->viewer().state().slot[0].offset, stopped);
        QCOMPARE(form->beeps, 0);
    }

    void dragSelectsAndShiftClickExtends()
    {
        TempDir dir;
        auto form = makeShownForm({dir.write("a", counting(0x400))});
        QWidget* p = panel(*form, 0);
        // Cell 2 of row 1 is byte $12 and cell 5 of row 3 is $35; the span's end is exclusive, so
        // it is $36. The cells checked below are the first selected, one at the end of a row
        // crossed, and the neighbours just outside, $11 and $36.
        drag(p, cell(*form, 2, 1), cell(*form, 5, 3));
        QCOMPARE(selected(*form), (dump::ByteSpan{0x12, 0x36}));
        QVERIFY(cellOnFound(*form, 2, 1));
        QVERIFY(cellOnFound(*form, 15, 2));
        QVERIFY(!cellOnFound(*form, 1, 1));
        QVERIFY(!cellOnFound(*form, 6, 3));

        // The anchor stays at $12 while the other end jumps before it, so the span turns round and
        // still holds the anchor's byte: $00 up to, but not including, $13.
        press(p, cell(*form, 0, 0), Qt::ShiftModifier);
        QTest::mouseRelease(p, Qt::LeftButton, Qt::ShiftModifier, cell(*form, 0, 0));
        QCOMPARE(selected(*form), (dump::ByteSpan{0x00, 0x13})); // from where the drag started

        // A plain click selects the byte clicked; on the address column, nothing.
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, cell(*form, 7, 4));
        QCOMPARE(selected(*form), (dump::ByteSpan{0x47, 0x48}));
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, cell(*form, 0, 4).y()));
        QCOMPARE(form->viewer().selection(), std::nullopt);
        QVERIFY(!cellOnFound(*form, 7, 4));
    }

    void aDoubleByteCharacterIsSelectedWholeInTheTextColumn()
    {
        TempDir dir;
        // Shift-JIS bytes: the second character takes offsets 4 and 5. "cd" is a literal of its
        // own because a hex escape takes in every hex digit after it, so "\x7Bcd" would be read as
        // one number.
        auto form = makeShownForm({dir.write("a", std::string("ab") + "\x93\xFA\x96\x7B" + "cd")}); // 日本
        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, textCell(*form, 5, 0)); // 本's right half
        QCOMPARE(selected(*form), (dump::ByteSpan{4, 6}));
        action(*form, "CopyText1")->trigger();
        QCOMPARE(clipboard(), QString::fromUtf8("本"));
    }

    void theSelectionComesBackWithItsBytesAndGoesWithAnOpen()
    {
        TempDir dir;
        auto form = makeShownForm({dir.write("a", counting(0x1000)), dir.write("b", counting(0x1000))});
        QTest::mouseClick(panel(*form, 1), Qt::LeftButton, Qt::NoModifier, cell(*form, 3, 2, 1));
        QCOMPARE(selected(*form, 1), (dump::ByteSpan{0x23, 0x24}));
        QVERIFY(cellOnFound(*form, 3, 2, 1));
        QVERIFY(!cellOnFound(*form, 3, 2, 0)); // only the panel clicked

        // Nothing is clicked from here on: the ground must follow byte $23 and not its place on
        // the screen. It is gone a page further on, and after the page returns and moves down a
        // row it shows in row 1 instead of row 2.
        form->findChild<QAction*>(QStringLiteral("KeyPageDown"))->trigger();
        QVERIFY(!cellOnFound(*form, 3, 2, 1));
        form->findChild<QAction*>(QStringLiteral("KeyPageUp"))->trigger();
        form->findChild<QAction*>(QStringLiteral("KeyDown"))->trigger(); // $23 one row higher
        QVERIFY(cellOnFound(*form, 3, 1, 1));

        form->viewer().state().panel[1].handle.close();
        // The new file has the same length and bytes as the old one, so the selection goes because
        // of the open, not because its offsets stopped being valid.
        form->viewer().openInto(1, dir.write("c", counting(0x1000)));
        QCOMPARE(form->viewer().selection(), std::nullopt);
        QVERIFY(!cellOnFound(*form, 3, 1, 1));
        QVERIFY(!action(*form, "CopyHex1")->isEnabled());
    }

    void theCopyCommandsAndCtrlC()
    {
        TempDir dir;
        std::string bytes = counting(0x100);
        // Four bytes replace four, so the offsets after them stay as they were; they are the first
        // four cells of row 4.
        bytes.replace(0x40, 4, "\xDE\xAD\xBE\xEF");
        auto form = makeShownForm({dir.write("a", bytes)});
        // Shortcuts reach only an active window, so without this the Ctrl+C below could go
        // unheard.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const char* items[] = {"CopyHex1", "CopyText1", "CopyArray1"};
        for (const char* name : items)
            QVERIFY2(!action(*form, name)->isEnabled(), name);
        QCOMPARE(action(*form, "CopyHex1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

        drag(panel(*form, 0), cell(*form, 0, 4), cell(*form, 3, 4));
        for (const char* name : items)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard(), QStringLiteral("DE AD BE EF"));
        action(*form, "CopyArray1")->trigger();
        QCOMPARE(clipboard(), QStringLiteral("0xDE, 0xAD, 0xBE, 0xEF"));
        // In the file $EF is followed by $44, but that byte lies outside the selection, so the
        // lead byte stands alone and is copied as a dot.
        action(*form, "CopyText1")->trigger();
        // Half-width katakana $DE, $AD and $BE, then the lead byte $EF with no byte after it.
        QCOMPARE(clipboard(), QString::fromUtf8("ﾞｭｾ."));
        QVERIFY(form->questions.isEmpty());
    }

    void aCopyOfMoreThanAMebibyteAsksFirst()
    {
        TempDir dir;
        const int mib = 1 << 20;
        // The $100 bytes past the mebibyte fill a whole page when the page starts at that offset.
        auto form = makeShownForm({dir.write("a", std::string(mib + 0x100, 'z'))});
        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, cell(*form, 0, 0));
        // Moves the page between the two clicks, so the anchor at byte 0 is off the screen when
        // Shift+click lands on byte 1048576. The span is then 1048577 bytes, one more than a
        // mebibyte.
        form->viewer().moveTo(mib);
        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::ShiftModifier, cell(*form, 0, 0));
        QCOMPARE(selected(*form), (dump::ByteSpan{0, mib + 1}));

        // A known text, so that a refused copy can be seen to leave the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form->answerOk = false;
        action(*form, "CopyHex1")->trigger();
        QCOMPARE(form->questions.size(), 1);
        QVERIFY2(form->questions[0].contains(QStringLiteral("1048577")), qPrintable(form->questions[0]));
        QCOMPARE(clipboard(), QStringLiteral("before"));

        form->answerOk = true;
        action(*form, "CopyText1")->trigger();
        // The questions add up over the test: the second copy asked again, and this time the yes
        // let it through.
        QCOMPARE(form->questions.size(), 2);
        QCOMPARE(clipboard(), QString(mib + 1, QLatin1Char('z')));
    }

    void aFoundMatchIsTheSelectionCtrlCCopies()
    {
        TempDir dir;
        std::string bytes(0x3000, '\0');
        bytes.replace(0x1234, 3, "\xCA\xFE\x01");
        auto form = makeShownForm({dir.write("a", bytes)});
        // A search that finds nothing beeps and leaves the selection as it was.
        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, cell(*form, 1, 1));
        // Differs from the bytes at $1234 only in the last one, so a match on the first two must
        // not count. start only begins the search; the wait below runs the event loop until it
        // ends.
        QCOMPARE(form->findCommands().start({QStringLiteral("CA FE 02"), true, false, 0}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!form->busy(), 20000);
        QCOMPARE(form->beeps, 1);
        QCOMPARE(selected(*form), (dump::ByteSpan{0x11, 0x12}));
        QVERIFY(cellOnFound(*form, 1, 1));

        // What the find dialog's OK runs, hex chosen.
        const QString why = form->findCommands().start({QStringLiteral("CA FE 01"), true, false, 0});
        QCOMPARE(why, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!form->busy(), 20000);
        QCOMPARE(selected(*form), (dump::ByteSpan{0x1234, 0x1237}));
        // Byte $1234 is cell 4 of the row at $1230; as the third row, that puts the top of the
        // page at $1210.
        QVERIFY(cellOnFound(*form, 4, 2)); // the match's row is the page's third
        QVERIFY(action(*form, "CopyHex1")->isEnabled());
        action(*form, "CopyHex1")->trigger();
        QCOMPARE(clipboard(), QStringLiteral("CA FE 01"));
    }
};

QTEST_MAIN(SelectionTest)
#include "selection_test.moc"
