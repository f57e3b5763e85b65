// The window with odd inputs: pseudo-files, the same file twice, names that
// code page 932 cannot hold, paths longer than the status line, the last
// page, a file dialog that must leave nothing on disk, and files that change
// on disk while open.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/NavigationCommands.h"
#include "ui/PairOverview.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

using testing_support::contentOf;

namespace {

QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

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

/// A window whose error box, while it is "open", lets something else run,
/// as a job's end does in the box's own event loop.
class WindowWithABusyBox : public TestForm {
public:
    std::function<void()> whileOpen;

protected:
    void errorBox(const QString& text) override
    {
        TestForm::errorBox(text);
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
    }
};

/// Sets the time path was last written, in nanoseconds since the epoch.
bool setWritten(const std::string& path, qint64 ns)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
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
    void aFileThatChangesWhileOpen_data();
    void aFileThatChangesWhileOpen();
    void oneChangeIsToldOnce();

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
    QCOMPARE(statusBar(*form, 0)->currentMessage().mid(1, 13), QStringLiteral("/proc/version"));
    QCOMPARE(form->viewer().state().panel[0].fileLen, static_cast<std::int64_t>(version.size()));
    QCOMPARE(form->viewer().state().panel[1].fileLen, static_cast<std::int64_t>(version.size()));
    // The same page from the pseudo-file and from its copy.
    QCOMPARE(form->viewer().clipboardText(0).substr(13), form->viewer().clipboardText(1).substr(copy.size()));

