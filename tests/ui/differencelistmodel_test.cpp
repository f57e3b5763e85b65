// The difference list's model: rows inserted at the end as runs or hunks
// stream in, what each column says, the row that counts what lies past the
// bound, and a million rows.
#include "RunHeadOf.h"
#include "ui/DifferenceListModel.h"
#include "ui/Translations.h"
#include "viewer/AlignmentTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <utility>
#include <vector>

using Model = ui::DifferenceListModel;

namespace {

using Runs = std::vector<std::pair<compare::DiffRun, compare::RunHead>>;

// Builds a run's first bytes from two lists, one for each file; an empty list means that the file
// has no bytes there.
constexpr auto head = &testing_support::runHead;

// Reads the display text; a cell without data comes back as an empty string.
QString text(const Model& m, int row, int column) { return m.data(m.index(row, column)).toString(); }

/// The first and last row of each rowsInserted signal caught.
QList<std::pair<int, int>> insertions(const QSignalSpy& spy)
{
    QList<std::pair<int, int>> out;
    // The signal carries the parent, the first row and the last row, so the rows are arguments 1
    // and 2.
    for (const QList<QVariant>& args : spy)
        out.append({args.at(1).toInt(), args.at(2).toInt()});
    return out;
}

} // namespace

// Each test builds its own model. Where a QAbstractItemModelTester is attached, it checks the
// model's indexes and signals at every change and reports a breach as a test failure.
class DifferenceListModelTest : public QObject {
    Q_OBJECT
private slots:
    void runsStreamInAsRowsInsertedAtTheEnd();
    void hunksOfTheTableWithTheirKinds();
    void pastTheBoundOneRowCountsTheRest();
    void aMillionRows();
    void aPairReadWholeWithoutDifferencesSaysSo();
    void bytesFromACallback();
    void englishTexts();
};

void DifferenceListModelTest::runsStreamInAsRowsInsertedAtTheEnd()
{
    Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The argument is the shift of file 2 against file 1: a run at 0x10 lies at 0x10 - 2 = 0xE
    // there.
    m.showRuns(-2);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    m.addRuns(Runs{{{0x10, 3}, head({0x41, 0x42, 0x43}, {0x61, 0x62, 0x63})}});
    m.addRuns(Runs{{{0x200, 20}, head({1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16})},
                   {{0x123456789, 4}, head({0xFF, 0xFE}, {})}});
    // One signal for each addRuns call, not for each run: row 0 alone, then rows 1 to 2 together.
    QCOMPARE(insertions(inserted), (QList<std::pair<int, int>>{{0, 0}, {1, 2}}));
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 6);

    QCOMPARE(text(m, 0, Model::KindColumn), QString::fromUtf8("相違"));
    QCOMPARE(text(m, 0, Model::Offset1Column), QStringLiteral("0000010"));
    QCOMPARE(text(m, 0, Model::Offset2Column), QStringLiteral("000000E")); // file 2 two bytes behind
    QCOMPARE(text(m, 0, Model::LengthColumn), QStringLiteral("3"));
    QCOMPARE(text(m, 0, Model::Bytes1Column), QStringLiteral("41 42 43"));
    QCOMPARE(text(m, 0, Model::Bytes2Column), QStringLiteral("61 62 63"));
    // The run is 20 bytes long but eight are held, so the dots mark the rest.
    QCOMPARE(text(m, 1, Model::Bytes1Column), QStringLiteral("01 02 03 04 05 06 07 08 ..."));
    // Seven digits are the least width; a larger offset takes as many as it needs.
    QCOMPARE(text(m, 2, Model::Offset1Column), QStringLiteral("123456789"));
    QCOMPARE(text(m, 2, Model::Bytes1Column), QStringLiteral("FF FE ..."));
    QCOMPARE(text(m, 2, Model::Bytes2Column), QStringLiteral("-")); // the shorter file holds none of it
    QCOMPARE(m.headerData(Model::Offset2Column, Qt::Horizontal).toString(), QString::fromUtf8("ファイル2の位置"));
    QVERIFY(m.data(m.index(0, Model::LengthColumn), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    QCOMPARE(m.rowAt(1)->at[0], 0x200);
    // Asking past the last row gives null, so callers must test the result.
    QVERIFY(!m.rowAt(3));

    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    // Starting over clears the list with a single reset and no row removals.
    m.showRuns();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m.rowCount(), 0);
}

