// The window with odd inputs: pseudo-files, the same file twice, names that
// code page 932 cannot hold, paths longer than the status line, the last
// page, and a file dialog that must leave nothing on disk.
#include "TempDir.h"
#include "TestForm.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStatusBar>
#include <QtTest>

#include <fstream>
#include <memory>
#include <unistd.h>

using testing_support::TempDir;
using testing_support::TestForm;

using testing_support::contentOf;

namespace {

QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

std::unique_ptr<TestForm> makeForm(const std::vector<std::string>& paths)
{
    auto form = std::make_unique<TestForm>();
    form->FormCreate(paths);
    return form;
}

QStatusBar* statusBar(TestForm& form, int slot)
{
    return form.findChild<QStatusBar*>(QStringLiteral("StatusBar%1").arg(slot + 1));
}

QAction* action(TestForm& form, const char* name)
{
    auto* a = form.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qWarning("no action %s", name);
    return a;
}

/// The first line a copy of slot puts on the clipboard.
QString copiedName(TestForm& form, int slot)
{
    action(form, slot == 0 ? "N1A1" : "N2B1")->trigger();
    return QGuiApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0);
}


} // namespace

class OddInputsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pseudoFilesShowTheirRealLength();
    void theSameFileTwiceIsAlreadyOpen_data();
    void theSameFileTwiceIsAlreadyOpen();
    void namesShowAndCopyWhole_data();
    void namesShowAndCopyWhole();
    void aLongPathKeepsTheLengthVisible();
    void endGoesToTheLastPage();
    void theOpenDialogWritesNothing();

private:
    TempDir home_;
};

// Qt's state would be written under these; set before any dialog exists, so
// a write would land where the last test looks.
void OddInputsTest::initTestCase()
{
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_.path() + "/config"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home_.path() + "/data"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home_.path() + "/cache"));
}

void OddInputsTest::pseudoFilesShowTheirRealLength()
{
    const std::string version = contentOf("/proc/version");
    QVERIFY(!version.empty());
    TempDir dir;
    const auto copy = dir.write("version.copy", version);
    auto form = makeForm({"/proc/version", copy});
    QVERIFY2(form->errors.isEmpty(), qPrintable(form->errors.join(QLatin1Char('\n'))));
    const QString length = QStringLiteral(" (%1 / $%2 バイト)")
                               .arg(version.size())
                               .arg(QString::number(version.size(), 16).toUpper());
    QVERIFY2(statusBar(*form, 0)->currentMessage().endsWith(length), qPrintable(statusBar(*form, 0)->currentMessage()));
    QCOMPARE(statusBar(*form, 0)->currentMessage().mid(1, 13), QStringLiteral("/PROC/VERSION"));
    QCOMPARE(form->viewer().state().panel[0].fileLen, static_cast<std::int64_t>(version.size()));
    QCOMPARE(form->viewer().state().panel[1].fileLen, static_cast<std::int64_t>(version.size()));
    // The same page from the pseudo-file and from its copy.
    QCOMPARE(form->viewer().ExportText(0).substr(13), form->viewer().ExportText(1).substr(copy.size()));

    // Two pseudo-files that differ: Shift+F6 from the second page finds their
    // differences. (/proc/filesystems and /proc/version differ from 0 on.)
    auto two = makeForm({"/proc/filesystems", "/proc/version"});
    QVERIFY(two->errors.isEmpty());
    two->viewer().MoveTo(0x100);
    action(*two, "PrevDiff1")->trigger();
    QTRY_VERIFY(two->viewer().state().slot[0].offset < 0x100);
    QVERIFY(two->errors.isEmpty());
}

void OddInputsTest::theSameFileTwiceIsAlreadyOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same path") << QStringLiteral("same");
    QTest::newRow("hard link") << QStringLiteral("hard");
    QTest::newRow("symbolic link") << QStringLiteral("soft");
}

void OddInputsTest::theSameFileTwiceIsAlreadyOpen()
{
    QFETCH(QString, how);
    TempDir dir;
    const auto path = dir.write("one.bin", "abc");
    std::string second = path;
    if (how != QLatin1String("same")) {
        second = dir.path() + "/" + how.toStdString();
        QCOMPARE(how == QLatin1String("hard") ? ::link(path.c_str(), second.c_str())
                                              : ::symlink(path.c_str(), second.c_str()),
                 0);
    }
    auto form = makeForm({path, second});
    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors[0].contains(QStringLiteral("already open in the other panel")), qPrintable(form->errors[0]));
    QVERIFY2(form->errors[0].contains(u(second)), qPrintable(form->errors[0]));
    QCOMPARE(form->viewer().state().fileFlags, 1);
}

