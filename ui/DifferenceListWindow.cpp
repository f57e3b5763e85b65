#include "ui/DifferenceListWindow.h"

// --- Project ---------------------------------------------------------------
#include "compare/DiffLine.h"
#include "ui/DifferenceListModel.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <vector>

namespace ui {

DifferenceListWindow::DifferenceListWindow(DifferenceListModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model)
{
    setObjectName(QStringLiteral("DifferenceListWindow"));
    setWindowTitle(tr("相違の一覧"));
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("DifferenceListView"));
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->setVisible(false);
    // Rows of one height: a million of them scroll without measuring each.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setFont(QFont(QStringLiteral("Monospace")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(560, 420);

    connect(view_, &QTableView::activated, this, [this](const QModelIndex&) { goToCurrent(); });
    auto* copy = new QAction(this);
    copy->setObjectName(QStringLiteral("CopyDifferenceRows"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &DifferenceListWindow::copySelected);
    addAction(copy);
    auto* enter = new QAction(this);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    enter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(enter, &QAction::triggered, this, &DifferenceListWindow::goToCurrent);
    addAction(enter);
}

void DifferenceListWindow::showBeside(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QScreen* screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    int x = frame.right() + 1;
    if (x + width() > area.right())
        x = std::max(area.left(), area.right() - width());
    move(x, std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - height())));
    show();
    raise();
}

QString DifferenceListWindow::selectedLines() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    const bool aligned = model_.list().aligned();
    QString text;
    for (const int row : rows) {
        const auto hunk = model_.rowAt(row);
        if (!hunk)
            continue;
        const std::string line = aligned ? compare::hunkLine(*hunk)
                                         : compare::runLine(compare::DiffRun{hunk->at[0], hunk->length}, hunk->head);
        text += QString::fromStdString(line) + QLatin1Char('\n');
    }
    return text;
}

void DifferenceListWindow::copySelected()
{
    const QString text = selectedLines();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void DifferenceListWindow::goToCurrent()
{
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid() || !goTo)
        return;
    if (const auto hunk = model_.rowAt(index.row()))
        goTo(*hunk);
}

void DifferenceListWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closed)
        closed();
}

} // namespace ui
