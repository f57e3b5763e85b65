/*
 * Presents the found differences to a view as table rows, with at most one extra note row below
 * them. New differences wait in the list as pending until sync() publishes them between the begin
 * and end calls Qt requires, so the row count changes only while the view is being told. The note
 * row either counts what lies past the bound or says that the pair is identical, and the two never
 * stand together. Starting a new comparison resets the model and clears both notes.
 */
#include "ui/DifferenceListModel.h"

// --- Project ---------------------------------------------------------------
#include "platform/HexText.h"

// --- Qt --------------------------------------------------------------------
#include <QLocale>

// --- System ----------------------------------------------------------------
#include <climits>
#include <stdexcept>

namespace ui {

DifferenceListModel::DifferenceListModel(QObject* parent, std::size_t bound)
    : QAbstractTableModel(parent), list_(bound)
{
    // The note row comes on top of the bound, and rowCount() returns an int: a bound of INT_MAX -
    // 1 plus that one row just fits.
    if (bound >= static_cast<std::size_t>(INT_MAX))
        throw std::invalid_argument("difference list: a bound past what a view counts");
}

void DifferenceListModel::showRuns(std::int64_t shift)
{
    beginResetModel();
    list_.showRuns(shift);
    shownMore_ = 0;
    finished_ = false;
    noneShown_ = false;
    endResetModel();
    emit moreChanged(0);
}

void DifferenceListModel::addRuns(const std::vector<std::pair<compare::DiffRun, compare::RunHead>>& runs)
{
    // Added runs stay pending and outside rowCount() until sync() below announces them, so a whole
    // batch reaches the view as one insertion.
    for (const auto& [run, head] : runs)
        list_.addRun(run, head);
    sync();
}

void DifferenceListModel::showTable(const viewer::AlignmentTable& table)
{
    beginResetModel();
    list_.showTable(table);
    // Left pending, these rows would be inserted by the next sync().
    list_.publish(); // what the table holds already comes with the reset
    shownMore_ = list_.more();
    finished_ = false;
    noneShown_ = false;
    endResetModel();
    emit moreChanged(shownMore_);
}

void DifferenceListModel::setFinished()
{
    // Must be set before sync(), which adds the row for an identical pair only once the scan is
    // known to be over; an empty list before that may still fill.
    finished_ = true;
    sync();
}

void DifferenceListModel::sync()
{
    // This comes first because the note occupies row 0, where the first real difference is about
    // to go.
    if (noneShown_ && (list_.pending() > 0 || list_.more() > 0)) {
        // Read again, the pair differs after all: the note goes.
        beginRemoveRows(QModelIndex(), 0, 0);
        noneShown_ = false;
        endRemoveRows();
    }
    if (const std::size_t n = list_.pending(); n > 0) {
        // Taken before publish(), which raises shownRows(). With 3 rows shown and 2 pending, rows
        // 3 to 4 are announced and shownRows() is 5 afterwards; a counting row already at 3 is
        // pushed down to 5.
        const int first = shownRows();
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(n) - 1);
        list_.publish();
        endInsertRows();
    }
    const std::int64_t more = list_.more();
    if (finished_ && !noneShown_ && shownRows() == 0 && more == 0) {
        beginInsertRows(QModelIndex(), 0, 0);
        noneShown_ = true;
        endInsertRows();
    }
    if (more == shownMore_)
        return;
    // The counting row exists exactly while shownMore_ is above 0, so leaving 0 is a row insertion
    // and the field must change between begin and end. Later growth only alters the row's text.
    if (shownMore_ == 0) {
        beginInsertRows(QModelIndex(), shownRows(), shownRows());
        shownMore_ = more;
        endInsertRows();
    } else {
        shownMore_ = more;
        emit dataChanged(index(shownRows(), 0), index(shownRows(), ColumnCount - 1));
    }
    emit moreChanged(more);
}

std::optional<compare::Hunk> DifferenceListModel::rowAt(int row) const
{
    // Note rows lie at or past shownRows(), so they yield nothing, and activating one in the list
    // window goes nowhere.
    if (row < 0 || row >= shownRows())
        return std::nullopt;
    return list_.row(static_cast<std::size_t>(row));
}

bool DifferenceListModel::isMoreRow(int row) const
{
    return shownMore_ > 0 && row == shownRows();
}

int DifferenceListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, hence 0 for a valid parent.
    return parent.isValid() ? 0 : shownRows() + (shownMore_ > 0 || noneShown_ ? 1 : 0);
}

int DifferenceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString DifferenceListModel::kindText(const compare::Hunk& row, bool aligned)
{
    // A run of the plain comparison has no meaningful kind, so row.kind is not looked at.
    if (!aligned)
        return tr("相違");
    switch (row.kind) {
    case compare::HunkKind::Changed: return tr("変更");
    case compare::HunkKind::Inserted: return tr("挿入");
    case compare::HunkKind::Deleted: return tr("削除");
    }
    return QString();
}

QString DifferenceListModel::hexText(const compare::Hunk& row, int file)
{
    const int n = row.head.count[file];
    if (n <= 0)
        return QStringLiteral("-");
    QString text;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += QLatin1String(platform::byteHex(row.head.bytes[file][i]));
    }
    // With 3 bytes carried, a row of length 3 gives "41 42 43" and one of length 20 gives "41 42
    // 43 ...".
    if (row.length > n)
        text += QStringLiteral(" ...");
    return text;
}

QVariant DifferenceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    if (isNoteRow(index.row())) {
        // The text sits in the first column alone, which the list window spans across the whole
        // row.
        if (role != Qt::DisplayRole || index.column() != KindColumn)
            return {};
        if (noneShown_)
            return tr("相違なし (同一)");
        return tr("… ほか %1 件 (一覧に載るのは最初の %2 件です)")
            .arg(QLocale::c().toString(static_cast<qlonglong>(shownMore_)),
                 QLocale::c().toString(static_cast<qulonglong>(list_.bound())));
    }
    // Relies on the enum keeping both offsets and the length side by side; the subtractions below
    // likewise need each file 2 column right after its file 1 column.
    const bool number = index.column() >= Offset1Column && index.column() <= LengthColumn;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const compare::Hunk row = list_.row(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case KindColumn: return kindText(row, list_.aligned());
    case Offset1Column:
    case Offset2Column:
        return QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(row.at[index.column() - Offset1Column]), 7));
    case LengthColumn: return QString::number(static_cast<qlonglong>(row.length));
    default: {
        // Bytes1Column gives file 0 and Bytes2Column file 1; a function set through setBytesText()
        // replaces the hex text.
        const int file = index.column() - Bytes1Column;
        return bytesText_ ? bytesText_(row, file) : hexText(row, file);
    }
    }
}

QVariant DifferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A heading made narrower than its text shows it whole in its tool tip.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case KindColumn: return tr("種類");
    case Offset1Column: return tr("ファイル1の位置");
    case Offset2Column: return tr("ファイル2の位置");
    case LengthColumn: return tr("長さ");
    case Bytes1Column: return tr("ファイル1の先頭");
    case Bytes2Column: return tr("ファイル2の先頭");
    default: return {};
    }
}

Qt::ItemFlags DifferenceListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Enabled but not selectable, so the note does not look greyed out yet stays out of a
    // selection to be copied.
    if (isNoteRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace ui
