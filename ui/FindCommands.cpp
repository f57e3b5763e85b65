/*
 * Runs the window's pattern search, from the dialog to the background job. find() builds a fresh
 * dialog whose OK passes the fields to start(), which turns the typed pattern into bytes and
 * matching rules and stores them. step() repeats the stored search forward or backward from the
 * match shown, so it has work only after a start() that succeeded. Both end in search(), which
 * hands the job its own copies of the stored pattern.
 */
#include "ui/FindCommands.h"

// --- Project ---------------------------------------------------------------
#include "compare/Pattern.h"
#include "text/TextEncoding.h"
#include "ui/ClickAtOnce.h"
#include "ui/MainWindow.h"
#include "ui/TaskRunner.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace ui {

namespace {

/// iconv's name of the encoding the panel's text column reads.
std::string encodingOf(const dump::Panel& panel) { return text::encodingOfCodec(*panel.codec).name; }

} // namespace

// The window is also the QObject parent, so it deletes this object and the reference stays valid
// as long as it is used.
FindCommands::FindCommands(MainWindow& window) : QObject(&window), window_(window) {}

// Fills an empty dialog that the caller owns; the widgets become its children and go with it. The
// starting values come from the last request that was accepted, so a pattern that was refused is
// not offered again.
void FindCommands::fillDialog(QDialog& dialog)
{
    const viewer::DumpState& st = window_.viewer().state();
    dialog.setObjectName(QStringLiteral("FindDialog"));
    dialog.setWindowTitle(tr("検索"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* pattern = new QLineEdit(last_.typed, &dialog);
    pattern->setObjectName(QStringLiteral("FindPattern"));
    pattern->selectAll();
    form->addRow(tr("検索する値(&P):"), pattern);

    auto* text = new QRadioButton(tr("テキスト、テキスト欄の文字コードで(&T)"), &dialog);
    text->setObjectName(QStringLiteral("FindText"));
    auto* hex = new QRadioButton(tr("16進のバイト列 (DE AD BE EF)(&H)"), &dialog);
    hex->setObjectName(QStringLiteral("FindHex"));
    (last_.hex ? hex : text)->setChecked(true);
    layout->addWidget(text);
    layout->addWidget(hex);

    auto* ignoreCase = new QCheckBox(tr("英字の大文字と小文字を区別しない(&I)"), &dialog);
    ignoreCase->setObjectName(QStringLiteral("FindIgnoreCase"));
    ignoreCase->setChecked(last_.ignoreCase);
    layout->addWidget(ignoreCase);
    ClickAtOnce::apply({text, hex, ignoreCase});

    auto* slot = new QComboBox(&dialog);
    slot->setObjectName(QStringLiteral("FindSlot"));
    // The entries are added in slot order because the current index is used directly as the slot
    // number. While comparing, the captions say that both panels move, whichever file is searched.
    slot->addItem(st.comparing() ? tr("ファイル1 (２つのパネルが一緒に移動)") : tr("ファイル1 (上のパネル)"));
    slot->addItem(st.comparing() ? tr("ファイル2 (２つのパネルが一緒に移動)") : tr("ファイル2 (下のパネル)"));
    // Takes the last slot if it still holds a file, otherwise the first loaded one. If slot 1 was
    // searched before and only slot 0 is loaded now, the choice is 0. The final 1 relies on find()
    // having checked that at least one slot is loaded.
    const int preferred = st.loaded(last_.slot) ? last_.slot : (st.loaded(0) ? 0 : 1);
    slot->setCurrentIndex(preferred);
    form->addRow(tr("検索するファイル(&S):"), slot);

    auto* error = new QLabel(&dialog);
    error->setObjectName(QStringLiteral("FindError"));
    error->setStyleSheet(QStringLiteral("color: #c00000"));
    error->setWordWrap(true);
    layout->addWidget(error);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("検索"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog is the connection's context object, so the captured pointers to its widgets are
    // not used after it is gone.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [this, &dialog, pattern, hex, ignoreCase, slot, error] {
        // A pattern that stands for no bytes keeps the dialog open with the reason.
        const QString why = start(FindRequest{pattern->text(), hex->isChecked(), ignoreCase->isChecked(), slot->currentIndex()});
        if (why.isEmpty())
            dialog.accept();
        else
            error->setText(why);
    });
    pattern->setFocus();
}

void FindCommands::find()
{
    const viewer::DumpState& st = window_.viewer().state();
    // Checked before the dialog is built, as its choice of slot needs a loaded file.
    if (!st.loaded(0) && !st.loaded(1)) {
        window_.beep();
        return;
    }
    QDialog dialog(&window_);
    fillDialog(dialog);
    window_.execDialog(dialog);
}

QString FindCommands::start(const FindRequest& request)
{
    const viewer::DumpState& st = window_.viewer().state();
    // The dialog lists both slots even when one is empty, so the choice has to be checked here.
    if (!st.loaded(request.slot))
        return tr("そのファイル欄にはファイルが開かれていません。");
    const std::string typed = request.typed.toStdString();
    // A typed text is encoded as the chosen panel's text column reads at this moment. The bytes
    // are kept, so changing the encoding later does not alter what the next step searches for.
    const compare::Pattern p = request.hex ? compare::hexPattern(typed) : compare::textPattern(typed, encodingOf(st.panel[request.slot]));
    if (!p.ok())
        return QString::fromStdString(p.error);
    // The stored search is replaced only after the pattern was accepted. A refused one leaves the
    // request, bytes and rules of the last good search together for findNext() and findPrevious().
    last_ = request;
    bytes_ = p.bytes;
    rules_ = compare::FindRules{request.ignoreCase, request.hex ? compare::CharacterLayout::Bytes
                                                                : compare::characterLayoutOf(encodingOf(st.panel[request.slot]))};
    // From the page shown on, so a match on it is found first.
    search(true, st.slot[st.comparing() ? 0 : request.slot].offset);
    // Empty means that the search was started, not that anything was found.
    return {};
}

void FindCommands::step(bool forward)
{
    const viewer::Viewer& v = window_.viewer();
    const viewer::DumpState& st = v.state();
    // The bytes are empty until a first search was accepted, and the file searched then may no
    // longer be loaded.
    if (bytes_.empty() || !st.loaded(last_.slot)) {
        window_.beep();
        return;
    }
    // Stepping forward starts one byte after the shown match's start, not after its end, so
    // overlapping matches are reached: with AA AA in the bytes AA AA AA, a match at 0 is followed
    // by one at 1. With no match shown, the page's offset is the start in either direction.
    const auto shown = v.shownMatch(last_.slot);
    // While comparing, slot 0's offset gives the page whichever file is searched.
    const std::int64_t page = st.slot[st.comparing() ? 0 : last_.slot].offset;
    if (forward)
        search(true, shown ? shown->start + 1 : page);
    else
        search(false, shown ? shown->start : page);
}

// Starts the job and returns without a result; a later step() asks the viewer which match is
// shown.
void FindCommands::search(bool forward, std::int64_t from)
{
    viewer::Viewer& v = window_.viewer();
    const int slot = last_.slot;
    // The lambda captures these locals by value, so the job does not depend on members that
    // another find may overwrite.
    const std::string bytes = bytes_;
    const compare::FindRules rules = rules_;
    const std::size_t block = searchBlock;
    window_.tasks().runHolding<compare::FindResult>(
        [&v, slot, bytes, rules, forward, from, block] { return v.findTask(slot, bytes, rules, forward, from, block); },
        QStringLiteral("FindProgress"), tr("検索しています..."), progressDelayMs);
}

} // namespace ui
