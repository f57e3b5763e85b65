#pragma once

// --- Project ---------------------------------------------------------------
#include "viewer/AlignmentTable.h"
#include "viewer/DifferenceList.h"

// --- Qt --------------------------------------------------------------------
#include <QAbstractTableModel>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

/// The difference list as a table for a list view: one row per run (plain
/// comparison) or hunk (aligned), with its kind, offset in each file,
/// length and first bytes of each side, growing as they are found.
///
/// It owns a viewer::DifferenceList. Rows come in through addRuns() or, for
/// the aligned comparison, through the AlignmentTable the window fills; the
/// view learns of them only when sync() is called, as rows inserted at the
/// end, so it scrolls on through a million rows without being reset. Past
/// the list's bound one last row, which cannot be selected, says how many
/// more there are; a pair read whole without a difference has one such row
/// saying so. A note row's text is in its first column, meant to span the row.
class DifferenceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KindColumn, Offset1Column, Offset2Column, LengthColumn, Bytes1Column, Bytes2Column, ColumnCount };

    /// The text of a row's first bytes of file (0 or 1), in place of the hex
    /// of the bytes the row carries.
    using BytesText = std::function<QString(const compare::Hunk& row, int file)>;

    /// bound: at most this many rows are kept (below INT_MAX).
    explicit DifferenceListModel(QObject* parent = nullptr,
                                 std::size_t bound = viewer::DifferenceList::kDefaultBound);

    /// Empties the list (a view is reset) for the runs of a plain
    /// comparison, file 2's offsets being file 1's plus shift.
    void showRuns(std::int64_t shift = 0);
    /// Runs found, shown at once.
    void addRuns(const std::vector<std::pair<compare::DiffRun, compare::RunHead>>& runs);
    /// The hunks of table (a view is reset), those it holds already
    /// included; it borrows table until the next show. Call sync() after
    /// each batch appended to it.
    void showTable(const viewer::AlignmentTable& table);
    /// Shows the rows found since the last sync and the count past the bound.
    void sync();
    /// The scan that fills the list has read the whole pair: a list left
    /// empty gets one row saying the files do not differ.
    void setFinished();

    void setBytesText(BytesText text) { bytesText_ = std::move(text); }

    const viewer::DifferenceList& list() const { return list_; }
    /// The difference on row, or nothing on the row that counts the rest.
    std::optional<compare::Hunk> rowAt(int row) const;
    /// Whether row is the last one that counts the differences past the bound.
    bool isMoreRow(int row) const;
    /// Whether row is the one that says a pair read whole has no differences.
    bool isNoneRow(int row) const { return noneShown_ && row == 0; }
    /// Whether row is a note across the whole row rather than a difference.
    bool isNoteRow(int row) const { return isMoreRow(row) || isNoneRow(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The kind as the list writes it: a hunk's kind, or for a run of the
    /// plain comparison (not aligned) that its bytes differ.
    static QString kindText(const compare::Hunk& row, bool aligned);
    /// Up to the row's first bytes in hex ("41 42 43"), " ..." when the row
    /// is longer, "-" for a side that holds none.
    static QString hexText(const compare::Hunk& row, int file);

signals:
    /// The count past the bound changed (0: everything found is a row).
    void moreChanged(qint64 more);

private:
    int shownRows() const { return static_cast<int>(list_.rows()); }

    viewer::DifferenceList list_;
    std::int64_t shownMore_ = 0;
    bool finished_ = false;   ///< the whole pair has been read
    bool noneShown_ = false;  ///< the row saying there are no differences is there
    BytesText bytesText_;
};

} // namespace ui
