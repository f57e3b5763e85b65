// The cursor and the values panel in the window: a click puts the cursor on
// a byte and the panel reads both files there, differing rows marked; F6,
// the keys, page moves and the shift carry it; a row is copied.
#include "TempDir.h"
#include "TestForm.h"
#include "dump/PageRenderer.h"
#include "ui/DumpPanel.h"
#include "ui/ValuesDock.h"

#include <QAction>
#include <QClipboard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using testing_support::TempDir;
using testing_support::TestForm;

namespace {

const QColor kCursor(0, 90, 220);

/// Points the settings at a folder of the test's own while it lives.
struct SettingsHome {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    SettingsHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~SettingsHome() { qputenv("XDG_CONFIG_HOME", before); }
};

ui::DumpPanel* panel(TestForm& form, int slot)
{
    return form.findChild<ui::DumpPanel*>(QStringLiteral("PaintBox%1").arg(slot + 1));
}

QAction* action(TestForm& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

void run(TestForm& form, const char* name)
{
    action(form, name)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000);
}

/// The middle of hex cell c of page row t.
QPoint cell(TestForm& form, int c, int t, int slot = 0)
{
    const dump::PanelGrid g = dump::measureGrid(panel(form, slot)->canvas());
    return {g.cellX(c) + g.unit(), g.rowY(t) + g.pitch() / 2};
}

/// Pixels of the cursor's colour on the left edge of hex cell c of row t:
/// 2 for the cursor, 1 for its counterpart, 0 for neither.
int frameAt(TestForm& form, int slot, int c, int t)
{
    const dump::PanelGrid g = dump::measureGrid(panel(form, slot)->canvas());
    const QImage& image = panel(form, slot)->picture();
    const int y = g.rowY(t) + g.pitch() / 2;
    int n = 0;
    for (int x = g.cellX(c) - 4; x < g.cellX(c); ++x)
        n += image.pixelColor(x, y) == kCursor ? 1 : 0;
    return n;
}

/// A file of n bytes counting up from 0.
std::string counting(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i & 0xFF));
    return s;
}

struct Row {
    QString mark, upper, lower;
};

Row row(TestForm& form, const char* name)
{
    QTableWidget* t = form.valuesDock().table();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, ui::ValuesDock::NameColumn)->text() == QLatin1String(name))
            return {t->item(r, ui::ValuesDock::MarkColumn)->text(), t->item(r, ui::ValuesDock::UpperColumn)->text(),
                    t->item(r, ui::ValuesDock::LowerColumn)->text()};
    return {QStringLiteral("no row"), {}, {}};
}

QString heading(TestForm& form, int column)
{
    return form.valuesDock().table()->horizontalHeaderItem(column)->text();
}

std::unique_ptr<TestForm> shownWithPanel(const std::vector<std::string>& paths)
{
    auto form = testing_support::makeForm(paths);
    form->show();
    action(*form, "ValuesPanel1")->trigger();
    return form;
}

} // namespace

class ValuesDockTest : public QObject {
    Q_OBJECT

private slots:
    void aClickShowsBothFilesReadingsWithTheDifferingRowsMarked()
    {
        SettingsHome home;
        TempDir dir;
        std::string b = counting(0x100);
        b[0x25] = '\xC8';
        auto form = shownWithPanel({dir.write("a", counting(0x100)), dir.write("b", b)});
        QVERIFY(form->valuesDock().isVisible());

        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, cell(*form, 3, 2));
        QCOMPARE(form->viewer().cursor().at, 0x23);
        QVERIFY(heading(*form, ui::ValuesDock::UpperColumn).endsWith(QStringLiteral("$0000023")));
        QVERIFY(heading(*form, ui::ValuesDock::LowerColumn).endsWith(QStringLiteral("$0000023")));
        // Bytes 23 24 25 26 against 23 24 C8 26: the first two agree.
        QCOMPARE(row(*form, "uint8").upper, QStringLiteral("35"));
        QCOMPARE(row(*form, "uint8").mark, QString());
        QCOMPARE(row(*form, "uint16").lower, QStringLiteral("9251")); // $2423
        QCOMPARE(row(*form, "uint16").mark, QString());
        QCOMPARE(row(*form, "uint32").upper, QStringLiteral("639968291")); // $26252423
        QCOMPARE(row(*form, "uint32").lower, QStringLiteral("650650659")); // $26C82423
        QCOMPARE(row(*form, "uint32").mark, QStringLiteral("≠"));

        // The cursor is framed in the panel clicked, its counterpart thinner
        // in the other; the byte beside it is not.
        QCOMPARE(frameAt(*form, 0, 3, 2), 2);
        QCOMPARE(frameAt(*form, 1, 3, 2), 1);
        QCOMPARE(frameAt(*form, 0, 4, 2), 0);

