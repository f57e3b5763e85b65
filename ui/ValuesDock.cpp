/*
 * Builds a table of byte readings beside the dump panels and refills it in place whenever new
 * cursor values arrive. The constructor creates the cells once; showValues then only rewrites
 * their text and colours, and records whether a second file is present so that a copied row has
 * the matching number of fields. The byte order button and setByteOrder meet in one path, which
 * stores the order, redraws the button and then calls the owner's callback; the values themselves
 * change only when showValues is called again.
 */
#include "ui/ValuesDock.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// --- System ----------------------------------------------------------------
#include <array>

namespace ui {

namespace {

/// The rows' names as the window shows them, by reading; the technical
/// names of numbers stay as they are in every language.
const char* const kNames[dump::kReadingCount] = {
    "uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64",
    "binary32 (float)", "binary64 (double)",
    QT_TRANSLATE_NOOP("ui::ValuesDock", "16進"),
    QT_TRANSLATE_NOOP("ui::ValuesDock", "2進"),
    QT_TRANSLATE_NOOP("ui::ValuesDock", "文字"),
    QT_TRANSLATE_NOOP("ui::ValuesDock", "Unix 時刻 (32 ビット)"),
    QT_TRANSLATE_NOOP("ui::ValuesDock", "Unix 時刻 (64 ビット)"),
    "FILETIME",
    QT_TRANSLATE_NOOP("ui::ValuesDock", "MS-DOS 日時"),
    "ULEB128", "SLEB128",
};

const QColor kDiffersGround(255, 225, 225);
const QColor kDiffersText(200, 0, 0);

// The length is passed along, so a zero byte inside the string does not end the text.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

/// Lets a line break after the T of an ISO 8601 time and before the
/// exponent of a float, which have no space where a narrow column could
/// break them otherwise.
constexpr QChar kBreak(0x200B);

QString breakable(QString value)
{
    // Running from the end keeps the indices still to visit valid, since an insertion shifts only
    // what follows it. The bounds leave a neighbour on both sides; a text shorter than three
    // characters skips the loop.
    for (qsizetype i = value.size() - 2; i > 0; --i) {
        // In "2024-01-02T03:04:05" the T is at 10, so the break goes in at 11 and the second line
        // starts with "03". In "1.5e-07" the e is at 3 and the break goes in before it, keeping
        // "e-07" whole.
        const bool time = value[i] == QLatin1Char('T') && value[i - 1].isDigit() && value[i + 1].isDigit();
        const bool exponent = value[i] == QLatin1Char('e') && value[i - 1].isDigit()
                              && (value[i + 1] == QLatin1Char('+') || value[i + 1] == QLatin1Char('-'));
        if (time)
            value.insert(i + 1, kBreak);
        else if (exponent)
            value.insert(i, kBreak);
    }
    return value;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable keeps the cell read-only, while it can still be selected and
    // copied.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

ValuesDock::ValuesDock(QWidget* parent) : QDockWidget(tr("値"), parent)
{
    setObjectName(QStringLiteral("ValuesDock1"));
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);

    orderButton_ = new QToolButton(body);
    orderButton_->setObjectName(QStringLiteral("ByteOrder1"));
    orderButton_->setCheckable(true);
    orderButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click on the toggle leaves the keyboard focus where it was, so Ctrl+C keeps working in a
    // focused table.
    orderButton_->setFocusPolicy(Qt::NoFocus);
    // clicked comes only from the user, not from setChecked, so showOrder can set the button's
    // state without coming back here.
    connect(orderButton_, &QToolButton::clicked, this,
            [this](bool big) { setByteOrder(big ? dump::ByteOrder::Big : dump::ByteOrder::Little); });
    layout->addWidget(orderButton_);

    table_ = new QTableWidget(static_cast<int>(dump::kReadingCount), ColumnCount, body);
    table_->setObjectName(QStringLiteral("ValuesTable1"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The two files' values share what the names leave; a long value
    // breaks at its spaces, and its whole text shows in its tool tip.
    QFont font = table_->font();
    font.setPixelSize(12);
    table_->setFont(font);
    // The mode for all columns comes first and the three calls that follow override it, so only
    // the mark column keeps fitting its contents.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Fixed);
    // Nine digits wide in the font set above; longer names wrap, and the rows grow to hold them.
    table_->horizontalHeader()->resizeSection(NameColumn, 9 * QFontMetrics(font).horizontalAdvance(QLatin1Char('0')));
    table_->horizontalHeader()->setSectionResizeMode(UpperColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(LowerColumn, QHeaderView::Stretch);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setWordWrap(true);
    table_->setTextElideMode(Qt::ElideNone);
    table_->setHorizontalHeaderItem(MarkColumn, new QTableWidgetItem(QString()));
    table_->setHorizontalHeaderItem(NameColumn, new QTableWidgetItem(tr("読み方")));
    table_->setHorizontalHeaderItem(UpperColumn, new QTableWidgetItem(tr("上のファイル")));
    table_->setHorizontalHeaderItem(LowerColumn, new QTableWidgetItem(tr("下のファイル")));
    // Every cell gets its item here, which is why showValues and rowText use item() without a null
    // check.
    for (int r = 0; r < table_->rowCount(); ++r) {
        table_->setItem(r, MarkColumn, cell(QString()));
        table_->setItem(r, NameColumn, cell(tr(kNames[r])));
        table_->setItem(r, UpperColumn, cell(QString()));
        table_->setItem(r, LowerColumn, cell(QString()));
    }
    table_->installEventFilter(this);
    layout->addWidget(table_);

    copyRow_ = new QAction(tr("この行をコピー(&C)"), table_);
    copyRow_->setObjectName(QStringLiteral("CopyValueRow1"));
    connect(copyRow_, &QAction::triggered, this, [this] { copyCurrentRow(); });
    table_->addAction(copyRow_);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);

    setWidget(body);
    // Gives the button its first text without calling orderChanged.
    showOrder();
}

void ValuesDock::showValues(const viewer::CursorValues& values)
{
    // Remembered for rowText, which is called later without the values at hand.
    twoFiles_ = values.at[1].has_value();
    const char* const heading[2] = {QT_TR_NOOP("上のファイル"), QT_TR_NOOP("下のファイル")};
    // Index 0 is the upper file and 1 the lower; UpperColumn + s relies on LowerColumn coming
    // right after UpperColumn.
    for (int s = 0; s < 2; ++s) {
        const auto& at = values.at[static_cast<std::size_t>(s)];
        QString text = tr(heading[s]);
        if (at)
            text += QStringLiteral("\n$") + QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(*at), 7));
        table_->horizontalHeaderItem(UpperColumn + s)->setText(text);
    }
    // Goes through the table's rows, not the values' rows: a row without a reading is blanked, so
    // nothing stays from the previous cursor position.
    for (int r = 0; r < table_->rowCount(); ++r) {
        const bool has = static_cast<std::size_t>(r) < values.rows.size();
        const dump::ReadingRow* row = has ? &values.rows[static_cast<std::size_t>(r)] : nullptr;
        const bool differs = row && row->differs;
        const QString texts[ColumnCount] = {differs ? QStringLiteral("≠") : QString(), table_->item(r, NameColumn)->text(),
                                            row && values.at[0] ? breakable(fromUtf8(row->upper)) : QString(),
                                            row && values.at[1] ? breakable(fromUtf8(row->lower)) : QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            item->setText(texts[c]);
            // The tool tip shows the value without the invisible breaks; the copy is needed
            // because remove changes the string it is called on.
            item->setToolTip(c >= UpperColumn ? QString(texts[c]).remove(kBreak) : QString());
            item->setData(Qt::UserRole, differs);
            item->setBackground(differs ? QBrush(kDiffersGround) : QBrush());
            // The name of a differing row keeps its normal text colour, though it shares the row's
            // background. An empty brush returns the cell to the default colours.
            item->setForeground(differs && c != NameColumn ? QBrush(kDiffersText) : QBrush());
        }
    }
}

void ValuesDock::setByteOrder(dump::ByteOrder order)
{
    order_ = order;
    showOrder();
    // Called last, so that a callback asking byteOrder() gets the new order. It also runs when the
    // order is set to what it already was; an unset callback is skipped, since calling an empty
    // std::function throws.
    if (orderChanged)
        orderChanged();
}

void ValuesDock::showOrder()
{
    const bool big = order_ == dump::ByteOrder::Big;
    orderButton_->setChecked(big);
    orderButton_->setText(big ? tr("ビッグエンディアン") : tr("リトルエンディアン"));
    orderButton_->setToolTip(tr("16・32・64 ビットの値のバイト順。押すと切り替わります。"));
}

QString ValuesDock::rowText(int row) const
{
    // A row outside the table gives an empty text.
    if (row < 0 || row >= table_->rowCount())
        return {};
    QStringList parts{table_->item(row, NameColumn)->text(), table_->item(row, UpperColumn)->text()};
    // With two files a row reads "uint8", tab, "65", tab, "66"; with one, the last field and its
    // tab are left out. A blank upper value still keeps its place.
    if (twoFiles_)
        parts << table_->item(row, LowerColumn)->text();
    // The breaks serve only the narrow columns and must not end up in pasted text.
    return parts.join(QLatin1Char('\t')).remove(kBreak);
}

void ValuesDock::copyCurrentRow()
{
    const int row = table_->currentRow();
    // currentRow is -1 when no cell is current; the clipboard then keeps its contents.
    if (row >= 0)
        QGuiApplication::clipboard()->setText(rowText(row));
}

void ValuesDock::closeEvent(QCloseEvent* event)
{
    // The base class handles the event before the owner is told. Hiding the dock with hide() sends
    // no close event and so does not reach the callback.
    QDockWidget::closeEvent(event);
    if (closedByUser)
        closedByUser();
}

bool ValuesDock::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in the table copies its row, not the window's selection: the
    // table takes the key before the window's shortcut sees it.
    if (watched == table_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of triggering a shortcut. The copy waits for that second event, so one press
            // copies once.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                copyCurrentRow();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace ui
