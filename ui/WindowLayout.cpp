#include "ui/WindowLayout.h"

// --- Project ---------------------------------------------------------------
#include "ui/DifferenceMapStrip.h"
#include "ui/DumpPanel.h"
#include "ui/FontTable.h"
#include "ui/MainWindow.h"
#include "ui/OuterSize.h"
#include "ui/PairOverview.h"
#include "ui/Settings.h"
#include "ui/ValuesDock.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace ui {

namespace {

/// The default font of a new drawing surface: 9 points of "ＭＳ Ｐゴシック" at
/// 120 dots per inch, 15 pixels. The panels' font is 20 pixels whatever the
/// screen, and only at this size does the window give them their 16 rows,
/// so the measurement does not follow the screen's resolution either.
QFont defaultCanvasFont()
{
    constexpr int kPoints = 9;
    constexpr int kDotsPerInch = 120;
    return windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), kPoints * kDotsPerInch / 72);
}

/// The unit and pitch a panel's canvas measures in its font at size.
viewer::PanelMetrics panelMetricsAt(int size)
{
    const QSize cell = cellSizeOf(WindowLayout::panelFontAt(size));
    return {cell.width(), cell.height()};
}

int rememberedZoom()
{
    return viewer::Zoom::valid(openSettings()->value(settingKey(Setting::DumpFontSize), viewer::Zoom::kDefault).toInt());
}

} // namespace

QFont WindowLayout::panelFontAt(int size) { return windowsFont(QStringLiteral("ＭＳ 明朝"), size); }

void WindowLayout::start()
{
    // The panels' own font reaches them only when they draw; the window is
    // laid out by the default font a new drawing surface starts with.
    const QFont font = defaultCanvasFont();
    const int h0 = textHeightOf(font);
    const int w0 = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    classic_ = viewer::windowGeometry(h0, w0, w_.statusBar_[0]->height(), w_.statusBar_[1]->height());
    // The size chosen last time, made smaller where the window would not fit
    // the screen at it (that is not remembered).
    applyZoom(fittingZoom(rememberedZoom()));
}

viewer::WindowGeometry WindowLayout::layoutAt(int size) const
{
    viewer::WindowGeometry g = viewer::zoomedGeometry(classic_, panelMetricsAt(viewer::Zoom::kDefault), panelMetricsAt(size));
    // The difference map and the difference list stand beside the panels, when shown.
    g.outerWidth += w_.pairOverview_ ? w_.pairOverview_->stripWidth() + w_.pairOverview_->listWidth() : 0;
    return g;
}

int WindowLayout::fittingZoom(int wanted) const
{
    return viewer::Zoom::fitting(wanted, w_.availableArea(), [this](int size) { return layoutAt(size); });
}

void WindowLayout::sideWidthChanged()
{
    // As a zoom: the size chosen, smaller where the wider window would not fit.
    applyZoom(fittingZoom(rememberedZoom()));
    if (w_.isVisible())
        keepOnScreen(&w_);
    w_.viewer_.redrawShown();
}

void WindowLayout::applyZoom(int size)
{
    zoom_ = size;
    for (DumpPanel* panel : w_.panel_)
        panel->setPanelFont(panelFontAt(size));
    plan_ = layoutAt(size);
    if (rowsFollow_ && followClient_ > 0)
        plan_ = viewer::withClientHeight(plan_, followClient_, fewestRowsHeight());
    takePlan();
    placeControls();
    keepFewestRows();
}

void WindowLayout::takePlan()
{
    viewer::DumpState& st = w_.viewer_.state();
    st.lineHeight = plan_.lineHeight;
    st.panelHeight = plan_.panelHeight;
    st.panelWidth = plan_.panelWidth;
    const int rows = rowsFollow_ ? viewer::rowsHeld(panelMetricsAt(zoom_), plan_.panelHeight, dump::kMaxPageRows)
                                 : dump::kPageSize / 16;
    w_.viewer_.setPageRows(rows);
}

int WindowLayout::fewestRowsHeight() const { return viewer::panelHeightFor(panelMetricsAt(zoom_), kFewestRows); }

void WindowLayout::setRowsFollow(bool on)
{
    rowsFollow_ = on;
    followClient_ = 0;
    if (!started())
        return; // start lays the window out with it
    // Off, the window goes back to its size for sixteen rows; on, the panels
    // take what the window holds now.
    if (on && w_.isVisible())
        followClient_ = w_.centralWidget()->height();
    w_.setMinimumHeight(0);
    applyZoom(zoom_);
    if (w_.isVisible())
        keepOnScreen(&w_);
    w_.viewer_.redrawShown();
}

void WindowLayout::keepFewestRows()
{
    if (!rowsFollow_ || !w_.isVisible())
        return;
    const int fixed = plan_.statusBar2Top + w_.statusBar_[1]->height() - 2 * plan_.panelHeight;
    w_.setMinimumHeight(w_.height() - w_.centralWidget()->height() + fixed + 2 * fewestRowsHeight());
}

void WindowLayout::resized()
{
    // The layout has placed the client area already: the panels share its
    // height, and the page holds the rows they hold. Sizes the window passes
    // through before it shows are not the user's: the first show sizes it.
    if (!rowsFollow_ || !started() || firstShow_)
        return;
    const int client = w_.centralWidget()->height();
    if (client == followClient_ || client <= 0)
        return;
    w_.guarded([&] {
        followClient_ = client;
        const int before = plan_.panelHeight;
        plan_ = viewer::withClientHeight(plan_, client, fewestRowsHeight());
        takePlan();
        placeControls(false);
        if (plan_.panelHeight != before)
            w_.viewer_.redrawShown();
    });
}

