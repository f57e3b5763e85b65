// The difference commands of the window: next and previous difference, go
// to an offset, the keys, and the running count beside the menu bar.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/NavigationCommands.h"
#include "ui/PairOverview.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

QAction* action(QObject* form, const char* name)
{
    return form->findChild<QAction*>(QLatin1String(name));
}

std::int64_t offset(TestForm& form) { return form.viewer().state().slot[0].offset; }

/// Triggers the named command and waits until no job holds the commands.
void runCommand(TestForm& form, const char* name)
{
    action(&form, name)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000);
}

/// Two files of 2 MiB that differ only in their last byte.
/// Files that differ in their last byte; with firstToo in their first as
/// well, so that a count that knows the first difference saves no search
/// from past it.
std::pair<std::string, std::string> farApart(TempDir& dir, bool firstToo = false)
{
    std::string a(1 << 21, 'c'), b = a;
    if (firstToo)
        b.front() = 'd';
    b.back() = 'd';
    return {dir.write("a", a), dir.write("b", b)};
}

/// Presses Cancel on the progress dialog named name as soon as it shows, as
/// the user does; seen tells whether it showed.
struct CancelWhenShown {
    QTimer timer;
    bool seen = false;

    CancelWhenShown(TestForm& form, const QString& name)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &form, name] {
            if (auto* d = form.findChild<QProgressDialog*>(name); d && d->isVisible()) {
                seen = true;
                if (auto* button = d->findChild<QPushButton*>())
                    button->click();
            }
        });
        timer.start(10);
    }
};

} // namespace

class NavigationCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsFollowThePageCommands()
    {
        auto form = makeForm({});
        auto* page = form->findChild<QMenu*>(QStringLiteral("P1"));
        QVERIFY(page);
        QStringList names;
        for (QAction* a : page->actions())
            names << a->objectName();
        const QStringList head{"N100U1", "N100V1", "N800W1", "N800X1", "N1Y1", "N1Z1"};
        QCOMPARE(names.mid(0, 6), head);
        QVERIFY(names.indexOf("NextDiff1") > 6);
        QVERIFY(names.indexOf("PrevDiff1") > 6);
        QVERIFY(names.indexOf("GoTo1") > 6);
        QCOMPARE(action(form.get(), "NextDiff1")->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(action(form.get(), "PrevDiff1")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
        QCOMPARE(action(form.get(), "GoTo1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    }

    void nextAndPreviousMoveBothPanels()
    {
        TempDir dir;
        std::string a(5000, 'a'), b(5000, 'a');
        b[0x123] = 'x';
        b[0x124] = 'y';
        b[0x900] = 'z';
        auto form = makeForm({dir.write("a", a), dir.write("b", b)});
        // Each page starts two rows above the difference's row.
        runCommand(*form, "NextDiff1");
        QCOMPARE(offset(*form), std::int64_t{0x100});
        runCommand(*form, "NextDiff1");
        QCOMPARE(offset(*form), std::int64_t{0x8E0});
        runCommand(*form, "NextDiff1"); // none left: beep, no move
        QCOMPARE(offset(*form), std::int64_t{0x8E0});
        runCommand(*form, "PrevDiff1");
        QCOMPARE(offset(*form), std::int64_t{0x100});
        QVERIFY(form->errors.isEmpty());
    }

    void cancelledSearchLeavesEverythingAsItWas()
    {
        TempDir dir;
        const auto [pa, pb] = farApart(dir, true);
        auto form = makeForm({pa, pb});
        auto& commands = form->navigationCommands();
        commands.progressDelayMs = 0;
        commands.searchBlock = 1; // a byte a read: slow enough to see the dialog
        CancelWhenShown canceller(*form, QStringLiteral("DiffProgress"));
        form->viewer().state().slot[0].offset = 5;
        runCommand(*form, "NextDiff1");
        canceller.timer.stop();
        QVERIFY(canceller.seen);
        QCOMPARE(offset(*form), std::int64_t{5});
        QVERIFY(form->errors.isEmpty());
        QTRY_VERIFY(!form->findChild<QProgressDialog*>(QStringLiteral("DiffProgress")));

        // The same search left alone finds the last byte: its page starts two rows above its row.
        commands.searchBlock = compare::DiffScan::kDefaultBlock;
        runCommand(*form, "NextDiff1");
        QCOMPARE(offset(*form), std::int64_t{(1 << 21) - 0x30});
    }

    void keysGivenDuringASearchRunAfterItInOrder()
    {
        TempDir dir;
        const auto [pa, pb] = farApart(dir);
        auto form = makeForm({pa, pb});
        form->navigationCommands().searchBlock = 64; // slow enough that the keys come first
        action(form.get(), "NextDiff1")->trigger();
        QVERIFY(form->busy());
        action(form.get(), "KeyUp")->trigger();     // from the difference found: 16 back
        action(form.get(), "PrevDiff1")->trigger(); // then the search back finds nothing before it
        action(form.get(), "KeyLeft")->trigger();   // and one byte back
        QCOMPARE(offset(*form), std::int64_t{0});   // nothing has moved yet
        QTRY_VERIFY_WITH_TIMEOUT(!form->busy(), 20000);
        QCOMPARE(offset(*form), std::int64_t{(1 << 21) - 0x30 - 16 - 1});
        QVERIFY(form->errors.isEmpty());
    }

    void resynchronisingRunsAsAJobThatCancelLeavesAsItWas()
    {
        // The first difference lies 2 MiB past the page: one byte inserted
        // into the second file before a tail both share.
        TempDir dir;
        const std::string fill(1 << 21, 'c');
        const std::string tail = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!@";
        auto form = makeForm({dir.write("a", fill + tail), dir.write("b", fill + "X" + tail)});
        auto& commands = form->navigationCommands();
        commands.progressDelayMs = 0;
        commands.searchBlock = 1; // a byte a read: slow enough to see the dialog
        CancelWhenShown canceller(*form, QStringLiteral("ResyncProgress"));
        form->viewer().state().slot[0].offset = 5;
        runCommand(*form, "Resync1");
        canceller.timer.stop();
        QVERIFY(canceller.seen);
        QCOMPARE(offset(*form), std::int64_t{5});
        QCOMPARE(form->viewer().state().shift, std::int64_t{0});
        QCOMPARE(form->beeps, 0);
        QVERIFY(form->errors.isEmpty());
        QTRY_VERIFY(!form->findChild<QProgressDialog*>(QStringLiteral("ResyncProgress")));

        // Left alone it lines the files up: the lower one is a byte ahead
        // from the insertion on, shown two rows below the page's top.
        commands.searchBlock = compare::DiffScan::kDefaultBlock;
        runCommand(*form, "Resync1");
        QCOMPARE(form->viewer().state().shift, std::int64_t{1});
        QCOMPARE(offset(*form), std::int64_t{(1 << 21) - 0x20});
        QVERIFY(form->errors.isEmpty());
    }

    void closingDuringASearchCancelsItAndClosesAtOnce()
    {
        TempDir dir;
        const auto [pa, pb] = farApart(dir, true);
        for (const char* how : {"close box", "Quit"}) {
            auto form = makeForm({pa, pb});
            form->show();
            form->navigationCommands().progressDelayMs = 0;
            form->navigationCommands().searchBlock = 1; // far longer than the test waits
            action(form.get(), "NextDiff1")->trigger();
            QTRY_VERIFY(form->findChild<QProgressDialog*>(QStringLiteral("DiffProgress")));
            action(form.get(), "KeyRight")->trigger(); // held, and dropped with the window
            if (std::string(how) == "Quit")
                action(form.get(), "QuitQ2")->trigger();
            else
                QVERIFY(form->close());
            QVERIFY2(!form->isVisible(), how);
            QVERIFY2(!form->busy(), how);
            QCOMPARE(offset(*form), std::int64_t{0});
            QTRY_VERIFY(!form->findChild<QProgressDialog*>(QStringLiteral("DiffProgress")));
        }
    }

    void outsideComparisonModeNothingMoves()
    {
        TempDir dir;
        auto form = makeForm({dir.write("a", std::string(600, 'q'))});
        action(form.get(), "NextDiff1")->trigger();
        action(form.get(), "PrevDiff1")->trigger();
        QCOMPARE(offset(*form), std::int64_t{0});
        QVERIFY(form->errors.isEmpty());
    }

    void keysMoveByTheirSteps()
    {
        TempDir dir;
        auto form = makeForm({dir.write("a", std::string(0x4000, 'k'))});
        struct Case {
            const char* key;
            std::int64_t want;
        };
        // From 0x1000 each time.
        const Case cases[] = {
            {"KeyPageDown", 0x1100}, {"KeyPageUp", 0xF00},    {"KeyCtrlPageDown", 0x1800},
            {"KeyCtrlPageUp", 0x800}, {"KeyRight", 0x1001},   {"KeyLeft", 0xFFF},
            {"KeyDown", 0x1010},     {"KeyUp", 0xFF0},        {"KeyHome", 0},
        };
        for (const auto& c : cases) {
            form->viewer().state().slot[0].offset = 0x1000;
            QAction* a = action(form.get(), c.key);
            QVERIFY2(a, c.key);
            a->trigger();
            QCOMPARE(offset(*form), c.want);
        }
    }

    void goToTakesHexAndRelativeMoves()
    {
        TempDir dir;
        auto form = makeForm({dir.write("a", std::string(0x1000, 'g')), dir.write("b", std::string(0x1000, 'h'))});
        QString answer;
        form->onDialog = [&](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(answer);
            return true;
        };
        struct Case {
            const char* text;
            std::int64_t want;
            bool error;
        };
        const Case cases[] = {
            {"$200", 0x200, false}, {"0x300", 0x300, false}, {"+10", 0x310, false},
            {"-20", 0x2F0, false},  {"1000", 0x2F0, true},   {"xyz", 0x2F0, true},
        };
        for (const auto& c : cases) {
            form->errors.clear();
            answer = QString::fromLatin1(c.text);
            action(form.get(), "GoTo1")->trigger();
            QCOMPARE(offset(*form), c.want);
            QCOMPARE(form->errors.size(), c.error ? 1 : 0);
        }
        QCOMPARE(form->dialogsSeen.last(), QStringLiteral("GoToDialog"));
    }

    void runningCountFollowsTheOpens()
    {
        TempDir dir;
        std::string a(100000, 'a'), b(100000, 'a');
        b[70000] = 'x';
        b[70001] = 'y';
        const auto pa = dir.write("a", a);
        auto form = makeForm({pa, dir.write("b", b)});
        auto& overview = form->pairOverview();
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QCOMPARE(overview.countText(), QStringLiteral("相違 2 バイト / 最初 $11170"));

        // Opening the same content into slot 2 counts again: identical.
        const auto same = dir.write("c", a);
        form->onDialog = [&](QDialog&) { return true; };
        form->viewer().state().panel[1].handle.close();
        form->viewer().openInto(1, same);
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QCOMPARE(overview.countText(), QStringLiteral("相違なし (同一)"));

        // Different lengths: the tail counts.
        form->viewer().state().panel[1].handle.close();
        form->viewer().openInto(1, dir.write("d", a.substr(0, 99990)));
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QCOMPARE(overview.countText(), QStringLiteral("相違 10 バイト / 最初 $18696"));
    }

    void shiftCommandsMoveTheLowerFileAndTheCountFollows()
    {
        TempDir dir;
        std::string a(5000, '\0');
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<char>(i % 253);
        auto form = makeForm({dir.write("a", a), dir.write("b", "XYZ" + a)});
        auto& overview = form->pairOverview();
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QVERIFY(overview.countText().startsWith(QStringLiteral("相違 ")));

        // Every key of the window is distinct, the new ones included.
        QList<QKeySequence> keys;
        for (QAction* x : form->findChildren<QAction*>())
            if (!x->shortcut().isEmpty()) {
                QVERIFY2(!keys.contains(x->shortcut()), qPrintable(x->shortcut().toString()));
                keys << x->shortcut();
            }
        QCOMPARE(action(form.get(), "ShiftPlus1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
        QCOMPARE(action(form.get(), "ShiftReset")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Home));

        struct Case {
            const char* name;
            std::int64_t shift;
        };
        const Case cases[] = {{"ShiftPlus100", 0x100}, {"ShiftPlus10", 0x110}, {"ShiftMinus100", 0x10},
                              {"ShiftMinus10", 0},     {"ShiftMinus1", 0},     {"ShiftPlus1", 1}};
        for (const auto& c : cases) {
            runCommand(*form, c.name);
            QCOMPARE(form->viewer().state().shift, c.shift);
        }
        runCommand(*form, "ShiftPlus1");
        runCommand(*form, "ShiftPlus1");
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QCOMPARE(overview.countText(), QStringLiteral("相違なし (同一)"));
        QCOMPARE(overview.summaryText(), QStringLiteral("ずれ +$3 (+3) (上のファイルに対して)   相違なし (同一)"));
        // Shown in the lower status line, out of the menu bar's way.
        auto* part = form->findChild<QLabel*>(QStringLiteral("DiffCount"));
        QVERIFY(part && part->isVisibleTo(form.get()));
        QCOMPARE(part->parentWidget()->objectName(), QStringLiteral("StatusBar2"));
        QCOMPARE(part->text(), overview.summaryText());
        QVERIFY(!form->menuBar()->cornerWidget(Qt::TopRightCorner));

        runCommand(*form, "ShiftReset");
        QCOMPARE(form->viewer().state().shift, std::int64_t{0});
        QTRY_COMPARE_WITH_TIMEOUT(overview.counting(), false, 20000);
        QCOMPARE(overview.summaryText(), overview.countText());
        QVERIFY(overview.countText().startsWith(QStringLiteral("相違 ")));
    }
};

QTEST_MAIN(NavigationCommandsTest)
#include "navigationcommands_test.moc"