void OddInputsTest::namesShowAndCopyWhole_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copied");
    QTest::newRow("UTF-8 outside code page 932")
        << QByteArray("Größe ä.bin") << QStringLiteral("GRößE ä.BIN") << QStringLiteral("Größe ä.bin");
    QTest::newRow("Shift_JIS bytes") << QByteArray("\x83\x66\x81\x5B\x83\x5E.bin") << QStringLiteral("データ.BIN")
                                     << QStringLiteral("データ.bin");
    QTest::newRow("neither") << QByteArray("a\xFD" "b.bin") << QStringLiteral("A\uFFFDB.BIN")
                             << QStringLiteral("a\uFFFDb.bin");
}

void OddInputsTest::namesShowAndCopyWhole()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, copied);
    TempDir dir;
    const auto path = dir.write(name.toStdString(), "abc");
    auto form = makeForm({path});
    QVERIFY(form->errors.isEmpty());
    const QString folder = u(dir.path());
    QCOMPARE(statusBar(*form, 0)->currentMessage(), QLatin1Char(' ') + folder.toUpper() + QLatin1Char('/') + shown
                                                        + QStringLiteral(" (3 / $3 バイト)"));
    QCOMPARE(copiedName(*form, 0), folder + QLatin1Char('/') + copied);
    QCOMPARE(form->viewer().state().slot[0].fileName, path); // the stored path keeps its bytes
}

void OddInputsTest::aLongPathKeepsTheLengthVisible()
{
    TempDir dir;
    std::string folder = dir.path();
    for (int i = 0; i < 4; ++i) {
        folder += "/" + std::string(60, static_cast<char>('a' + i));
        QVERIFY(QDir().mkpath(u(folder)));
    }
    const auto path = folder + "/end.bin";
    std::ofstream(path) << "0123456789";
    auto form = makeForm({path});
    QStatusBar* bar = statusBar(*form, 0);
    const QString shown = bar->currentMessage();
    const QString whole = QLatin1Char(' ') + u(path).toUpper() + QStringLiteral(" (10 / $A バイト)");
    QVERIFY2(shown.endsWith(QStringLiteral("/END.BIN (10 / $A バイト)")), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(bar->fontMetrics().horizontalAdvance(shown) <= bar->width() - 18, qPrintable(shown));
    QCOMPARE(bar->toolTip(), whole);
    QCOMPARE(copiedName(*form, 0), u(path)); // the clipboard keeps the path whole

    // A short path is shown as it is.
    const auto near = dir.write("near.bin", "x");
    auto plain = makeForm({near});
    QCOMPARE(statusBar(*plain, 0)->currentMessage(), QLatin1Char(' ') + u(near).toUpper() + QStringLiteral(" (1 / $1 バイト)"));
}

void OddInputsTest::endGoesToTheLastPage()
{
    TempDir dir;
    struct Case {
        int length;
        qint64 last;
    };
    // 1000 bytes: pages at 0, $100, $200, $300; $300 holds the last byte.
    for (const Case c : {Case{1000, 0x300}, Case{0x400, 0x300}, Case{0x401, 0x400}, Case{1, 0}, Case{0, 0}}) {
        const auto path = dir.write("f" + std::to_string(c.length), std::string(static_cast<std::size_t>(c.length), 'x'));
        auto form = makeForm({path});
        for (const char* key : {"KeyEnd", "KeyCtrlEnd"}) {
            action(*form, "KeyHome")->trigger();
            QCOMPARE(form->viewer().state().slot[0].offset, 0);
            action(*form, key)->trigger();
            QCOMPARE(form->viewer().state().slot[0].offset, c.last);
        }
    }
    auto form = makeForm({});
    QCOMPARE(action(*form, "KeyEnd")->shortcut(), QKeySequence(Qt::Key_End));
    QCOMPARE(action(*form, "KeyCtrlEnd")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_End));
    action(*form, "KeyEnd")->trigger(); // nothing open: nothing happens
    QVERIFY(form->errors.isEmpty());
}

// Qt's file dialog saves its history and the folders looked at when it is
// destroyed; none of it may reach the disk.
void OddInputsTest::theOpenDialogWritesNothing()
{
    TempDir dir;
    const auto file = dir.write("seen.bin", "abc");
    {
        auto form = makeForm({});
        form->onDialog = [&](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            dialog.open();
            dialog.setDirectory(u(dir.path()));
            dialog.selectFile(u(file));
            QTest::qWait(50);
            dialog.reject();
            return false;
        };
        action(*form, "Select1A1")->trigger();
        action(*form, "Select2B1")->trigger();
        QCOMPARE(form->dialogsSeen.size(), 2);
    } // the dialogs go with the window
    QStringList written;
    QDirIterator it(u(home_.path()), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
}

QTEST_MAIN(OddInputsTest)
#include "odd_inputs_test.moc"