int WindowLayout::valuesPanelWidth() const
{
    const ValuesDock* dock = w_.valuesDock_;
    if (!dock || dock->isHidden() || dock->isFloating())
        return 0;
    // Beside the difference list it shares the list's column.
    const int list = w_.pairOverview_ ? w_.pairOverview_->listWidth() : 0;
    return std::max(0, dock->width() + w_.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &w_) - list);
}

void WindowLayout::placeControls(bool sizeWindow)
{
    const viewer::WindowGeometry& g = plan_;
    const int natural = g.outerWidth + valuesPanelWidth();
    const int menus = menuBarNeeds();
    // A window widened for its menus gives the room to the control bar too,
    // so that the date shows as far as it can.
    const int widened = std::max(0, menus - natural);
    w_.controlBar_->resize(g.panelWidth + widened, w_.controlBar_->height());
    w_.fitBanner();
    // So do the status lines, where the difference map does not stand there.
    const bool mapShown = w_.pairOverview_ && w_.pairOverview_->mapShown();
    const int statusWidth = g.panelWidth + (mapShown ? 0 : widened);
    const int panelTop[2] = {g.paintBox1Top, g.paintBox2Top};
    const int statusTop[2] = {g.statusBar1Top, g.statusBar2Top};
    for (std::size_t s = 0; s < 2; ++s) {
        w_.panel_[s]->place(4, panelTop[s], g.panelWidth, g.panelHeight);
        w_.statusBar_[s]->setGeometry(0, statusTop[s], statusWidth, w_.statusBar_[s]->height());
    }
    if (PairOverview* overview = w_.pairOverview_) {
        DifferenceMapStrip* strip = overview->mapStrip();
        if (overview->mapShown()) {
            strip->setGeometry(g.panelWidth + 6, g.paintBox1Top, DifferenceMapStrip::kWidth - 8,
                               g.statusBar2Top + w_.statusBar_[1]->height() - g.paintBox1Top);
            strip->show();
        } else {
            strip->hide();
        }
    }
    // On a small or scaled screen the panels can be narrower than the
    // menus: the window then stays as wide as the menu bar needs, so that
    // no menu hides behind its overflow button.
    // Rows that follow the window keep the height the user gave it.
    const bool userHeight = rowsFollow_ && followClient_ > 0 && w_.isVisible();
    outerSize_ = QSize(std::max(natural, menus), userHeight ? w_.frameGeometry().height() : g.outerHeight);
    // Whatever the plan, the window starts and stays on the screen, its
    // frame included.
    const viewer::ScreenRect area = w_.availableArea();
    if (area.width > 0 && area.height > 0)
        outerSize_ = outerSize_.boundedTo(QSize(area.width, area.height));
    if (sizeWindow)
        setOuterSize(&w_, outerSize_);
    for (int s = 0; s < 2; ++s)
        w_.showStatus(s);
}

int WindowLayout::menuBarNeeds() const
{
    const QMenuBar* bar = w_.menuBar();
    const QStyle* style = bar->style();
    int width = 2 * (style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar)
                     + style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar));
    const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    for (QAction* action : bar->actions()) {
        if (!action->isVisible())
            continue;
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.text = action->text();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        const QSize text = bar->fontMetrics().size(Qt::TextShowMnemonic, action->text());
        width += style->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, bar).width() + spacing;
    }
    if (const QWidget* corner = bar->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
        width += corner->sizeHint().width();
    // The window's frame, on most window managers a few pixels a side.
    constexpr int kFrame = 16;
    return width + kFrame;
}

void WindowLayout::shown()
{
    if (firstShow_ && outerSize_.isValid()) {
        firstShow_ = false;
        setOuterSize(&w_, outerSize_); // the frame is known now
        centreOnScreen(&w_);
        home_ = placedAt_ = w_.frameGeometry().topLeft();
        keepFewestRows();
        resized(); // rows that follow take the height the window got
    }
}

void WindowLayout::moved()
{
    // A place the window did not give itself is the user's: zooming keeps
    // to it.
    const QPoint at = w_.frameGeometry().topLeft();
    if (at != placedAt_)
        home_ = at;
}

void WindowLayout::placeNearHome()
{
    const auto area = availableAreaOf(&w_);
    if (!area)
        return;
    const QSize outer = w_.frameGeometry().size();
    const viewer::ScreenRect at = viewer::placeInside(*area, home_.x(), home_.y(), outer.width(), outer.height());
    placedAt_ = QPoint(at.x, at.y);
    if (placedAt_ != w_.frameGeometry().topLeft())
        w_.move(placedAt_);
}

void WindowLayout::zoomIn()
{
    const int next = viewer::Zoom::larger(zoom_);
    const viewer::WindowGeometry g = layoutAt(next);
    if (next == zoom_ || !viewer::fitsInto(w_.availableArea(), g.outerWidth, g.outerHeight)) {
        // A window larger than the screen would not show its pages.
        w_.beep();
        w_.showNote(next == zoom_ ? MainWindow::tr("これ以上大きくできません") : MainWindow::tr("これより大きいと画面に収まりません"));
        return;
    }
    zoomChosen(next, next);
}

void WindowLayout::zoomOut()
{
    const int next = viewer::Zoom::smaller(zoom_);
    if (next == zoom_) {
        w_.beep();
        w_.showNote(MainWindow::tr("これ以上小さくできません"));
        return;
    }
    zoomChosen(next, next);
}

void WindowLayout::zoomReset() { zoomChosen(fittingZoom(viewer::Zoom::kDefault), viewer::Zoom::kDefault); }

void WindowLayout::zoomChosen(int size, int remembered)
{
    applyZoom(size);
    if (w_.isVisible())
        placeNearHome();
    w_.viewer_.redrawShown();
    openSettings()->setValue(settingKey(Setting::DumpFontSize), remembered);
}

} // namespace ui
