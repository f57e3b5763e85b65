#include "ui/DifferenceListWindow.h"

// --- Project ---------------------------------------------------------------
#include "compare/DiffLine.h"
#include "ui/DifferenceListModel.h"

// --- Qt --------------------------------------------------------------------
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QStyle>
#include <QTableView>
#include <QTimer>

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <array>

namespace ui {

namespace {

/// Rows written between looks at the clock.
constexpr std::size_t kRowsBetweenLooks = 4096;

/// Keys the table moves and selects by: while it has the focus they are
/// its own, not the shortcuts of the pages behind them.
bool tableKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll))
        return true;
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return true;
    default: return false;
    }
}

} // namespace

DifferenceListWindow::DifferenceListWindow(DifferenceListModel& model, QWidget* parent)
    : QDockWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("DifferenceListWindow"));
    title_ = tr("相違の一覧");
    setWindowTitle(title_);
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::RightDockWidgetArea);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("DifferenceListView"));
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->setVisible(false);
    // Rows of one height: a million of them scroll without measuring each.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setFont(QFont(QStringLiteral("Monospace")));
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    // Widths from what a column can hold, not from its rows: measuring a
    // million rows would take longer than showing them.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setStretchLastSection(false);
    // A heading narrower than its text reads from its start.
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    view_->installEventFilter(this);
    setWidget(view_);

    connect(view_, &QTableView::activated, this, [this](const QModelIndex&) { goToCurrent(); });
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cancelCopy(); });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        offsetDigits_ = 7;
        fitColumns(true); // a reset gives every column its default width
        spanNoteRow();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] {
        fitColumns();
        spanNoteRow();
    });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] { spanNoteRow(); });
    copyTimer_ = new QTimer(this);
    copyTimer_->setSingleShot(true);
    copyTimer_->setInterval(0);
    connect(copyTimer_, &QTimer::timeout, this, &DifferenceListWindow::copySlice);
    fitColumns(true);
}

void DifferenceListWindow::fitColumns(bool force)
{
    // Offsets grow a digit past 7 where the files are that long; the rows
    // come in order, so the last one holds the widest.
    const std::size_t rows = model_.list().rows();
    if (rows > 0) {
        const compare::Hunk last = model_.list().row(rows - 1);
        const std::int64_t widest = std::max(last.at[0], last.at[1]) + last.length;
        int digits = 7;
        while (digits < 16 && (widest >> (4 * digits)) != 0)
            ++digits;
        if (digits <= offsetDigits_ && !force)
            return;
        offsetDigits_ = std::max(offsetDigits_, digits);
    }
    const QFontMetrics cells(view_->font());
    const QFontMetrics heads(view_->horizontalHeader()->font());
    // The cell's own margins and a gap to the next column.
    constexpr int kPadding = 12;
    compare::Hunk full{};
    full.length = compare::RunHead::kBytes + 1;
    for (int f = 0; f < 2; ++f)
        full.head.count[f] = compare::RunHead::kBytes;
    const QString zeros(offsetDigits_, QLatin1Char('0'));
    // A length in decimal needs at most 1.25 digits for each hex digit of the offsets.
    const QString lengthDigits(offsetDigits_ + (offsetDigits_ + 3) / 4, QLatin1Char('0'));
    std::array<int, DifferenceListModel::ColumnCount> content{};
    std::array<int, DifferenceListModel::ColumnCount> headed{};
    for (int c = 0; c < DifferenceListModel::ColumnCount; ++c) {
        QStringList samples;
        switch (c) {
        case DifferenceListModel::KindColumn:
            samples << DifferenceListModel::kindText(full, false);
            for (const auto kind : {compare::HunkKind::Changed, compare::HunkKind::Inserted, compare::HunkKind::Deleted})
                samples << DifferenceListModel::kindText(compare::Hunk{kind, {0, 0}, 1, {}}, true);
            break;
        case DifferenceListModel::Offset1Column:
        case DifferenceListModel::Offset2Column: samples << zeros; break;
        case DifferenceListModel::LengthColumn: samples << lengthDigits; break;
        default: samples << DifferenceListModel::hexText(full, c - DifferenceListModel::Bytes1Column); break;
        }
        int width = 0;
        for (const QString& sample : samples)
            width = std::max(width, cells.horizontalAdvance(sample));
        const std::size_t k = static_cast<std::size_t>(c);
        content[k] = width + kPadding;
        headed[k] = std::max(content[k], heads.horizontalAdvance(model_.headerData(c, Qt::Horizontal).toString()) + kPadding);
    }
    // Headings whole where there is room; else what the cells hold is whole
    // and a heading is elided, whole in its tool tip.
    auto total = [this](const auto& widths) {
        int sum = 0;
        for (const int w : widths)
            sum += w;
        return sum + frameAround();
    };
    const auto& chosen = room_ <= 0 || total(headed) <= room_ ? headed : content;
    for (int c = 0; c < DifferenceListModel::ColumnCount; ++c)
        view_->horizontalHeader()->resizeSection(c, chosen[static_cast<std::size_t>(c)]);
}

void DifferenceListWindow::fitTo(int room)
{
    room_ = room;
    fitColumns(true);
    setFixedWidth(std::min(neededWidth(), room));
}