    // Two pseudo-files that differ: Shift+F6 from the second page finds their
    // differences. (/proc/filesystems and /proc/version differ from 0 on.)
    auto two = makeForm({"/proc/filesystems", "/proc/version"});
    QVERIFY(two->errors.isEmpty());
    two->viewer().moveTo(0x100);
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
    const testing_support::LanguageScope english(QLocale::c());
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
        << QByteArray("Größe ä.bin") << QStringLiteral("Größe ä.bin") << QStringLiteral("Größe ä.bin");
    QTest::newRow("Shift_JIS bytes") << QByteArray("\x83\x66\x81\x5B\x83\x5E.bin") << QStringLiteral("データ.bin")
                                     << QStringLiteral("データ.bin");
    QTest::newRow("neither") << QByteArray("a\xFD" "b.bin") << QStringLiteral("a\uFFFDb.bin")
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
    QCOMPARE(statusBar(*form, 0)->currentMessage(), QLatin1Char(' ') + folder + QLatin1Char('/') + shown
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
    const QString whole = QLatin1Char(' ') + u(path) + QStringLiteral(" (10 / $A バイト)");
    QVERIFY2(shown.endsWith(QStringLiteral("/end.bin (10 / $A バイト)")), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(bar->fontMetrics().horizontalAdvance(shown) <= bar->width() - 18, qPrintable(shown));
    QCOMPARE(bar->toolTip(), whole);
    QCOMPARE(copiedName(*form, 0), u(path)); // the clipboard keeps the path whole

    // A short path is shown as it is.
    const auto near = dir.write("near.bin", "x");
    auto plain = makeForm({near});
    QCOMPARE(statusBar(*plain, 0)->currentMessage(), QLatin1Char(' ') + u(near) + QStringLiteral(" (1 / $1 バイト)"));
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

void OddInputsTest::aFileThatChangesWhileOpen_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<qint64>>("stops"); // F6 from 0 until it stays
    QTest::addColumn<bool>("said");
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("end");
    // 1024 bytes each, differing at $64, $258 and $384. F6 passes over $64,
    // on the first page already, and lands two rows above each later row.
    const QString three = QStringLiteral("相違 3 バイト / 最初 $64");
    QTest::newRow("second truncated") << 1 << "truncate" << 700 << QList<qint64>{560, 656} << true
                                      << QStringLiteral("相違 326 バイト / 最初 $64") << qint64{768};
    QTest::newRow("first truncated") << 0 << "truncate" << 700 << QList<qint64>{560} << true
                                     << QStringLiteral("相違 326 バイト / 最初 $64") << qint64{512};
    QTest::newRow("second grown") << 1 << "grow" << 1500 << QList<qint64>{560, 864} << true
                                  << QStringLiteral("相違 479 バイト / 最初 $64") << qint64{768};
    QTest::newRow("first grown") << 0 << "grow" << 1500 << QList<qint64>{560, 864, 992} << true
                                 << QStringLiteral("相違 479 バイト / 最初 $64") << qint64{1280};
    QTest::newRow("second deleted") << 1 << "delete" << 1024 << QList<qint64>{560, 864} << false << three
                                    << qint64{768};
    // A new file in the old one's place (what a save does) is taken up:
    // "abc" differs from the other file's first three bytes, and its tail is
    // the rest of the run from 0.
    QTest::newRow("first renamed over") << 0 << "rename" << 3 << QList<qint64>{} << true
                                        << QStringLiteral("相違 1024 バイト / 最初 $0") << qint64{0};
}

// Truncated, grown or renamed over: one message naming the file, the status
// line, the count and F6 on the new length; deleted: the open file stays
// what it was and nothing is said.
void OddInputsTest::aFileThatChangesWhileOpen()
{
    QFETCH(int, slot);
    QFETCH(QString, how);
    QFETCH(int, length);
    QFETCH(QList<qint64>, stops);
    QFETCH(bool, said);
    QFETCH(QString, count);
    QFETCH(qint64, end);
    TempDir dir;
    std::string bytes(1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    std::string other = bytes;
    for (std::size_t at : {100, 600, 900})
        other[at] = static_cast<char>(other[at] ^ 0x55);
    const std::string paths[2] = {dir.write("first.bin", bytes), dir.write("second.bin", other)};
    auto form = makeForm({paths[0], paths[1]});
    auto* countLabel = form->findChild<QLabel*>(QStringLiteral("DiffCount"));
    QTRY_COMPARE(countLabel->text(), QStringLiteral("相違 3 バイト / 最初 $64"));

    const std::string& path = paths[slot];
    if (how == QLatin1String("truncate")) {
        QCOMPARE(::truncate(path.c_str(), length), 0);
    } else if (how == QLatin1String("grow")) {
        std::ofstream(path, std::ios::binary | std::ios::app) << std::string(static_cast<std::size_t>(length) - 1024, 'z');
    } else if (how == QLatin1String("delete")) {
        QCOMPARE(::unlink(path.c_str()), 0);
    } else {
        const std::string shorter = dir.write("shorter.bin", "abc");
        QCOMPARE(::rename(shorter.c_str(), path.c_str()), 0);
    }

    QList<qint64> seen;
    for (int k = 0; k < 10; ++k) {
        const qint64 before = form->viewer().state().slot[0].offset;
        action(*form, "NextDiff1")->trigger();
        QTRY_VERIFY(!form->busy());
        const qint64 now = form->viewer().state().slot[0].offset;
        if (now == before)
            break;
        seen << now;
    }
    QCOMPARE(seen, stops);
    QTRY_COMPARE(countLabel->text(), count);
    QVERIFY(statusBar(*form, slot)->currentMessage().endsWith(
        QStringLiteral(" (%1 / $%2 バイト)").arg(length).arg(QString::number(length, 16).toUpper())));

    action(*form, "KeyEnd")->trigger();
    QCOMPARE(form->viewer().state().slot[0].offset, end);
    QCOMPARE(copiedName(*form, slot), u(path));
    if (said) {
        QCOMPARE(form->errors.size(), 1);
        QVERIFY2(form->errors.front().contains(u(path)) && form->errors.front().contains(QStringLiteral("ディスク上で変更されました")),
                 qPrintable(form->errors.front()));
    } else {
        QVERIFY2(form->errors.isEmpty(), qPrintable(form->errors.join(QLatin1Char('\n'))));
    }
}

// Truncating a file sets its length, then its time of writing once or twice
// more while the call runs (ext4 does so for a large file), and each step
// is seen by whichever command or job looks next, also while the box about
// the first is open. The window tells of that once; a writing well after
// it, or another length, is a change of its own.
void OddInputsTest::oneChangeIsToldOnce()
{
    TempDir dir;
    const std::string a = dir.write("a.bin", std::string(4096, 'a'));
    const std::string b = dir.write("b.bin", std::string(4096, 'b'));
    WindowWithABusyBox form;
    form.startWith({a, b});
    QTRY_VERIFY(!form.pairOverview().counting());
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    const auto noticed = [&](const char* command) {
        action(form, command)->trigger();
        // -1 when the command never ends.
        return QTest::qWaitFor([&] { return !form.busy(); }, 20000) ? static_cast<int>(form.errors.size()) : -1;
    };

    QCOMPARE(::truncate(b.c_str(), 1000), 0);
    form.whileOpen = [&] { // the next step, seen while the box is open
        QVERIFY(setWritten(b, now + 300'000'000));
        QVERIFY(form.viewer().takeNewLengths());
    };
    QCOMPARE(noticed("NextDiff1"), 1);
    QVERIFY(setWritten(b, now + 100'000'000)); // the last step, after the box
    QCOMPARE(noticed("KeyDown"), 1);
    QCOMPARE(form.viewer().state().panel[1].fileLen, 1000);
    QVERIFY(form.errors.front().contains(QStringLiteral("1,000")) || form.errors.front().contains(QStringLiteral("1000")));

    QVERIFY(setWritten(b, now + 60'000'000'000)); // written again, later
    QCOMPARE(noticed("KeyUp"), 2);
    QCOMPARE(::truncate(b.c_str(), 500), 0); // another length
    QCOMPARE(noticed("NextDiff1"), 3);
    QCOMPARE(::truncate(a.c_str(), 500), 0); // the other file
    QCOMPARE(noticed("KeyDown"), 4);
}

QTEST_MAIN(OddInputsTest)
#include "odd_inputs_test.moc"