void DifferenceListModelTest::hunksOfTheTableWithTheirKinds()
{
    // The sizes agree with the hunks below: 100 + 5 inserted - 2 deleted = 103. The table is
    // declared before the model, which still reads from it at sync, and so outlives it.
    viewer::AlignmentTable table(100, 103);
    table.append(compare::Hunk{compare::HunkKind::Changed, {10, 10}, 1, head({0x30}, {0x31})});
    Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.showTable(table);
    QCOMPARE(m.rowCount(), 1); // what the table held comes with the reset
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    table.append(compare::Hunk{compare::HunkKind::Inserted, {20, 20}, 5, head({}, {0xE0, 0xE1, 0xE2, 0xE3, 0xE4})});
    // The five bytes inserted earlier put file 2 ahead: offset 40 in file 1 is 45 in file 2, shown
    // as 2D.
    table.append(compare::Hunk{compare::HunkKind::Deleted, {40, 45}, 2, head({0x50, 0x51}, {})});
    QCOMPARE(m.rowCount(), 1); // not shown before sync
    m.sync();
    m.sync(); // nothing new: no signal
    // Both hunks appended since the reset arrive as one insertion, and the second sync adds no
    // signal.
    QCOMPARE(insertions(inserted), (QList<std::pair<int, int>>{{1, 2}}));
    QCOMPARE(text(m, 0, Model::KindColumn), QString::fromUtf8("変更"));
    QCOMPARE(text(m, 1, Model::KindColumn), QString::fromUtf8("挿入"));
    QCOMPARE(text(m, 1, Model::Bytes1Column), QStringLiteral("-"));
    QCOMPARE(text(m, 1, Model::Bytes2Column), QStringLiteral("E0 E1 E2 E3 E4"));
    QCOMPARE(text(m, 2, Model::KindColumn), QString::fromUtf8("削除"));
    QCOMPARE(text(m, 2, Model::Offset2Column), QStringLiteral("000002D"));
}

void DifferenceListModelTest::pastTheBoundOneRowCountsTheRest()
{
    // A bound of 3 lets a handful of runs reach the limit.
    Model m(nullptr, 3);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.showRuns();
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy more(&m, &Model::moreChanged);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    Runs runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back({{i * 100, 1}, {}});
    m.addRuns(runs);
    // Five runs against a bound of 3: rows 0 to 2 come first, then the counting row as an
    // insertion of its own. It stands for 5 - 3 = 2 runs.
    QCOMPARE(insertions(inserted), (QList<std::pair<int, int>>{{0, 2}, {3, 3}}));
    QCOMPARE(m.rowCount(), 4);
    QVERIFY(m.isMoreRow(3));
    QVERIFY(!m.isMoreRow(2));
    QCOMPARE(text(m, 3, Model::KindColumn), QString::fromUtf8("… ほか 2 件 (一覧に載るのは最初の 3 件です)"));
    QCOMPARE(text(m, 3, Model::Offset1Column), QString());
    // The counting row cannot be selected and has no hunk behind it, so selecting everything
    // leaves it out.
    QVERIFY(!(m.flags(m.index(3, 0)) & Qt::ItemIsSelectable));
    QVERIFY(m.flags(m.index(2, 0)) & Qt::ItemIsSelectable);
    QVERIFY(!m.rowAt(3));
    QCOMPARE(more.count(), 1);
    QCOMPARE(more.last().at(0).toLongLong(), 2);

    m.addRuns(Runs{{{9000, 1}, {}}});
    QCOMPARE(m.rowCount(), 4); // past the bound only the count grows
    QCOMPARE(inserted.count(), 2);
    // The counting row stays in place and changes its text, which views learn from dataChanged.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 3);
    QCOMPARE(text(m, 3, Model::KindColumn), QString::fromUtf8("… ほか 3 件 (一覧に載るのは最初の 3 件です)"));
    QCOMPARE(more.last().at(0).toLongLong(), 3);
}

