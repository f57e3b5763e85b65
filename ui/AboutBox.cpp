/*
 * Builds the explanation dialog: three labels, a button and a memo at fixed pixel positions. The
 * constructor creates the widgets and then calls F2Create, which fills the memo from helpText()
 * and works out the outer size from the memo's place and size. That size is kept in outerSize_ and
 * applied twice, once during construction and again on the first showing. The button rejects the
 * dialog, which hides it without destroying it, so the text in the memo lasts.
 */
#include "ui/AboutBox.h"

#include "platform/Arith.h"
#include "ui/FontTable.h"
#include "ui/OuterSize.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace ui {

namespace {

// What the box says: a summary, how to use the program, and a note. No line
// is wider than 52 half-width cells, so the memo shows each one unwrapped.
const char* const kHelpLines[] = {
    "　　　　　***　　説　　明　　***",
    "",
    "【概要】",
    "　・２つのファイルを比較してダンプ表示します。",
    "　・一致しない部分は色を変えて表示します。",
    "",
    "【使用方法】",
    " (1) 比較する２つのファイルを選択します。",
    "    ・起動後、ファイルメニューから選択します。",
    "    ・ショートカットアイコンを作り、２つのファイルを",
    "      まとめてアイコンにドラッグ＆ドロップします。",
    "    ・起動後にウィンドウへドラッグ＆ドロップしても",
    "      選べます。ファイル１と２に交互に入ります。",
    " (2) 比較するアドレスを自由に設定します。",
    "     ボタンやページメニューで、アドレスが",
    "     $800、$100、$1 バイト単位で変わります。",
    "     マウスホイールでも連続的に変えられます。",
    " (3) 表示内容を印刷するには：",
    "     コピーメニューの Copy1 または Copy2 で",
    "     画面の内容がクリップボードにコピーされます。",
    "     テキストエディタなどに貼り付けて印刷します。",
    "",
    "【その他】",
    "　・１つのファイルだけのダンプ表示もできます。",
    "",
    "　　　　　　　　　　　　　　　　　　　　以上",
};

// The parent owns the label, so the caller never deletes it. adjustSize() measures with the font
// inherited at that moment, so the dialog's setFont has to come before this call.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize(); // labels take the size of their captions
    return label;
}

} // namespace

// Line ends are added here, so the entries of kHelpLines carry none; an empty entry becomes a
// blank line.
QString helpText()
{
    QString text;
    for (const char* line : kHelpLines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("説明"));
    setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 15));
    setSizeGripEnabled(true);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(windowsFont(QStringLiteral("Times New Roman"), 27, true));
    label1_->setText(QStringLiteral("Duoscope.exe"));
    label1_->move(48, 8);
    label1_->adjustSize();
    label2_ = makeLabel(this, "Label2", QStringLiteral("Ver 1.2   2004.2"), 80, 48);
    label3_ = makeLabel(this, "Label3", QStringLiteral("Duoscope developers"), 112, 80);

    button1_ = new QPushButton(QStringLiteral("確認"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 20, true));
    button1_->setGeometry(384, 32, 65, 49);
    button1_->setDefault(true);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });

    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFont(windowsFont(QStringLiteral("ＭＳ ゴシック"), 18));
    memo1_->setGeometry(8, 120, 545, 209);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo for the next widget instead of typing a tab into the text.
    memo1_->setTabChangesFocus(true);

    setTabOrder(button1_, memo1_);
    button1_->setFocus(); // first in the tab order: Enter or Space closes the box

    // Comes last, since it uses memo1_ and its geometry.
    F2Create();
}

void TForm2::F2Create()
{
    // The memo shows lines; its text keeps the help text's line ends as LF.
    QString text = helpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo1_->setPlainText(text);

    const int outerWidth = platform::checkedInt(platform::checkedAdd(memo1_->width(), 20));
    memo1_->resize(memo1_->width(), 209);
    // With the memo at y = 120 and 209 high this gives 369; the width above is 545 + 20 = 565.
    const int outerHeight = platform::checkedInt(platform::checkedAdd(platform::checkedAdd(memo1_->y(), memo1_->height()), 40));
    outerSize_ = QSize(outerWidth, outerHeight);
    setOuterSize(this, outerSize_);
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later showings skip this, so a size the user has dragged the box to is kept.
    if (firstShow_) {
        firstShow_ = false;
        setOuterSize(this, outerSize_); // the frame is known now
    }
}

void TForm2::Button1Click() { reject(); }

} // namespace ui
