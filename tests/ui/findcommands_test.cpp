// The find commands of the window: the dialog, the match shown in the
// page's third row and marked, and stepping with F3 / Shift+F3.
#include "TempDir.h"
#include "TestForm.h"
#include "ui/FindCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

using testing_support::TempDir;
using testing_support::TestForm;
using testing_support::makeForm;

namespace {

void runCommand(TestForm& form, const char* name)
{
    form.findChild<QAction*>(QLatin1String(name))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000);
}

/// Answers the find dialog as a user would: types the pattern, picks hex or
/// text and presses Return. Keeps what the dialog showed.
struct Answer {
    explicit Answer(QString typed, bool asHex = false, int inSlot = 0) : pattern(std::move(typed)), hex(asHex), slot(inSlot) {}

    QString pattern;
    bool hex = false;
    int slot = 0;
    QString error;      ///< the dialog's message after Return
    bool patternFocused = false;

    bool operator()(QDialog& dialog)
    {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("FindPattern"));
        patternFocused = dialog.focusWidget() == field;
        field->setText(pattern);
        dialog.findChild<QRadioButton*>(hex ? QStringLiteral("FindHex") : QStringLiteral("FindText"))->setChecked(true);
        dialog.findChild<QComboBox*>(QStringLiteral("FindSlot"))->setCurrentIndex(slot);
        dialog.show(); // as exec() would; Return goes to the default button then
        QTest::keyClick(field, Qt::Key_Return);
        dialog.hide();
        error = dialog.findChild<QLabel*>(QStringLiteral("FindError"))->text();
        return dialog.result() == QDialog::Accepted;
    }
};

std::int64_t page(TestForm& f, int slot) { return f.viewer().state().slot[slot].offset; }
dump::ByteSpan mark(TestForm& f, int slot) { return f.viewer().state().panel[slot].mark; }

} // namespace

class FindCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void keysAndMenuItems()
    {
        auto form = makeForm({});
        const struct {
            const char* name;
            QKeySequence keys;
        } items[] = {{"Find1", QKeySequence(Qt::CTRL | Qt::Key_F)},
                     {"FindNext1", QKeySequence(Qt::Key_F3)},
                     {"FindPrev1", QKeySequence(Qt::SHIFT | Qt::Key_F3)}};
        for (const auto& item : items) {
            auto* a = form->findChild<QAction*>(QLatin1String(item.name));
            QVERIFY(a);
            QCOMPARE(a->shortcut(), item.keys);
        }
    }

    void hexPatternLandsInTheThirdRowAndF3StepsThroughTheMatches()
    {
        TempDir dir;
        std::string data(0x3000, '\0');
        for (const std::size_t at : {0x15u, 0x1234u, 0x2FFCu})
            data.replace(at, 4, "\xDE\xAD\xBE\xEF");
        auto form = makeForm({dir.write("a", data)});
        Answer answer{QStringLiteral("de ad be ef"), true};
        form->onDialog = std::ref(answer);
        runCommand(*form, "Find1");
        QVERIFY(answer.patternFocused);
        QCOMPARE(answer.error, QString());
        QCOMPARE(page(*form, 0), std::int64_t{0});        // near the start: page 0
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x15, 0x19}));

        runCommand(*form, "FindNext1");
        QCOMPARE(page(*form, 0), std::int64_t{0x1210});   // $1230's row third
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x1234, 0x1238}));
        runCommand(*form, "FindNext1");
        QCOMPARE(page(*form, 0), std::int64_t{0x2FD0});   // the match ends on the last byte
        runCommand(*form, "FindNext1");                   // none after: nothing moves
        QCOMPARE(page(*form, 0), std::int64_t{0x2FD0});
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x2FFC, 0x3000}));
        runCommand(*form, "FindPrev1");
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x1234, 0x1238}));
        runCommand(*form, "FindPrev1");
        runCommand(*form, "FindPrev1");                   // none before
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x15, 0x19}));
        QVERIFY(form->errors.isEmpty());
    }

    void theHexChoiceByItsLetterHoldsForAReturnTypedRightAfter()
    {
        // Only the bytes DE AD BE EF: the text "deadbeef" is nowhere.
        TempDir dir;
        std::string data(0x3000, '\0');
        data.replace(0x2345, 4, "\xDE\xAD\xBE\xEF");
        auto form = makeForm({dir.write("a", data)});
        bool active = false;
        bool hexChecked = false;
        bool patternKeepsFocus = false;
        form->onDialog = [&](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("FindPattern"));
            field->setText(QStringLiteral("deadbeef"));
            dialog.show();
            dialog.activateWindow();
            active = QTest::qWaitForWindowActive(&dialog);
            // Alt+H and Return with no pause between them.
            QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
            hexChecked = dialog.findChild<QRadioButton*>(QStringLiteral("FindHex"))->isChecked();
            patternKeepsFocus = dialog.focusWidget() == field;
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            dialog.hide();
            return dialog.result() == QDialog::Accepted;
        };
        runCommand(*form, "Find1");
        QVERIFY(active);
        QVERIFY(hexChecked);
        QVERIFY(patternKeepsFocus); // the pattern can still be typed
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x2345, 0x2349}));
        QCOMPARE(form->beeps, 0);
    }

    void japaneseTextIsFoundAsShiftJis()
    {
        // Lead bytes $81 pair up from the file's start: the text is a match
        // where its first character starts one, not inside another.
        for (const std::int64_t at : {0x554, 0x555}) {
            TempDir dir;
            std::string data(0x800, '\x81');
            data.replace(static_cast<std::size_t>(at), 6, "\x93\xFA\x96\x7B\x8C\xEA");
            auto form = makeForm({dir.write("a", data)});
            Answer answer{QStringLiteral("日本語")};
            form->onDialog = std::ref(answer);
            runCommand(*form, "Find1");
            if (at % 2 == 0) {
                QCOMPARE(page(*form, 0), std::int64_t{0x530});
                QCOMPARE(mark(*form, 0), (dump::ByteSpan{at, at + 6}));
            } else {
                QCOMPARE(page(*form, 0), std::int64_t{0}); // $81 $93 is one character
                QCOMPARE(mark(*form, 0).end - mark(*form, 0).start, std::int64_t{0});
            }
        }
    }

    void aBadPatternKeepsTheDialogOpenWithTheReason()
    {
        TempDir dir;
        auto form = makeForm({dir.write("a", std::string(100, 'x'))});
        const struct {
            const char* typed;
            bool hex;
            const char* says;
        } cases[] = {{"ABC", true, "odd"}, {"GG", true, "'G' is not a hex digit"}, {"€", false, "cannot be written"}};
        for (const auto& c : cases) {
            Answer answer{QString::fromUtf8(c.typed), c.hex};
            form->onDialog = std::ref(answer);
            runCommand(*form, "Find1");
            QVERIFY2(answer.error.contains(QString::fromUtf8(c.says)), qPrintable(answer.error));
            QCOMPARE(page(*form, 0), std::int64_t{0});
            QCOMPARE(mark(*form, 0), dump::ByteSpan{});
        }
    }

    void inComparisonModeBothPanelsMove()
    {
        TempDir dir;
        std::string a(0x2000, 'a'), b = a;
        b.replace(0x1A37, 3, "XYZ");
        auto form = makeForm({dir.write("a", a), dir.write("b", b)});
        Answer answer{QStringLiteral("xyz"), false, 1};
        form->onDialog = std::ref(answer);
        // ASCII case ignored through the dialog's check box.
        form->onDialog = [&answer](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("FindIgnoreCase"))->setChecked(true);
            return answer(d);
        };
        runCommand(*form, "Find1");
        QCOMPARE(page(*form, 0), std::int64_t{0x1A10});
        QCOMPARE(mark(*form, 1), (dump::ByteSpan{0x1A37, 0x1A3A}));
        QCOMPARE(mark(*form, 0), dump::ByteSpan{});
    }

    // A file cut short after it was opened: the search meets its new end,
    // the window says once that the file changed, and the search runs again
    // on what is left instead of reporting the short read.
    void aFileCutShortIsSearchedAgainOnWhatIsLeft()
    {
        TempDir dir;
        std::string data(0x30000, 'x');
        for (const std::size_t at : {0x1000u, 0x28000u})
            data.replace(at, 4, "\xDE\xAD\xBE\xEF");
        const std::string path = dir.write("a", data);
        auto form = makeForm({path});
        QCOMPARE(::truncate(path.c_str(), 0x20000), 0);
        Answer answer{QStringLiteral("de ad be ef"), true};
        form->onDialog = std::ref(answer);
        form->viewer().moveTo(0x2000);
        const int beeps = form->beeps;
        runCommand(*form, "Find1");
        QTRY_VERIFY_WITH_TIMEOUT(!form->busy(), 20000);
        QCOMPARE(form->errors.size(), 1);
        QVERIFY2(form->errors.front().contains(QStringLiteral("ディスク上で変更されました")), qPrintable(form->errors.front()));
        QCOMPARE(form->viewer().state().panel[0].fileLen, std::int64_t{0x20000});
        QCOMPARE(form->beeps, beeps + 1); // nothing after $2000 in what is left
        runCommand(*form, "FindPrev1");
        QCOMPARE(mark(*form, 0), (dump::ByteSpan{0x1000, 0x1004}));
        QCOMPARE(form->errors.size(), 1);
    }
};

QTEST_MAIN(FindCommandsTest)
#include "findcommands_test.moc"
