/*
 * Builds the explanation dialog with fixed pixel positions and fills its memo with the translated
 * help text. The constructor sets the dialog's font first, then creates the labels, the button and
 * the memo, and last calls fillAndSize(), which needs the memo in place. The outer size worked out
 * there is kept and applied again at the first showing, when the window's frame can be measured.
 * Closing only hides the dialog, so the memo's text and the size the user gave the box last until
 * the next showing.
 */
#include "ui/ExplanationBox.h"

// --- Project ---------------------------------------------------------------
#include "platform/Arith.h"
#include "ui/FontTable.h"
#include "ui/OuterSize.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace ui {

namespace {

// What the box says: a summary, how to use the program, its keys, its use
// in a terminal, and a note, each line ended by CR LF. No line is wider than
// 52 half-width cells, so the memo shows each one unwrapped.
const char* const kHelp = QT_TRANSLATE_NOOP("ui::ExplanationBox",
    "　　　　　***　　説　　明　　***\r\n"
    "\r\n"
    "【概要】\r\n"
    "　・２つのファイルを比較してダンプ表示します。\r\n"
    "　・一致しない部分は色を変えて表示します。\r\n"
    "\r\n"
    "【使用方法】\r\n"
    " (1) 比較する２つのファイルを選択します。\r\n"
    "    ・起動後、ファイルメニューから選択します。\r\n"
    "    ・ショートカットアイコンを作り、２つのファイルを\r\n"
    "      まとめてアイコンにドラッグ＆ドロップします。\r\n"
    "    ・起動後にウィンドウへドラッグ＆ドロップしても\r\n"
    "      選べます。ファイル１と２に交互に入ります。\r\n"
    " (2) 比較するアドレスを自由に設定します。\r\n"
    "     ボタンやページメニューで、アドレスが\r\n"
    "     $800、$100、$1 バイト単位で変わります。\r\n"
    "     マウスホイールでも連続的に変えられます。\r\n"
    " (3) 表示内容を印刷するには：\r\n"
    "     コピーメニューの Copy1 または Copy2 で\r\n"
    "     画面の内容がクリップボードにコピーされます。\r\n"
    "     テキストエディタなどに貼り付けて印刷します。\r\n"
    "\r\n"
    "【キー操作】\r\n"
    " F6 / Shift+F6       次の相違 / 前の相違へ\r\n"
    " Ctrl+G              アドレスを指定して移動\r\n"
    " Right / Left        +1 / -1 バイト\r\n"
    " Down / Up           +$10 / -$10 バイト\r\n"
    " PageDown / PageUp   +$100 / -$100 バイト\r\n"
    " Ctrl+PageDown / Up  +$800 / -$800 バイト\r\n"
    " Alt+Right / Left    下のファイルだけ +1 / -1\r\n"
    " Alt+Down / Up       下のファイルだけ +$10 / -$10\r\n"
    " Alt+PageDown / Up   下のファイルだけ +$100 / -$100\r\n"
    " Alt+Home            下のファイルのずれを 0 に\r\n"
    " F7                  ずれを合わせる (再同期)\r\n"
    " Alt+Shift+矢印      上のファイルだけ動かす (表示\r\n"
    " Alt+Shift+PageDown  メニューで選んだとき)\r\n"
    " F5                  整列して比較 (挿入・削除を考慮)\r\n"
    " Ctrl+F9             相違マップ\r\n"
    " F9                  相違の一覧\r\n"
    " Home / End          先頭 / 最後のページ\r\n"
    " Ctrl++ / Ctrl+-     表示の拡大 / 縮小\r\n"
    " Ctrl+0              標準の大きさ (表示メニュー)\r\n"
    " Ctrl+F              検索 (16進またはテキスト)\r\n"
    " F3 / Shift+F3       次を検索 / 前を検索\r\n"
    " ドラッグ            バイトを選択\r\n"
    " Shift+クリック      選択範囲を広げる\r\n"
    " Ctrl+C              選択範囲を16進でコピー\r\n"
    "                     (テキスト、C配列はｺﾋﾟｰﾒﾆｭｰ)\r\n"
    " クリック            カーソルをそのバイトに置く\r\n"
    " Ctrl+Right / Left   カーソルを +1 / -1 バイト\r\n"
    " Ctrl+Down / Up      カーソルを +$10 / -$10 バイト\r\n"
    " F8                  値パネル (カーソルの値を両方の\r\n"
    "                     ファイルで表示、表示メニュー)\r\n"
    " ホイールは Shift, Ctrl, Alt で移動量が増えます。\r\n"
    " F1                  この説明\r\n"
    " 表示メニューで選べるもの:\r\n"
    "  行数をウィンドウの高さに合わせる\r\n"
    "     高さに入るだけの行を表示し、PageDown も\r\n"
    "     その行数ずつ動きます\r\n"
    "  テキスト欄にも相違を表示\r\n"
    "     相違するバイトの文字をテキスト欄でも赤で表示\r\n"
    "\r\n"
    "【編集】\r\n"
    " Ctrl+E              編集を許可 (編集メニュー)\r\n"
    " Ctrl+Shift+Down     カーソルの相違を下のファイルへ\r\n"
    " Ctrl+Shift+Up       カーソルの相違を上のファイルへ\r\n"
    "                     (整列中はその塊、挿入・削除も)\r\n"
    " 0-9, A-F            16進2桁でカーソルのバイトを書換\r\n"
    "                     (テキスト欄では文字で書換)\r\n"
    " Ctrl+Z / Ctrl+Y     元に戻す / やり直し\r\n"
    " Ctrl+S              変更したファイルを保存\r\n"
    " Ctrl+Shift+S        名前を付けて保存\r\n"
    "    保存は新しいファイルを書いてから置き換えるので、\r\n"
    "    途中で失敗しても元のファイルは残ります。\r\n"
    "\r\n"
    "【端末での使用】\r\n"
    " duoscope --print ファイル  ページをテキストで出力\r\n"
    " duoscope --diff ファイル1 ファイル2  相違の一覧\r\n"
    " duoscope --diff --align ファイル1 ファイル2\r\n"
    "    挿入と削除を考慮した相違の一覧\r\n"
    " duoscope --find 値 ファイル  値の位置の一覧\r\n"
    " duoscope --values アドレス ファイル1 ファイル2\r\n"
    "    アドレスのバイトを数値・文字・時刻で読む\r\n"
    " duoscope --help            すべてのオプション\r\n"
    "\r\n"
    "【その他】\r\n"
    "　・１つのファイルだけのダンプ表示もできます。\r\n"
    "\r\n"
    "　　　　　　　　　　　　　　　　　　　　以上\r\n");

// Makes a label that is a child of parent and is deleted with it. The parent's font must be set
// before the call: the label inherits it, and adjustSize() measures the caption with the font in
// force at that moment.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize(); // labels take the size of their captions
    return label;
}

} // namespace

