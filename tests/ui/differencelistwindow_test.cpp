// The difference list's dock: the rows it copies (as the headless listing
// writes them, a slice at a time), Enter on a row, its keys kept from the
// window's shortcuts while it has the focus, note rows across the row, and
// columns wide enough for what they show.
#include "RunHeadOf.h"
#include "ui/DifferenceListModel.h"
#include "ui/DifferenceListWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using Model = ui::DifferenceListModel;
using Runs = std::vector<std::pair<compare::DiffRun, compare::RunHead>>;

namespace {

constexpr auto head = &testing_support::runHead;

/// A window with the list docked, and keys of its own that the list's
/// table must not give way to: Ctrl+C, Right and Enter, counted.
struct Host {
    Model model;
    QMainWindow window;
    ui::DifferenceListWindow* list = nullptr;
    int windowKeys = 0;
    std::vector<compare::Hunk> visited;

    explicit Host(std::size_t bound = viewer::DifferenceList::kDefaultBound) : model(nullptr, bound)
    {
        model.showRuns();
        list = new ui::DifferenceListWindow(model, &window);
        window.addDockWidget(Qt::RightDockWidgetArea, list);
        list->goTo = [this](const compare::Hunk& row) { visited.push_back(row); };
        for (const QKeySequence& key : {QKeySequence(QKeySequence::Copy), QKeySequence(Qt::Key_Right),
                                       QKeySequence(Qt::Key_Return)}) {
            auto* item = new QAction(&window);
            item->setShortcut(key);
            item->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(item, &QAction::triggered, &window, [this] { ++windowKeys; });
            window.addAction(item);
        }
        window.resize(1200, 500);
        window.show();
    }
    QTableView& view() { return list->view(); }
    void selectRows(int first, int last)
    {
        view().selectionModel()->select(QItemSelection(model.index(first, 0), model.index(last, Model::ColumnCount - 1)),
                                        QItemSelectionModel::Select);
    }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace

class DifferenceListWindowTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlCCopiesTheSelectedRowsInListOrder();
    void enterGoesToTheCurrentRowAndArrowsMoveInTheList();
    void aLargeCopyIsBuiltInSlicesWhileEventsRun();
    void aResetListStopsTheCopy();
    void noteRowsSpanTheRow();
    void columnsHoldWhatTheyShow();
};

// Runs as `--diff` writes them: the start in hex, the length, the first
// bytes of each side; " ..." where the run goes on past eight of them,
// "EOF" where a file ends inside the run.
void DifferenceListWindowTest::ctrlCCopiesTheSelectedRowsInListOrder()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.model.addRuns(Runs{{{0x10, 1}, head({0x41}, {0x61})},
                            {{0x100, 3}, head({0x41, 0x42, 0x43}, {0x61, 0x62, 0x63})},
                            {{0x200, 10}, head({1, 2}, {3, 4})},
                            {{0x280, 9}, head({1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16})},
                            {{0x300, 1}, head({0xFF}, {0x00})},
                            {{0x12345678, 2}, head({0xDE, 0xAD}, {0xBE, 0xEF})}});
    // Chosen out of order, one row twice.
    host.selectRows(5, 5);
    host.selectRows(1, 3);
    host.selectRows(2, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    host.view().setFocus();
    QTest::keyClick(&host.view(), Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(!host.list->copying());
    QCOMPARE(clipboardText(), QStringLiteral("0000100  3  41 42 43 | 61 62 63\n"
                                             "0000200  10  01 02 EOF | 03 04 EOF\n"
                                             "0000280  9  01 02 03 04 05 06 07 08 ... | 09 0A 0B 0C 0D 0E 0F 10 ...\n"
                                             "12345678  2  DE AD | BE EF\n"));
    QCOMPARE(host.list->selectedLines(), clipboardText());
    QCOMPARE(host.windowKeys, 0);
}

void DifferenceListWindowTest::enterGoesToTheCurrentRowAndArrowsMoveInTheList()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.model.addRuns(Runs{{{0x10, 1}, {}}, {{0x20, 1}, {}}, {{0x30, 4}, {}}});
    host.view().setFocus();
    host.view().setCurrentIndex(host.model.index(1, 0));
    QTest::keyClick(&host.view(), Qt::Key_Down);
    QTest::keyClick(&host.view(), Qt::Key_Right);
    QTest::keyClick(&host.view(), Qt::Key_Return);
    QCOMPARE(host.visited.size(), std::size_t{1});
    QCOMPARE(host.visited[0].at[0], std::int64_t{0x30});
    QCOMPARE(host.visited[0].length, std::int64_t{4});
    QCOMPARE(host.windowKeys, 0);
}

// Slices of the copy end as soon as the clock is looked at: events posted
// meanwhile run before the last, and the whole text arrives in the end.
void DifferenceListWindowTest::aLargeCopyIsBuiltInSlicesWhileEventsRun()
{
    Host host;
    constexpr int kRows = 100'000;
    Runs runs;
    runs.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        runs.push_back({{std::int64_t{i} * 16, 1}, head({i & 0xFF}, {~i & 0xFF})});
    host.model.addRuns(runs);
    host.list->sliceMs = 0;
    host.view().selectAll();
    bool ranDuringCopy = false;
    QTimer::singleShot(0, &host.window, [&] { ranDuringCopy = host.list->copying(); });
    host.list->copySelected();
    QVERIFY(host.list->copying());
    QTRY_VERIFY_WITH_TIMEOUT(!host.list->copying(), 60000);
    QVERIFY(ranDuringCopy);
    const QString text = clipboardText();
    QCOMPARE(text.count(QLatin1Char('\n')), kRows);
    QVERIFY(text.startsWith(QStringLiteral("0000000  1  00 | FF\n0000010  1  01 | FE\n")));
    QVERIFY(text.endsWith(QStringLiteral("01869F0  1  9F | 60\n"))); // row 99,999: $1869F0, $9F
}

void DifferenceListWindowTest::aResetListStopsTheCopy()
{
    Host host;
    Runs runs;
    for (int i = 0; i < 50'000; ++i)
        runs.push_back({{std::int64_t{i} * 4, 1}, {}});
    host.model.addRuns(runs);
    host.list->sliceMs = 0;
    host.view().selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    host.list->copySelected();
    QVERIFY(host.list->copying());
    host.model.showRuns(); // another pair: the rows being copied are gone
    QVERIFY(!host.list->copying());
    QTest::qWait(50);
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

void DifferenceListWindowTest::noteRowsSpanTheRow()
{
    {
        Host host(3);
        Runs runs;
        for (int i = 0; i < 5; ++i)
            runs.push_back({{i * 100, 1}, {}});
        host.model.addRuns(runs);
        QCOMPARE(host.model.rowCount(), 4);
        QCOMPARE(host.view().columnSpan(3, 0), int{Model::ColumnCount});
        QCOMPARE(host.view().columnSpan(2, 0), 1);
        QCOMPARE(host.model.data(host.model.index(3, 0)).toString(),
                 QString::fromUtf8("… ほか 2 件 (一覧に載るのは最初の 3 件です)"));
        // Selecting everything and copying leaves the note out.
        host.view().selectAll();
        QCOMPARE(host.list->selectedLines().count(QLatin1Char('\n')), 3);
    }
    {
        Host host;
        host.model.setFinished();
        QCOMPARE(host.model.rowCount(), 1);
        QVERIFY(host.model.isNoneRow(0));
        QCOMPARE(host.view().columnSpan(0, 0), int{Model::ColumnCount});
        QCOMPARE(host.model.data(host.model.index(0, 0)).toString(), QString::fromUtf8("相違なし (同一)"));
        QVERIFY(!(host.model.flags(host.model.index(0, 0)) & Qt::ItemIsSelectable));
        QVERIFY(!host.model.rowAt(0));
    }
}

// Each column is as wide as the widest text it can hold: eight bytes of
// each side and " ...", offsets of 7 hex digits, the kinds.
void DifferenceListWindowTest::columnsHoldWhatTheyShow()
{
    Host host;
    host.model.addRuns(Runs{{{0xFFFFFFF, 100}, head({1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16})}});
    host.list->fitTo(4000);
    const QFontMetrics fm(host.view().font());
    for (int c = 0; c < Model::ColumnCount; ++c) {
        const QString shown = host.model.data(host.model.index(0, c)).toString();
        QVERIFY2(fm.horizontalAdvance(shown) < host.view().horizontalHeader()->sectionSize(c), qPrintable(shown));
    }
    QCOMPARE(host.model.data(host.model.index(0, Model::Bytes2Column)).toString(),
             QStringLiteral("09 0A 0B 0C 0D 0E 0F 10 ..."));
    QCOMPARE(host.list->width(), host.list->neededWidth());
    // With less room the cells stay whole; only headings give way.
    const int roomy = host.list->neededWidth();
    host.list->fitTo(roomy - 40);
    QVERIFY(host.list->width() <= roomy - 40);
    for (int c = 0; c < Model::ColumnCount; ++c) {
        const QString shown = host.model.data(host.model.index(0, c)).toString();
        QVERIFY2(fm.horizontalAdvance(shown) < host.view().horizontalHeader()->sectionSize(c), qPrintable(shown));
    }
}

QTEST_MAIN(DifferenceListWindowTest)
#include "differencelistwindow_test.moc"