        // The byte order toggle, little endian until pressed.
        auto* order = form->valuesDock().findChild<QToolButton*>(QStringLiteral("ByteOrder1"));
        QCOMPARE(order->text(), QStringLiteral("リトルエンディアン"));
        order->click();
        QCOMPARE(order->text(), QStringLiteral("ビッグエンディアン"));
        QCOMPARE(row(*form, "uint16").upper, QStringLiteral("8996")); // $2324
    }

    void f6TheKeysThePageAndTheShiftCarryTheCursorAndThePanelFollows()
    {
        SettingsHome home;
        TempDir dir;
        std::string b = counting(0x1000);
        b[0x845] = '\x00';
        auto form = shownWithPanel({dir.write("a", counting(0x1000)), dir.write("b", b)});
        run(*form, "NextDiff1");
        QCOMPARE(form->viewer().cursor().at, 0x845);
        QVERIFY(heading(*form, ui::ValuesDock::UpperColumn).endsWith(QStringLiteral("$0000845")));
        QCOMPARE(row(*form, "uint8").upper, QStringLiteral("69"));
        QCOMPARE(row(*form, "uint8").lower, QStringLiteral("0"));
        QCOMPARE(row(*form, "uint8").mark, QStringLiteral("≠"));

        // Ctrl+arrows move the cursor, the plain arrows the page (with it).
        const std::int64_t page = form->viewer().state().slot[0].offset;
        run(*form, "CursorRight");
        run(*form, "CursorDown");
        QCOMPARE(form->viewer().cursor().at, 0x856);
        QCOMPARE(form->viewer().state().slot[0].offset, page);
        QCOMPARE(row(*form, "uint8").upper, QStringLiteral("86"));
        run(*form, "KeyDown");
        QCOMPARE(form->viewer().state().slot[0].offset, page + 0x10);
        QCOMPARE(form->viewer().cursor().at, 0x866);
        QCOMPARE(row(*form, "uint8").upper, QStringLiteral("102"));

        // Rows down past the page's end move the page by a row each.
        for (int i = 0; i < 14; ++i)
            run(*form, "CursorDown");
        QCOMPARE(form->viewer().cursor().at, 0x946);
        QCOMPARE(form->viewer().state().slot[0].offset, 0x850);

        // The lower file shifted by one: the counterpart is the next byte.
        run(*form, "ShiftPlus1");
        QVERIFY(heading(*form, ui::ValuesDock::LowerColumn).endsWith(QStringLiteral("$0000947")));
        QCOMPARE(row(*form, "uint8").lower, QStringLiteral("71"));
        QCOMPARE(form->beeps, 0);

        // Past the end: the reading that needs more bytes than are left.
        form->viewer().moveTo(0xF00);
        run(*form, "CursorDown"); // past the end: a beep, and nothing moves
        QCOMPARE(form->beeps, 1);
        QCOMPARE(form->viewer().cursor().at, 0xFF6); // carried from $946 by the move to $F00
        while (form->viewer().cursor().at < 0xFFF)
            run(*form, "CursorRight");
        QCOMPARE(row(*form, "uint16").upper, QString::fromUtf8("—"));
        QCOMPARE(row(*form, "uint8").upper, QStringLiteral("255"));
    }

    void aRowIsCopiedFromItsMenuAndWithCtrlC()
    {
        SettingsHome home;
        TempDir dir;
        std::string b = counting(0x100);
        b[0x25] = '\xC8';
        auto form = shownWithPanel({dir.write("a", counting(0x100)), dir.write("b", b)});
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(panel(*form, 0), Qt::LeftButton, Qt::NoModifier, cell(*form, 3, 2));
        QVERIFY(form->viewer().selection()); // the click selected the byte as well

        QTableWidget* table = form->valuesDock().table();
        table->setCurrentCell(4, ui::ValuesDock::UpperColumn); // uint32
        form->valuesDock().findChild<QAction*>(QStringLiteral("CopyValueRow1"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("uint32\t639968291\t650650659"));

        // Ctrl+C with the table in focus copies its row, not the selection.
        QGuiApplication::clipboard()->clear();
        table->setCurrentCell(0, ui::ValuesDock::UpperColumn);
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("uint8\t35\t35"));
        // Elsewhere Ctrl+C is the window's: the selected byte as hex.
        panel(*form, 0)->setFocus();
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
    }

    void theShownPanelIsRememberedWhenChosen()
    {
        SettingsHome home;
        TempDir dir;
        const std::string a = dir.write("a", counting(0x10));
        {
            auto form = testing_support::makeForm({a});
            QVERIFY(form->valuesDock().isHidden());
            // Until the user uses the cursor, the window looks as it always did.
            QCOMPARE(form->viewer().cursor().at, 0);
            QCOMPARE(frameAt(*form, 0, 0, 0), 0);
            const int narrow = form->width();
            form->show();
            action(*form, "ValuesPanel1")->trigger();
            QVERIFY(action(*form, "ValuesPanel1")->isChecked());
            QVERIFY(form->width() > narrow); // beside the panels, not over them
            QCOMPARE(heading(*form, ui::ValuesDock::UpperColumn), QStringLiteral("上のファイル\n$0000000"));
            QCOMPARE(row(*form, "uint8").lower, QString()); // no second file
            QCOMPARE(frameAt(*form, 0, 0, 0), 2); // shown with the panel
        }
        {
            auto form = testing_support::makeForm({a});
            QVERIFY(!form->valuesDock().isHidden());
            action(*form, "ValuesPanel1")->trigger();
            QVERIFY(form->valuesDock().isHidden());
        }
        auto form = testing_support::makeForm({a});
        QVERIFY(form->valuesDock().isHidden());
    }
};

QTEST_MAIN(ValuesDockTest)
#include "valuesdock_test.moc"
