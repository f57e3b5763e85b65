// The window's editing: off until allowed, a difference copied across from
// the Edit menu, undo and redo, the changed file named in the title and its
// status line, the safe save (a new file renamed over the old, its mode
// kept), a save refused over a file changed on disk or into a folder that
// cannot take it, and Save / Discard / Cancel before changes go.
#include "TempDir.h"
#include "TestForm.h"
#include "dump/PageRenderer.h"
#include "patch/PatchApplier.h"
#include "platform/SafeSave.h"
#include "ui/DumpPanel.h"
#include "ui/EditCommands.h"
#include "ui/PairOverview.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;
using Choice = ui::EditCommands::Choice;

namespace {

QAction* action(TestForm& form, const char* name)
{
    auto* a = form.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

QString statusOf(TestForm& form, int slot)
{
    return form.findChild<QStatusBar*>(QStringLiteral("StatusBar%1").arg(slot + 1))->toolTip();
}

/// The aligned comparison on or off, whatever the settings remember.
void setAligned(TestForm& form, bool on)
{
    if (action(form, "AlignedMode1")->isChecked() != on)
        action(form, "AlignedMode1")->trigger();
    QTRY_VERIFY(!form.pairOverview().running());
}

/// A click on byte k of the first row of slot's panel.
void clickByte(TestForm& form, int slot, int k)
{
    auto* panel = form.findChild<ui::DumpPanel*>(QStringLiteral("PaintBox%1").arg(slot + 1));
    const dump::PanelGrid g = dump::measureGrid(panel->canvas());
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(g.cellX(k) + g.unit(), g.rowY(0) + g.pitch() / 2));
}

/// Characters typed into the window, one key press each, as an input
/// method hands them over (QTest's key clicks take ASCII alone).
void typeText(TestForm& form, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&form, &press);
    }
}

/// A window on "abcdefgh" and "abXdefgh" with editing allowed and the
/// differing byte copied down: the lower file is changed and not saved.
std::unique_ptr<TestForm> withLowerChanged(const TempDir& dir, std::string& a, std::string& b)
{
    a = dir.write("a.bin", "abcdefgh");
    b = dir.write("b.bin", "abXdefgh");
    auto form = makeForm({a, b});
    action(*form, "Editing1")->trigger();
    setAligned(*form, false);
    clickByte(*form, 1, 2);
    action(*form, "CopyDown1")->trigger();
    return form;
}

/// Upper: random bytes. Lower: the same with a change, two insertions and
/// a deletion.
struct Pair {
    std::string upper, lower;
    Pair()
    {
        std::mt19937 rng(5);
        upper.resize(0x6000);
        for (char& c : upper)
            c = static_cast<char>(rng());
        lower = upper.substr(0, 0x800) + "INSERTED" + upper.substr(0x800, 0x1000) + "CHANGED!" +
                upper.substr(0x1808, 0x2000) + std::string(300, 'z') + upper.substr(0x3808, 0x1000) + upper.substr(0x4a08);
    }
};

} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void nothingIsWrittenUntilEditingIsAllowed();
    void copyingEveryHunkDownThenSavingMakesTheLowerFileTheUpper();
    void aSaveOverAFileChangedOnDiskIsRefused();
    void aSaveThatCannotBeWrittenSaysSoAndKeepsTheChanges();
    void changesAreAskedAboutBeforeTheyGo();
    void typingWritesHexDigitsOrTheTextColumnsCharacters();
    void differencesSavedAsAPatchRebuildTheLowerFile_data();
    void differencesSavedAsAPatchRebuildTheLowerFile();
};

