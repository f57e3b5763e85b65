// What the window shows of the whole pair: the aligned comparison (F5) with
// its summary, the difference map and list, the running count, and the note
// a shift key leaves — through the window's own actions, without an X server.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/DifferenceListModel.h"
#include "ui/DifferenceListWindow.h"
#include "ui/PairOverview.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

/// A settings folder of the test's own: the choices made here are kept
/// there, not where the next test would read them.
struct SettingsHome {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    SettingsHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~SettingsHome() { qputenv("XDG_CONFIG_HOME", before); }
};

QAction* action(QObject& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

/// Triggers the named command and waits until no job holds the commands.
void runCommand(TestForm& form, const char* name)
{
    action(form, name)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000);
}

/// The map's marked buckets, as "bucket:mark" in order.
QStringList marksOf(const viewer::DifferenceMap& map)
{
    QStringList out;
    for (int b = 0; b < map.buckets(); ++b)
        if (map.markOf(b) != viewer::MapMark::None)
            out << QStringLiteral("%1:%2").arg(b).arg(static_cast<int>(map.markOf(b)));
    return out;
}

/// What the lower status line's summary part shows.
/// The whole text of the status area's part, however much of it the bar
/// has room to show (the status line's own tests look at that).
QString statusArea(TestForm& form)
{
    auto* part = form.findChild<QLabel*>(QStringLiteral("DiffCount"));
    return part && part->isVisibleTo(&form) ? part->property("wholeText").toString() : QString();
}

/// File 1: 64 KiB of random bytes. File 2: the same with 5 bytes inserted
/// before file 1's $1000 and file 1's byte $8000 changed (file 2's $8005).
struct Firmware {
    TempDir dir;
    std::string a, b, pathA, pathB;
    Firmware()
    {
        std::mt19937 rng(20261215);
        for (int i = 0; i < 0x10000; ++i)
            a += static_cast<char>(rng() & 0xFF);
        // Inserted bytes that cannot slide: none equals the byte they push
        // along nor the one before.
        std::string inserted;
        for (int k = 0; k < 5; ++k) {
            char c = static_cast<char>(0x30 + k);
            while (c == a[0x1000] || c == a[0xFFF])
                c = static_cast<char>(c + 8);
            inserted += c;
        }
        b = a.substr(0, 0x1000) + inserted + a.substr(0x1000);
        b[0x8005] = static_cast<char>(b[0x8005] ^ 0x5A);
        pathA = dir.write("a.bin", a);
        pathB = dir.write("b.bin", b);
    }
};

/// Turns the aligned comparison on (F5) and waits for its job.
void align(TestForm& form)
{
    action(form, "AlignedMode1")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.viewer().aligned() && form.viewer().alignment()->complete(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!form.pairOverview().running(), 20000);
}

const char* const kAlignedSummary = "整列 変更1 (1B) 挿入1 (5B) 削除0 (0B)";
const char* const kLeftNote = "整列を解除しました (ずれのキー)。F5 で戻ります";

} // namespace

class PairOverviewTest : public QObject {
    Q_OBJECT

private slots:
    void alignedComparisonFillsTheTableMapAndListWithoutACount()
    {
        SettingsHome home;
        Firmware pair;
        auto form = makeForm({pair.pathA, pair.pathB});
        align(*form);
        if (QTest::currentTestFailed())
            return;
        const viewer::AlignmentTable& table = *form->viewer().alignment();
        QCOMPARE(table.size(), std::size_t{2});
        QCOMPARE(table.hunk(0).kind, compare::HunkKind::Inserted);
        QCOMPARE(table.hunk(0).at[0], std::int64_t{0x1000});
        QCOMPARE(table.hunk(0).length, std::int64_t{5});
        QCOMPARE(table.hunk(1).kind, compare::HunkKind::Changed);
        QCOMPARE(table.hunk(1).at[1], std::int64_t{0x8005});
        QCOMPARE(statusArea(*form), QString::fromUtf8(kAlignedSummary));
        QVERIFY(action(*form, "AlignedMode1")->isChecked());
        // The plain count means nothing here, and nobody reads the pair for it.
        QVERIFY(!form->pairOverview().counting());
        QVERIFY(form->pairOverview().countText().isEmpty());

        // The map and the list take the table as it is, with no scan of their own.
        runCommand(*form, "DifferenceMap1");
        runCommand(*form, "DifferenceList1");
        QVERIFY(!form->pairOverview().running());
        QCOMPARE(form->pairOverview().map().scanned(), std::int64_t{0x10000});
        // 64 KiB over 4,096 buckets: 16 bytes a bucket.
        QCOMPARE(marksOf(form->pairOverview().map()),
                 (QStringList{QStringLiteral("256:%1").arg(static_cast<int>(viewer::MapMark::Inserted)),
                              QStringLiteral("2048:%1").arg(static_cast<int>(viewer::MapMark::Changed))}));
        auto* list = form->findChild<ui::DifferenceListWindow*>();
        QVERIFY(list && !list->isHidden());
        QCOMPARE(list->view().model()->rowCount(), 2);
        // A dock beside the panels and the map, never over them.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->dockWidgetArea(list), Qt::RightDockWidgetArea);
        QVERIFY(!list->isFloating());
        auto* map = form->findChild<QWidget*>(QStringLiteral("DifferenceMapStrip"));
        QVERIFY(list->geometry().left() > map->mapTo(form.get(), QPoint(map->width(), 0)).x());
        QVERIFY(form->width() <= 1920);

        // Enter on the change's row places the pages as F6 does.
        list->view().setCurrentIndex(list->view().model()->index(1, 0));
        list->goToCurrent();
        QTRY_COMPARE_WITH_TIMEOUT(form->viewer().state().slot[0].offset, std::int64_t{0x7FE0}, 5000);
        QCOMPARE(form->viewer().lowerOffset(), std::int64_t{0x7FE5});
        list->close();
    }