int DifferenceListWindow::frameAround() const
{
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    // The view's frame and the dock's own margin on either side.
    constexpr int kDockMargins = 8;
    return scrollBar + 2 * view_->frameWidth() + kDockMargins;
}

void DifferenceListWindow::spanNoteRow()
{
    view_->clearSpans();
    const int last = model_.rowCount() - 1;
    if (last >= 0 && model_.isNoteRow(last))
        view_->setSpan(last, 0, 1, DifferenceListModel::ColumnCount);
}

int DifferenceListWindow::neededWidth() const
{
    int width = 0;
    for (int c = 0; c < DifferenceListModel::ColumnCount; ++c)
        width += view_->horizontalHeader()->sectionSize(c);
    return width + frameAround();
}

void DifferenceListWindow::appendLines(const viewer::DifferenceList& list, std::size_t first, std::size_t last,
                                       std::string& out)
{
    // Written in place, as the headless listing writes them: no string per line.
    const bool aligned = list.aligned();
    const std::size_t room = (aligned ? compare::kMaxHunkLine : compare::kMaxRunLine) + 1;
    last = std::min(last, list.rows());
    for (std::size_t i = first; i < last; ++i) {
        const compare::Hunk hunk = list.row(i);
        const std::size_t at = out.size();
        out.resize(at + room);
        char* end = aligned ? compare::writeHunkLine(out.data() + at, hunk)
                            : compare::writeRunLine(out.data() + at, compare::DiffRun{hunk.at[0], hunk.length}, hunk.head);
        *end++ = '\n';
        out.resize(static_cast<std::size_t>(end - out.data()));
    }
}

DifferenceListWindow::RowRanges DifferenceListWindow::selectedRanges() const
{
    // The selection's ranges, never its indexes: a million rows selected
    // are one range, and listing their indexes alone takes seconds.
    const std::size_t rows = model_.list().rows();
    RowRanges ranges;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection()) {
        const std::size_t first = static_cast<std::size_t>(std::max(r.top(), 0));
        const std::size_t last = std::min(static_cast<std::size_t>(std::max(r.bottom() + 1, 0)), rows);
        if (first < last)
            ranges.emplace_back(first, last);
    }
    std::sort(ranges.begin(), ranges.end());
    RowRanges merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

QString DifferenceListWindow::selectedLines() const
{
    std::string text;
    for (const auto& [first, last] : selectedRanges())
        appendLines(model_.list(), first, last, text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void DifferenceListWindow::copySelected()
{
    cancelCopy();
    Copy copy;
    copy.ranges = selectedRanges();
    for (const auto& [first, last] : copy.ranges)
        copy.rows += last - first;
    if (copy.rows == 0)
        return;
    copy.next = copy.ranges.front().first;
    copy_ = std::move(copy);
    copySlice();
}

void DifferenceListWindow::copySlice()
{
    if (!copy_)
        return;
    Copy& c = *copy_;
    QElapsedTimer clock;
    clock.start();
    std::string lines;
    while (c.range < c.ranges.size()) {
        const std::size_t end = c.ranges[c.range].second;
        const std::size_t upTo = std::min(end, c.next + kRowsBetweenLooks);
        lines.clear();
        appendLines(model_.list(), c.next, upTo, lines);
        if (c.done == 0) {
            // Room for all of it at once, from the first lines' length: the
            // text never moves as it grows.
            const double perRow = static_cast<double>(lines.size()) / static_cast<double>(upTo - c.next);
            c.text.reserve(static_cast<qsizetype>(perRow * 1.1 * static_cast<double>(c.rows)) + 64);
        }
        c.text.append(lines.data(), static_cast<qsizetype>(lines.size()));
        c.done += upTo - c.next;
        c.next = upTo;
        if (c.next == end && ++c.range < c.ranges.size())
            c.next = c.ranges[c.range].first;
        if (clock.elapsed() >= sliceMs && c.range < c.ranges.size()) {
            const int percent = static_cast<int>(c.done * 100 / c.rows);
            setWindowTitle(tr("%1 (コピーしています %2%)").arg(title_).arg(percent));
            copyTimer_->start(); // the rest after what waits
            return;
        }
    }
    // The clipboard takes the UTF-8 bytes as they are: made into a QString
    // (twice their size) only if someone in this program reads them so.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), std::move(c.text));
    copy_.reset();
    setWindowTitle(title_);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DifferenceListWindow::cancelCopy()
{
    copyTimer_->stop();
    copy_.reset();
    setWindowTitle(title_);
}

void DifferenceListWindow::goToCurrent()
{
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid() || !goTo)
        return;
    if (const auto hunk = model_.rowAt(index.row()))
        goTo(*hunk);
}

bool DifferenceListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::ShortcutOverride) {
        if (tableKey(*static_cast<QKeyEvent*>(event))) {
            event->accept(); // comes as a key press, not the pages' shortcut
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copySelected();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            goToCurrent();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void DifferenceListWindow::closeEvent(QCloseEvent* event)
{
    cancelCopy();
    QDockWidget::closeEvent(event);
    if (closed)
        closed();
}

} // namespace ui
