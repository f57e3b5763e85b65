#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/ValueReadings.h"
#include "viewer/Cursor.h"

// --- Qt --------------------------------------------------------------------
#include <QDockWidget>
#include <QString>

// --- System ----------------------------------------------------------------
#include <functional>

class QAction;
class QTableWidget;
class QToolButton;

namespace ui {

/// The values panel: a dock beside the dump panels that reads the bytes at
/// the cursor as numbers, a character and times, one row per reading and a
/// column per file (the upper, the lower), the rows whose values differ
/// marked. A toggle on it chooses the byte order (little endian until
/// chosen otherwise). A row is copied from its context menu, or with Ctrl+C
/// while the table has the focus.
class ValuesDock : public QDockWidget {
    Q_OBJECT
public:
    explicit ValuesDock(QWidget* parent = nullptr);

    /// Shows the readings: each column headed by its file and offset, a
    /// file without a byte to read there left blank.
    void showValues(const viewer::CursorValues& values);

    dump::ByteOrder byteOrder() const { return order_; }
    /// Sets the order and its toggle; calls orderChanged.
    void setByteOrder(dump::ByteOrder order);

    /// The text a copy of row puts on the clipboard: the reading's name and
    /// each shown file's value, separated by tabs.
    QString rowText(int row) const;
    /// Copies the table's current row; nothing without one.
    void copyCurrentRow();

    QTableWidget* table() const { return table_; }

    /// The byte order was toggled.
    std::function<void()> orderChanged;
    /// The user closed the dock with its close button.
    std::function<void()> closedByUser;

    /// Columns of the table.
    enum Column { MarkColumn, NameColumn, UpperColumn, LowerColumn, ColumnCount };

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOrder();

    QTableWidget* table_ = nullptr;
    QToolButton* orderButton_ = nullptr;
    QAction* copyRow_ = nullptr;
    dump::ByteOrder order_ = dump::ByteOrder::Little;
    bool twoFiles_ = false;
};

} // namespace ui