    void f6StepsThroughTheHunksInTheAlignedComparison()
    {
        SettingsHome home;
        Firmware pair;
        auto form = makeForm({pair.pathA, pair.pathB});
        align(*form);
        if (QTest::currentTestFailed())
            return;
        runCommand(*form, "NextDiff1");
        QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0xFE0});
        QCOMPARE(form->viewer().cursor().at, std::int64_t{0x1000});
        runCommand(*form, "NextDiff1");
        QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0x7FE0});
        const int beeps = form->beeps;
        runCommand(*form, "NextDiff1");
        QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0x7FE0});
        QCOMPARE(form->beeps, beeps + 1);
        runCommand(*form, "PrevDiff1");
        QCOMPARE(form->viewer().state().slot[0].offset, std::int64_t{0xFE0});
    }

    // A shift key or F7 takes the pair out of the aligned comparison under the
    // shift the pages showed; the note saying so stays while the count and
    // the map start anew, until F5 aligns again.
    void aShiftKeyOrF7LeavesItWithANoteUntilF5_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Alt+Right") << QStringLiteral("ShiftPlus1");
        QTest::newRow("Alt+Home") << QStringLiteral("ShiftReset");
        QTest::newRow("F7") << QStringLiteral("Resync1");
    }

    void aShiftKeyOrF7LeavesItWithANoteUntilF5()
    {
        QFETCH(QString, command);
        SettingsHome home;
        Firmware pair;
        auto form = makeForm({pair.pathA, pair.pathB});
        align(*form);
        if (QTest::currentTestFailed())
            return;
        runCommand(*form, "DifferenceMap1");
        runCommand(*form, "NextDiff1"); // past the insertion: the pages show a shift of 5
        runCommand(*form, "NextDiff1");
        runCommand(*form, command.toLatin1().constData());
        QVERIFY(!form->viewer().aligned());
        QVERIFY(!action(*form, "AlignedMode1")->isChecked());
        QCOMPARE(statusArea(*form), QString::fromUtf8(kLeftNote));
        // What runs meanwhile (the runs for the map, with the count) leaves it.
        QTRY_VERIFY_WITH_TIMEOUT(!form->pairOverview().running(), 20000);
        QCOMPARE(statusArea(*form), QString::fromUtf8(kLeftNote));
        QVERIFY(!form->pairOverview().countText().isEmpty());

        action(*form, "AlignedMode1")->trigger();
        QVERIFY(form->viewer().aligned());
        QTRY_VERIFY_WITH_TIMEOUT(!form->pairOverview().running(), 20000);
        QCOMPARE(statusArea(*form), QString::fromUtf8(kAlignedSummary));
    }

    // Outside the aligned comparison, the map and the list read the pair once
    // and the count comes from the same reading.
    void theMapTheListAndTheCountShareOneScan()
    {
        SettingsHome home;
        TempDir dir;
        std::string a(0x20000, '\0'), b = a; // zeros: every byte alike but where changed
        for (int k = 0x100; k < 0x104; ++k)
            b[static_cast<std::size_t>(k)] = '\x01';
        b[0x15000] = '\xFF';
        auto form = makeForm({dir.write("a", a), dir.write("b", b)});
        runCommand(*form, "DifferenceMap1");
        runCommand(*form, "DifferenceList1");
        QTRY_VERIFY_WITH_TIMEOUT(!form->pairOverview().running(), 20000);
        QCOMPARE(form->pairOverview().countText(), QStringLiteral("相違 5 バイト / 最初 $100"));
        QCOMPARE(form->pairOverview().map().scanned(), std::int64_t{0x20000});
        // 128 KiB over 4,096 buckets: 32 bytes a bucket.
        const QString differs = QString::number(static_cast<int>(viewer::MapMark::Differs));
        QCOMPARE(marksOf(form->pairOverview().map()),
                 (QStringList{QStringLiteral("8:") + differs, QStringLiteral("2688:") + differs}));
        auto* list = form->findChild<ui::DifferenceListWindow*>();
        QVERIFY(list);
        QCOMPARE(list->view().model()->rowCount(), 2);

        // Hiding and showing the list again reads nothing more.
        runCommand(*form, "DifferenceList1");
        runCommand(*form, "DifferenceList1");
        QVERIFY(!form->pairOverview().running());
        QCOMPARE(list->view().model()->rowCount(), 2);

        // A shift is another pair: counted and mapped anew.
        runCommand(*form, "ShiftPlus1");
        QTRY_VERIFY_WITH_TIMEOUT(!form->pairOverview().running(), 20000);
        QCOMPARE(form->pairOverview().countText(), QStringLiteral("相違 6 バイト / 最初 $FF"));
        QCOMPARE(statusArea(*form),
                 QStringLiteral("ずれ +$1 (+1) (上のファイルに対して)   相違 6 バイト / 最初 $FF"));
        list->close();
    }
};

QTEST_MAIN(PairOverviewTest)
#include "pairoverview_test.moc"