void DifferenceListModelTest::aMillionRows()
{
    Model m;
    m.showRuns();
    const int n = static_cast<int>(viewer::DifferenceList::kDefaultBound);
    Runs runs;
    runs.reserve(static_cast<std::size_t>(n) + 10);
    // Ten runs past the bound, so the counting row appears here too. The second byte is the
    // complement of the first, so the two sides differ in every run.
    for (int i = 0; i < n + 10; ++i)
        runs.push_back({{std::int64_t{i} * 64, 2}, head({i & 0xFF}, {~i & 0xFF})});
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    m.addRuns(runs);
    QCOMPARE(m.rowCount(), n + 1);
    QCOMPARE(insertions(inserted), (QList<std::pair<int, int>>{{0, n - 1}, {n, n}}));
    QCOMPARE(text(m, n - 1, Model::Offset1Column), QStringLiteral("3D08FC0")); // 999,999 * 64
    QCOMPARE(text(m, n, Model::KindColumn), QString::fromUtf8("… ほか 10 件 (一覧に載るのは最初の 1000000 件です)"));
    // With a bound of 1,000,000 this allows a record 48 bytes at most; a larger record fails here.
    QVERIFY(m.list().bound() * sizeof(viewer::HunkStore::Record) <= 48'000'000u);
}

// Only once the scan has read the whole pair does an empty list say there
// is nothing; a list read again that finds rows drops the note.
void DifferenceListModelTest::aPairReadWholeWithoutDifferencesSaysSo()
{
    Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.showRuns();
    // An empty list that is merely synced stays empty, since more runs may still come.
    m.sync();
    QCOMPARE(m.rowCount(), 0);
    m.setFinished();
    QCOMPARE(m.rowCount(), 1);
    // A note row is either kind of message; this one says there is nothing and does not count a
    // remainder.
    QVERIFY(m.isNoneRow(0) && m.isNoteRow(0) && !m.isMoreRow(0));
    QCOMPARE(text(m, 0, Model::KindColumn), QString::fromUtf8("相違なし (同一)"));
    QCOMPARE(text(m, 0, Model::Offset1Column), QString());
    // Finishing twice adds no second note.
    m.setFinished();
    QCOMPARE(m.rowCount(), 1);
    // Rows that arrive anyway take the note's place.
    m.addRuns(Runs{{{7, 1}, {}}});
    // The count stays at 1 because the note leaves as the run comes in.
    QCOMPARE(m.rowCount(), 1);
    QVERIFY(!m.isNoneRow(0));
    QCOMPARE(m.rowAt(0)->at[0], std::int64_t{7});
    // A new pair starts without it, a finished one with rows never has it.
    m.showRuns();
    m.addRuns(Runs{{{9, 1}, {}}});
    m.setFinished();
    QCOMPARE(m.rowCount(), 1);
    QVERIFY(!m.isNoteRow(0));
}

void DifferenceListModelTest::bytesFromACallback()
{
    Model m;
    m.showRuns();
    // The callback supplies the byte columns in place of the bytes held with the run, which are
    // empty here. The file index counts from 0, and with no shift both files are at 7.
    m.setBytesText([](const compare::Hunk& row, int file) {
        return QStringLiteral("file %1 at %2").arg(file + 1).arg(row.at[file]);
    });
    m.addRuns(Runs{{{7, 1}, {}}});
    QCOMPARE(text(m, 0, Model::Bytes1Column), QStringLiteral("file 1 at 7"));
    QCOMPARE(text(m, 0, Model::Bytes2Column), QStringLiteral("file 2 at 7"));
}

void DifferenceListModelTest::englishTexts()
{
    ui::installTranslations(QLocale::c());
    Model m(nullptr, 1);
    m.showRuns();
    // With a bound of 1 the second run goes into the counting row, so one call yields both texts.
    m.addRuns(Runs{{{7, 1}, {}}, {{9, 1}, {}}});
    const QString kind = text(m, 0, Model::KindColumn);
    const QString more = text(m, 1, Model::KindColumn);
    const QString header = m.headerData(Model::Offset1Column, Qt::Horizontal).toString();
    // The texts are fetched first and compared after the language is put back: a failed QCOMPARE
    // leaves the function at once and would otherwise keep English for the tests that follow.
    ui::installTranslations(QLocale::system());
    QCOMPARE(kind, QStringLiteral("differs"));
    QCOMPARE(more, QStringLiteral("… 1 more (the list holds the first 1)"));
    QCOMPARE(header, QStringLiteral("Offset 1"));
    // Called without a model, and after the switch back, so the kind is no longer in English.
    QCOMPARE(Model::kindText(compare::Hunk{compare::HunkKind::Deleted, {0, 0}, 1, {}}, true), QString::fromUtf8("削除"));
}

QTEST_MAIN(DifferenceListModelTest)
#include "differencelistmodel_test.moc"