// The text is looked up at each call, so a translator has to be installed before the box is built.
// The context must stay the same as the one marked at kHelp, or the lookup misses and the Japanese
// source text comes back.
QString helpText() { return QCoreApplication::translate("ui::ExplanationBox", kHelp); }

ExplanationBox::ExplanationBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("説明"));
    // Set before any child exists, because the labels made below are measured with the font they
    // inherit from here.
    setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 15));
    setSizeGripEnabled(true);

    nameLabel_ = new QLabel(this);
    nameLabel_->setObjectName(QStringLiteral("Label1"));
    nameLabel_->setFont(windowsFont(QStringLiteral("Times New Roman"), 27, true));
    nameLabel_->setText(QStringLiteral("Duoscope.exe"));
    nameLabel_->move(48, 8);
    // Comes after the font and the text are set, since both decide the size.
    nameLabel_->adjustSize();
    versionLabel_ = makeLabel(this, "Label2", QStringLiteral("Ver 1.2   2004.2"), 80, 48);
    creditLabel_ = makeLabel(this, "Label3", QStringLiteral("Duoscope developers"), 112, 80);

    okButton_ = new QPushButton(tr("確認"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 20, true));
    okButton_->setGeometry(384, 32, 65, 49);
    okButton_->setDefault(true);
    // The button ends the dialog through reject(), as Escape does, so a caller cannot tell the two
    // apart by the result. The dialog is hidden and not deleted.
    connect(okButton_, &QPushButton::clicked, this, [this] { reject(); });

    helpMemo_ = new QPlainTextEdit(this);
    helpMemo_->setObjectName(QStringLiteral("Memo1"));
    helpMemo_->setFont(windowsFont(QStringLiteral("ＭＳ ゴシック"), 18));
    // No layout manages the children, so they keep these places and sizes when the user resizes
    // the box. The help text's widest allowed line, 52 half-width cells of 9 px in an 18 px
    // fixed-pitch face, takes 468 px and fits the 545 px with room for the frame and the scroll
    // bar.
    helpMemo_->setGeometry(8, 120, 545, 209);
    helpMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo can be edited and would otherwise take Tab as a character, leaving no way back to
    // the button with that key.
    helpMemo_->setTabChangesFocus(true);

    setTabOrder(okButton_, helpMemo_);
    okButton_->setFocus(); // first in the tab order: Enter or Space closes the box

    fillAndSize();
}

// Derives the box's outer size from the memo's geometry, so it must run after the memo is placed.
// With the memo at y 120, 545 wide and 209 high, the width is 545 + 20 = 565 and the height 120 +
// 209 + 40 = 369. The 20 and 40 are the space beyond the memo, the window's frame included.
void ExplanationBox::fillAndSize()
{
    // The memo shows lines; its text keeps the help text's line ends as LF.
    QString text = helpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    helpMemo_->setPlainText(text);

    const int outerWidth = platform::checkedInt(platform::checkedAdd(helpMemo_->width(), 20));
    helpMemo_->resize(helpMemo_->width(), 209);
    const int outerHeight = platform::checkedInt(platform::checkedAdd(platform::checkedAdd(helpMemo_->y(), helpMemo_->height()), 40));
    outerSize_ = QSize(outerWidth, outerHeight);
    // The window has not been shown yet, so its frame is still unknown here; showEvent() repeats
    // this call with the stored size.
    setOuterSize(this, outerSize_);
}

void ExplanationBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing corrects the size. Doing it each time would undo the user's own
    // resizing.
    if (firstShow_) {
        firstShow_ = false;
        setOuterSize(this, outerSize_); // the frame is known now
    }
}

} // namespace ui