void EditCommandsTest::nothingIsWrittenUntilEditingIsAllowed()
{
    TempDir dir;
    const std::string a = dir.write("a.bin", "abcdefgh"), b = dir.write("b.bin", "abXdefgh");
    auto form = makeForm({a, b});
    auto* editing = form->findChild<QLabel*>(QStringLiteral("Editing"));
    QVERIFY(!editing || editing->isHidden());
    QVERIFY(!action(*form, "Editing1")->isChecked());
    action(*form, "CopyDown1")->trigger();
    QTest::keyClicks(form.get(), QStringLiteral("41"));
    QCOMPARE(readFile(b), std::string("abXdefgh"));
    QVERIFY(!form->viewer().modified(1));
    QVERIFY(form->beeps >= 1);
    QVERIFY(!action(*form, "Undo1")->isEnabled());
    QVERIFY(!action(*form, "Save1")->isEnabled());

    action(*form, "Editing1")->trigger();
    editing = form->findChild<QLabel*>(QStringLiteral("Editing"));
    QVERIFY(editing && !editing->isHidden());
    QCOMPARE(editing->property("wholeText").toString(), QStringLiteral("編集可"));
}

void EditCommandsTest::copyingEveryHunkDownThenSavingMakesTheLowerFileTheUpper()
{
    TempDir dir;
    const Pair pair;
    const std::string a = dir.write("upper.bin", pair.upper), b = dir.write("lower.bin", pair.lower);
    QCOMPARE(::chmod(b.c_str(), 0640), 0);
    const ino_t before = inodeOf(b);
    auto form = makeForm({a, b});
    action(*form, "Editing1")->trigger();
    setAligned(*form, true);
    QVERIFY(form->viewer().alignment() && form->viewer().alignment()->complete());
    const std::size_t hunks = form->viewer().alignment()->size();
    QVERIFY(hunks >= 4);
    for (std::size_t i = 0; i < hunks; ++i) {
        action(*form, "NextDiff1")->trigger();
        QTRY_VERIFY(!form->busy());
        action(*form, "CopyDown1")->trigger();
    }
    QCOMPARE(form->viewer().alignment()->size(), std::size_t{0});
    QVERIFY(form->windowTitle().contains(QStringLiteral("lower.bin")));
    QVERIFY(form->windowTitle().contains(QStringLiteral("未保存の変更あり")));
    QVERIFY(statusOf(*form, 1).endsWith(QStringLiteral("[未保存の変更あり]")));
    QVERIFY(!statusOf(*form, 0).contains(QStringLiteral("未保存")));
    QCOMPARE(readFile(b), pair.lower); // nothing written before the save

    // Undo takes every hunk back, redo makes them again.
    for (std::size_t i = 0; i < hunks; ++i)
        action(*form, "Undo1")->trigger();
    QCOMPARE(form->viewer().alignment()->size(), hunks);
    QVERIFY(!form->viewer().modified(1));
    QCOMPARE(form->windowTitle(), QStringLiteral("Duoscope.exe  Ver 1.2  2004.2"));
    for (std::size_t i = 0; i < hunks; ++i)
        action(*form, "Redo1")->trigger();
    QCOMPARE(form->viewer().alignment()->size(), std::size_t{0});

    action(*form, "Save1")->trigger();
    QTRY_VERIFY(!form->busy());
    QVERIFY2(form->errors.isEmpty(), qPrintable(form->errors.join('\n')));
    QVERIFY(readFile(b) == pair.upper);
    QVERIFY(inodeOf(b) != before); // a new file, renamed into place
    struct stat st {};
    QCOMPARE(::stat(b.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t{0640});
    QVERIFY(!form->viewer().modified(1));
    QCOMPARE(form->windowTitle(), QStringLiteral("Duoscope.exe  Ver 1.2  2004.2"));
    QVERIFY(!statusOf(*form, 1).contains(QStringLiteral("未保存")));
    QCOMPARE(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void EditCommandsTest::aSaveOverAFileChangedOnDiskIsRefused()
{
    TempDir dir;
    std::string a, b;
    auto form = withLowerChanged(dir, a, b);
    QCOMPARE(form->viewer().cursor().at, 2);
    QCOMPARE(form->viewer().cursor().slot, 1);
    QVERIFY(form->viewer().modified(1));

    // Another program writes the file meanwhile (same length, a later time).
    {
        std::ofstream out(b, std::ios::binary | std::ios::trunc);
        out << "OTHERPRG";
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {2'000'000'000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, b.c_str(), times, 0), 0);
    form->answerOk = false; // not under another name either
    action(*form, "Save1")->trigger();
    QTRY_VERIFY(!form->busy());
    QCOMPARE(form->questions.size(), 1);
    QVERIFY2(form->questions.front().contains(QStringLiteral("変更されたか")), qPrintable(form->questions.front()));
    QCOMPARE(readFile(b), std::string("OTHERPRG"));
    QVERIFY(form->viewer().modified(1)); // the changes stay
}

void EditCommandsTest::aSaveThatCannotBeWrittenSaysSoAndKeepsTheChanges()
{
    TempDir dir;
    std::string a, b;
    auto form = withLowerChanged(dir, a, b);
    // A folder that takes no new file, whoever runs the test.
    form->savePaths = {"/proc/duoscope-cannot-be-here.bin"};
    action(*form, "SaveAs1")->trigger();
    QTRY_VERIFY(!form->busy());
    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors.front().contains(QStringLiteral("保存できません")) &&
                 form->errors.front().contains(QStringLiteral("duoscope-cannot-be-here.bin")),
             qPrintable(form->errors.front()));
    QVERIFY(form->viewer().modified(1));
    QCOMPARE(readFile(b), std::string("abXdefgh"));

    // Not over the file the other panel holds.
    form->errors.clear();
    form->savePaths = {a};
    action(*form, "SaveAs1")->trigger();
    QTRY_VERIFY(!form->busy());
    QCOMPARE(form->errors.size(), 1);
    QVERIFY2(form->errors.front().contains(QStringLiteral("もう一方のパネル")), qPrintable(form->errors.front()));
    QCOMPARE(readFile(a), std::string("abcdefgh"));
    QVERIFY(form->viewer().modified(1));

    // Save As into a folder that can take it: the slot holds the new file.
    const std::string copy = dir.path() + "/copy.bin";
    form->savePaths = {copy};
    action(*form, "SaveAs1")->trigger();
    QTRY_VERIFY(!form->busy());
    QCOMPARE(readFile(copy), std::string("abcdefgh"));
    QCOMPARE(readFile(b), std::string("abXdefgh"));
    QCOMPARE(form->viewer().state().slot[1].fileName, copy);
    QVERIFY(!form->viewer().modified(1));
}

void EditCommandsTest::changesAreAskedAboutBeforeTheyGo()
{
    TempDir dir;
    std::string a, b;
    auto form = withLowerChanged(dir, a, b);
    const std::string c = dir.write("c.bin", "another");
    form->show();
    QVERIFY(form->viewer().modified(1));

    // Opening another file into the changed panel: Cancel keeps all.
    form->saveAnswers = {Choice::Cancel};
    form->viewer().openInto(1, c);
    QCOMPARE(form->saveQuestions.size(), 1);
    QVERIFY(form->saveQuestions.front().contains(QStringLiteral("b.bin")));
    QCOMPARE(form->viewer().state().slot[1].fileName, b);
    QVERIFY(form->viewer().modified(1));

    // Quit: Cancel keeps the window; Save writes the file, then it closes.
    form->saveAnswers = {Choice::Cancel};
    action(*form, "QuitQ2")->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(form->viewer().modified(1));
    form->saveAnswers = {Choice::Save};
    action(*form, "QuitQ2")->trigger();
    QCOMPARE(readFile(b), std::string("abcdefgh"));
    QVERIFY(!form->isVisible());
}

// Hex digits over a hex cell; characters over the text column, as the
// bytes of its encoding (Shift_JIS: a half-width katakana one byte, a kanji
// two); a character the encoding lacks changes nothing.
void EditCommandsTest::typingWritesHexDigitsOrTheTextColumnsCharacters()
{
    TempDir dir;
    const std::string a = dir.write("a.bin", std::string(16, '.'));
    auto form = makeForm({a});
    action(*form, "Editing1")->trigger();
    clickByte(*form, 0, 1);
    QTest::keyClicks(form.get(), QStringLiteral("4a"));
    QCOMPARE(form->viewer().state().cursor.at, 2);

    auto* panel = form->findChild<ui::DumpPanel*>(QStringLiteral("PaintBox1"));
    const dump::PanelGrid g = dump::measureGrid(panel->canvas());
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(g.textX() + 4 * g.unit() + g.unit() / 2, g.rowY(0) + g.pitch() / 2));
    QCOMPARE(form->viewer().state().cursor.at, 4);
    typeText(*form, QString::fromUtf8("Zｱ本"));
    const int beeps = form->beeps;
    typeText(*form, QString::fromUtf8("ẞ")); // no character of code page 932
    QCOMPARE(form->beeps, beeps + 1);
    const dump::Panel& p = form->viewer().state().panel[0];
    std::string content(static_cast<std::size_t>(p.fileLen), '\0');
    platform::readAt(p.handle.source(), 0, content.data(), p.fileLen);
    QCOMPARE(content, std::string(".J..Z\xB1\x96\x7B........", 16));
}

void EditCommandsTest::differencesSavedAsAPatchRebuildTheLowerFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("aligned");
    QTest::newRow("vcdiff, aligned") << "d.vcdiff" << true;
    QTest::newRow("bps, aligned") << "d.bps" << true;
    QTest::newRow("bps, plain") << "d.BPS" << false;
    QTest::newRow("ips, plain") << "d.ips" << false;
}

// The patch turns the upper file into the lower one as the window holds
// it, edits included: applied to the upper file it gives those bytes.
void EditCommandsTest::differencesSavedAsAPatchRebuildTheLowerFile()
{
    QFETCH(QString, name);
    QFETCH(bool, aligned);
    TempDir dir;
    const Pair pair;
    const std::string a = dir.write("upper.bin", pair.upper), b = dir.write("lower.bin", pair.lower);
    auto form = makeForm({a, b});
    setAligned(*form, aligned);
    action(*form, "Editing1")->trigger();
    clickByte(*form, 1, 3);
    QTest::keyClicks(form.get(), QStringLiteral("5a")); // an edit not saved goes into the patch too
    std::string lower = pair.lower;
    lower[3] = 0x5A;
    QTRY_VERIFY(!form->pairOverview().running());

    const std::string patchPath = dir.path() + "/" + name.toStdString();
    form->savePaths = {patchPath};
    action(*form, "SavePatch1")->trigger();
    QTRY_VERIFY(!form->busy());
    QVERIFY2(form->errors.isEmpty(), qPrintable(form->errors.join('\n')));

    const std::string out = dir.path() + "/rebuilt.bin";
    const int patchFd = ::open(patchPath.c_str(), O_RDONLY);
    const int sourceFd = ::open(a.c_str(), O_RDONLY);
    QVERIFY(patchFd >= 0 && sourceFd >= 0);
    struct stat ps {};
    ::fstat(patchFd, &ps);
    platform::saveStreamed(out, [&](int fd) {
        patch::TargetOutput target(fd, out);
        patch::applyPatch({patchFd, ps.st_size, patchPath, 1}, {sourceFd, static_cast<std::int64_t>(pair.upper.size()), a, 2},
                          target, true);
    });
    ::close(patchFd);
    ::close(sourceFd);
    QVERIFY(readFile(out) == lower);
    QCOMPARE(readFile(b), pair.lower); // the lower file itself is not saved
}

QTEST_MAIN(EditCommandsTest)
#include "editcommands_test.moc"
