#include "ui/MainWindow.h"

#include "ui/ActionTable.h"
#include "ui/BackgroundJob.h"
#include "ui/NavigationCommands.h"
#include "ui/EditCommands.h"
#include "ui/FindCommands.h"
#include "ui/DifferenceMapStrip.h"
#include "ui/DumpPanel.h"
#include "ui/ErrorBox.h"
#include "ui/FontTable.h"
#include "ui/OuterSize.h"
#include "ui/PairOverview.h"
#include "ui/PngIcon.h"
#include "ui/QtConvert.h"
#include "ui/Settings.h"
#include "ui/StatusFit.h"
#include "ui/TaskRunner.h"
#include "ui/TextEncodingMenu.h"
#include "ui/Translations.h"
#include "ui/ValuesDock.h"
#include "ui/WindowLayout.h"
#include "viewer/PatchExport.h"
#include "viewer/StatusText.h"
#include "platform/DateText.h"
#include "platform/Cp932.h"
#include "platform/HexText.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QCompleter>
#include <QDate>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>


static void initResources() { Q_INIT_RESOURCE(duoscope); }

namespace ui {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kSilver(192, 192, 192);

/// A status area part's whole text, and whether its tool tip is that text.
constexpr const char* kWholeText = "wholeText";
constexpr const char* kTipIsWhole = "tipIsWhole";

/// Qt's file dialog writes its history and the folders looked at into
/// QtProject.conf whenever one is destroyed, and nothing turns that off. Qt's
/// own user settings are pointed inside /dev/null, a folder that can never
/// be made, so they are never written; each slot's dialog keeps its state in
/// memory for the window's life instead. A settings file of our own must
/// name its path.
void keepQtStateInMemory()
{
    const QString nowhere = QStringLiteral("/dev/null/duoscope-keeps-no-qt-state");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

/// The open dialog's size when first shown: its four columns uncut.
constexpr QSize kOpenDialogSize(860, 520);

void setBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    initResources();
    keepQtStateInMemory();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Duoscope.exe  Ver 1.2  2004.2"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    QIcon icon;
    icon.addPixmap(pngPixmap(QStringLiteral(":/icons/duoscope16.png")));
    icon.addPixmap(pngPixmap(QStringLiteral(":/icons/duoscope32.png")));
    setWindowIcon(icon);
    setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 15));
    resize(810, 872);
    tasks_ = new TaskRunner(*this);
    createControls();
    navigationCommands_ = new NavigationCommands(*this);
    findCommands_ = new FindCommands(*this);
    editCommands_ = new EditCommands(*this);
    createMenus();
    pairOverview_ = new PairOverview(*this);
    editCommands_->refreshItems();
}

MainWindow::~MainWindow() = default;

// --- Building the window -------------------------------------------------

void MainWindow::createControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setBackground(central, kTeal);
    setCentralWidget(central);

    controlBar_ = new QWidget(central);
    controlBar_->setObjectName(QStringLiteral("ControlBar1"));
    controlBar_->setGeometry(0, 0, 777, 33);
    setBackground(controlBar_, kSilver);
    createToolBar(controlBar_);

    banner_ = new QLineEdit(controlBar_);
    banner_->setObjectName(QStringLiteral("Edit1"));
    banner_->setGeometry(302, 2, 469, 29);
    // Never the keys' target: nothing reads the field, and while it had the
    // focus it kept the arrows, Home, End and Ctrl+C from the pages.
    banner_->setFocusPolicy(Qt::NoFocus);
    showBanner(dump::Colour::Blue, QStringLiteral("     DUOSCOPE.EXE  VER 1.2  2004.2"));
    // Whatever is typed shows in capitals; nothing reads it.
    connect(banner_, &QLineEdit::textEdited, banner_, [this](const QString& text) {
        const int cursor = banner_->cursorPosition();
        banner_->setText(text.toUpper());
        banner_->setCursorPosition(cursor);
    });

    const QFont panelFont = WindowLayout::panelFontAt(viewer::Zoom::kDefault);
    const QFont statusFont = windowsFont(QStringLiteral("MS UI Gothic"), 15);
    const int panelTop[2] = {36, 440};
    const int statusTop[2] = {409, 812};
    const int statusWidth[2] = {774, 795};
    for (int s = 0; s < 2; ++s) {
        panel_[s] = new DumpPanel(panelFont, kTeal, central);
        panel_[s]->setObjectName(QStringLiteral("PaintBox%1").arg(s + 1));
        panel_[s]->place(4, panelTop[s], 770, 370);

        statusBar_[s] = new QStatusBar(central);
        statusBar_[s]->setObjectName(QStringLiteral("StatusBar%1").arg(s + 1));
        statusBar_[s]->setSizeGripEnabled(false);
        statusBar_[s]->setFont(statusFont);
        setBackground(statusBar_[s], kSilver);
        statusBar_[s]->setGeometry(0, statusTop[s], statusWidth[s], 28);

        panel_[s]->pressed = [this, s](QPoint at, bool extend) {
            command([this, s, at, extend] { viewer_.pressAt(s, at.x(), at.y(), extend); });
        };
        panel_[s]->dragged = [this, s](QPoint at) { command([this, s, at] { viewer_.dragTo(s, at.x(), at.y()); }); };
        panel_[s]->dragScrolled = [this, s](QPoint at, int rows) {
            // Ticks of the timer are not typed commands: none are kept for later.
            if (!busy())
                guarded([this, s, at, rows] { viewer_.dragScroll(s, rows, at.x(), at.y()); });
        };
    }

    startupTimer_ = new QTimer(this);
    startupTimer_->setObjectName(QStringLiteral("Timer1"));
    startupTimer_->setInterval(500);
    startupTimer_->setSingleShot(true);
    connect(startupTimer_, &QTimer::timeout, this, [this] { guarded([this] { startupRedraw(); }); });
}

void MainWindow::createToolBar(QWidget* controlBar)
{
    toolBar_ = new QWidget(controlBar);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setGeometry(11, 2, 278, 29);

    int left = 0;
    // The buttons stand 23 pixels apart, the separator takes 8.
    for (const ToolButtonEntry& entry : ActionTable::toolBar()) {
        const QString name = QStringLiteral("ToolButton%1").arg(entry.number);
        if (!entry.action) {
            auto* separator = new QFrame(toolBar_);
            separator->setObjectName(name);
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            separator->setGeometry(left, 3, 8, 22);
            left += 8;
            continue;
        }
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(pngIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(entry.picture))));
        button->setIconSize(QSize(16, 16));
        button->setGeometry(left, 3, 23, 22);
        // The same command as its menu item, run the same way.
        connect(button, &QToolButton::clicked, this, [this, name = entry.action] { action(name)->trigger(); });
        toolButton_[static_cast<std::size_t>(entry.number)] = button;
        left += 23;
    }
}

ValuesDock& MainWindow::valuesDock()
{
    if (!valuesDock_)
        createValuesPanel();
    return *valuesDock_;
}

void MainWindow::createValuesPanel()
{
    valuesDock_ = new ValuesDock(this);
    valuesDock_->hide();
    addDockWidget(Qt::RightDockWidgetArea, valuesDock_);
    if (openSettings()->value(settingKey(Setting::ValuesBigEndian), false).toBool())
        valuesDock_->setByteOrder(dump::ByteOrder::Big);
    valuesDock_->orderChanged = [this] {
        openSettings()->setValue(settingKey(Setting::ValuesBigEndian), valuesDock_->byteOrder() == dump::ByteOrder::Big);
        cursorMoved();
    };
    valuesDock_->closedByUser = [this] { showValuesPanel(false); };
}

void MainWindow::showValuesPanel(bool shown, bool chosen)
{
    action("ValuesPanel1")->setChecked(shown);
    if (chosen)
        openSettings()->setValue(settingKey(Setting::ValuesPanel), shown);
    if (!valuesDock_ && !shown)
        return; // never built: nothing to hide
    if (shown) {
        // As wide as the screen leaves beside the panels, within bounds; a
        // screen too narrow for it gets the panel as a window of its own,
        // so the main window never reaches past the screen's edge.
        constexpr int kNarrowest = 360;
        constexpr int kWidest = 560;
        const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
        const int room = availableArea().width - layout_.plan().outerWidth - separator;
        valuesDock().setFloating(room < kNarrowest);
        valuesDock_->setFixedWidth(std::clamp(room, kNarrowest, kWidest));
    }
    valuesDock_->setVisible(shown);
    layout_.placeControls();
    if (isVisible())
        keepOnScreen(this);
    if (shown)
        viewer_.drawCursor(); // the bytes it reads are those framed
    cursorMoved();
}

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    struct Menu {
        const char* name;
        QString title;
    };
    const Menu menus[] = {
        {"File1", tr("ﾌｧｲﾙ(&F)")}, {"P1", tr("ページ(&P)")}, {"Copy1", tr("ｺﾋﾟｰ(&C)")}, {"Edit1", tr("編集(&D)")},
        {"View1", tr("表示(&V)")},
        {"M1", tr("ﾍﾙﾌﾟ(&H)")},
    };
    QMenu* menu[std::size(menus)] = {};
    for (std::size_t i = 0; i < std::size(menus); ++i) {
        // The text encodings, a list of their own, stand before Help.
        if (i + 1 == std::size(menus))
            textEncoding_ = new TextEncodingMenu(*this, bar->addMenu(tr("文字ｺｰﾄﾞ(&E)")), statusBar_);
        menu[i] = bar->addMenu(menus[i].title);
        menu[i]->setObjectName(QLatin1String(menus[i].name));
    }
    for (const ActionEntry& entry : ActionTable::entries()) {
        QMenu* place = entry.menu == MenuPlace::None ? nullptr : menu[static_cast<std::size_t>(entry.menu)];
        addEntry(entry, place);
    }
    navigationCommands_->setUpperFileKeys(action("UpperFileKeys1")->isChecked());
    selectionChanged();
}

void MainWindow::addEntry(const ActionEntry& entry, QMenu* menu)
{
    if (menu && entry.separatorBefore)
        menu->addSeparator()->setObjectName(QLatin1String(entry.separatorBefore));
    QAction* item = nullptr;
    const QString caption = !entry.caption ? QString()
                            : entry.context ? QCoreApplication::translate(entry.context, entry.caption)
                                            : QString::fromUtf8(entry.caption);
    if (menu) {
        item = menu->addAction(caption);
    } else {
        item = new QAction(this);
        addAction(item); // a key of the window alone
    }
    item->setObjectName(QLatin1String(entry.name));
    item->setShortcuts(entry.keys);
    item->setShortcutContext(Qt::WindowShortcut);
    item->setCheckable(entry.checkable);
    item->setVisible(!entry.hidden);
    const QString setting = QLatin1String(entry.setting);
    if (!setting.isEmpty())
        item->setChecked(openSettings()->value(setting, false).toBool());
    const ActionEntry::Handler handler = entry.handler;
    if (entry.appliedAtStart)
        guarded([&] { handler(*this, item->isChecked()); });
    const bool atOnce = entry.runs == ActionEntry::Runs::AtOnce;
    connect(item, &QAction::triggered, this, [this, handler, setting, atOnce](bool checked) {
        // Written only once the user chooses, whatever follows.
        if (!setting.isEmpty())
            openSettings()->setValue(setting, checked);
        if (atOnce)
            guarded([&] { handler(*this, checked); });
        else
            command([this, handler, checked] { handler(*this, checked); });
    });
    actions_.insert(QLatin1String(entry.name), item);
}

QAction* MainWindow::action(const char* name) const { return actions_.value(QLatin1String(name)); }

// --- startWith ------------------------------------------------------------

void MainWindow::startWith(const std::vector<std::string>& paths)
{
    guarded([&] {
        viewer::DumpState& st = viewer_.state();
        st.fileFlags = 0;
        st.panel[0].pageSize = dump::kPageSize;
        st.panel[1].pageSize = dump::kPageSize;

        layout_.start();
        if (openSettings()->value(settingKey(Setting::ValuesPanel), false).toBool())
            showValuesPanel(true, false);

        for (const ToolButtonEntry& entry : ActionTable::toolBar())
            if (entry.hint)
                toolButton_[static_cast<std::size_t>(entry.number)]->setToolTip(tr(entry.hint));
        action("N1A1")->setEnabled(false);
        action("N2B1")->setEnabled(false);

        // A path that fails is reported and the next one still opens.
        if (viewer_.openCommandLine(paths))
            startupTimer_->start();
        toolButton_[2]->setEnabled(false);
        setAcceptDrops(true);
        st.dropToggle = 0;
    });
}

void MainWindow::sideWidthChanged() { layout_.sideWidthChanged(); }

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layout_.resized();
}

viewer::ScreenRect MainWindow::availableArea() const
{
    // Without a screen there is nothing to fit: the classic window is taken.
    const viewer::WindowGeometry& classic = layout_.classic();
    return availableAreaOf(this).value_or(viewer::ScreenRect{0, 0, classic.outerWidth, classic.outerHeight});
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    layout_.shown();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    layout_.moved();
}

// --- Zoom ------------------------------------------------------------------------

// --- Commands ----------------------------------------------------------------

void MainWindow::quit()
{
    if (!editCommands_->settleAll())
        return; // Cancel: the window and its changes stay
    viewer_.closeFiles();
    close();
}

void MainWindow::startupRedraw()
{
    // A single-shot timer: it has stopped for good before the redraw can open
    // an error box with a loop of its own.
    viewer_.startupRedraw();
}

void MainWindow::showExplanation()
{
    if (!explanationBox_ && makeExplanationBox_)
        explanationBox_ = makeExplanationBox_(this);
    if (!explanationBox_)
        return;
    centreOnScreen(explanationBox_);
    execDialog(*explanationBox_);
}

// --- Jobs and closing --------------------------------------------------------

void MainWindow::holdCommandsDuring(BackgroundJob* job)
{
    holder_ = job;
    connect(job, &BackgroundJob::ended, this, [this, job] {
        if (holder_ == job)
            releaseCommands();
    });
}

void MainWindow::releaseCommands()
{
    holder_ = nullptr;
    // A command may start another job that holds the rest again.
    while (!holder_ && !held_.empty()) {
        const std::function<void()> next = std::move(held_.front());
        held_.pop_front();
        guarded(next);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool settled = true;
    guarded([&] { settled = editCommands_->settleAll(); });
    if (!settled) {
        event->ignore(); // Cancel: the window and its changes stay
        return;
    }
    held_.clear();
    if (holder_) {
        BackgroundJob* job = holder_;
        holder_ = nullptr;
        job->cancel();
    }
    pairOverview_->stop();
    QMainWindow::closeEvent(event);
}

// --- Events --------------------------------------------------------------------

void MainWindow::wheelEvent(QWheelEvent* event)
{
    const int delta = wheelDelta(event->angleDelta());
    if (delta == 0) {
        event->ignore();
        return;
    }
    const viewer::WheelModifiers mods = wheelModifiers(event->modifiers(), event->buttons());
    command([this, mods, delta] { viewer_.turnWheel(mods, delta); });
    event->accept();
}

bool MainWindow::acceptAsCopy(QDropEvent* event)
{
    // The window takes a file's name, never the file: a move answered to the
    // source could make a file manager delete or move the user's file.
    const Qt::DropAction action = safeDropAction(event->possibleActions());
    if (action == Qt::IgnoreAction || !event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { acceptAsCopy(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { acceptAsCopy(event); }

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto path = firstLocalPath(event->mimeData()->data(QStringLiteral("text/uri-list")));
    if (!path || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    command([this, path = *path] { viewer_.openDropped(path); });
}

// --- Frontend --------------------------------------------------------------------

dump::Canvas& MainWindow::panelCanvas(int panel) { return panel_[static_cast<std::size_t>(panel)]->canvas(); }

void MainWindow::showError(const std::string& fixedText) { errorBox(QString::fromLatin1(fixedText)); }

void MainWindow::reportFailure(const std::exception& failure) { errorBox(errorTextOf(failure)); }

void MainWindow::enableCopy(int panel) { action(panel == 0 ? "N1A1" : "N2B1")->setEnabled(true); }

void MainWindow::showLengthNotice() { showBanner(dump::Colour::Red, tr("  ファイル長が相違しています。")); }

void MainWindow::showDate()
{
    // A window in another language than Japanese shows the date as its
    // locale writes a long date.
    const QLocale locale = windowLocale();
    const platform::Date d = today();
    if (speaksJapanese(locale)) {
        showBanner(dump::Colour::Black, fromCp932("  " + platform::bannerDateText(d)));
        return;
    }
    showBanner(dump::Colour::Black,
               QStringLiteral("  ") + locale.toString(QDate(d.year, d.month, d.day), QLocale::LongFormat));
}

void MainWindow::showBanner(dump::Colour colour, const QString& text)
{
    QPalette pal = banner_->palette();
    pal.setColor(QPalette::Text, colourOf(colour));
    pal.setColor(QPalette::Base, Qt::white);
    banner_->setPalette(pal);
    bannerText_ = text.toUpper();
    fitBanner();
}

void MainWindow::fitBanner()
{
    // The field reaches to the control bar's end, never past the classic width.
    constexpr int kLeft = 302;
    constexpr int kRightGap = 6;
    constexpr int kClassicWidth = 469;
    constexpr int kFullSize = 23;
    constexpr int kSmallestSize = 13;
    banner_->setGeometry(kLeft, 2, std::clamp(controlBar_->width() - kLeft - kRightGap, 0, kClassicWidth), 29);
    // The frame and the field's own margin of 2 px a side.
    const int frame = banner_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, banner_);
    const int room = banner_->width() - 2 * (frame + 2) - 2;
    // Where the field is short, the leading spaces go first, then the font
    // grows smaller; what still does not fit ends in an ellipsis, whole in
    // its tool tip.
    QFont font = windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), kFullSize, true, true);
    QString shown = bannerText_;
    if (QFontMetrics(font).horizontalAdvance(shown) > room) {
        shown = bannerText_.trimmed();
        for (int size = kFullSize; size >= kSmallestSize; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(shown) <= room)
                break;
        }
        shown = QFontMetrics(font).elidedText(shown, Qt::ElideRight, std::max(room, 0));
    }
    banner_->setFont(font);
    banner_->setText(shown);
    banner_->setToolTip(shown.trimmed() == bannerText_.trimmed() ? QString() : bannerText_.trimmed());
    banner_->setCursorPosition(0);
}

void MainWindow::setStatus(int slot, const std::string& path, std::int64_t length)
{
    const std::string text = viewer::statusText(path, length, tr(" %1 (%2 / $%3 バイト)").toStdString());
    statusText_[static_cast<std::size_t>(slot)] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (viewer_.modified(slot))
        statusText_[static_cast<std::size_t>(slot)] += EditCommands::changedMark();
    showStatus(slot);
}

void MainWindow::showStatus(int slot)
{
    QStatusBar* bar = statusBar_[static_cast<std::size_t>(slot)];
    const QString& whole = statusText_[static_cast<std::size_t>(slot)];
    const QFontMetrics metrics = bar->fontMetrics();
    // The bar draws its message from 6 px in and stops 12 px short of its
    // end; a little more room keeps the last character clear of the edge.
    // Each part beside it stands a layout gap away.
    constexpr int kMargins = 24;
    constexpr int kPartGap = 8;
    int avail = bar->width() - kMargins;
    std::vector<QLabel*> area;
    int areaNeed = 0;
    for (QLabel* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden())
            continue;
        if (std::find(statusArea_.begin(), statusArea_.end(), label) == statusArea_.end()) {
            avail -= label->sizeHint().width() + kPartGap; // a short part of its own, kept whole
            continue;
        }
        area.push_back(label);
        areaNeed += partWidth(label, label->property(kWholeText).toString()) + kPartGap;
    }
    // The path line and the status area share what is left: both show, the
    // name at least elided; each whole text is in its tool tip.
    int share = StatusFit::areaShare(avail, metrics.horizontalAdvance(whole), StatusFit::pathFloor(whole, metrics), areaNeed);
    int used = 0;
    for (QLabel* label : area) {
        const QString text = label->property(kWholeText).toString();
        const int room = std::max(0, share - kPartGap - (partWidth(label, QString())));
        const QString shown = StatusFit::wholeWords(text, metrics, room);
        label->setText(shown);
        label->setFixedWidth(partWidth(label, shown));
        if (shown != text) {
            label->setToolTip(text);
            label->setProperty(kTipIsWhole, true);
        } else if (label->property(kTipIsWhole).toBool()) {
            label->setToolTip(QString()); // a tip of someone else's stays
            label->setProperty(kTipIsWhole, false);
        }
        used += label->width() + kPartGap;
        share -= label->width() + kPartGap;
    }
    bar->showMessage(StatusFit::pathLine(whole, metrics, std::max(avail - used, 0)));
    bar->setToolTip(whole);
}

int MainWindow::partWidth(const QLabel* part, const QString& text)
{
    const QMargins margins = part->contentsMargins();
    // A pixel more than the text: a label one short of it would cut its end.
    return part->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 1;
}

void MainWindow::showInStatusArea(const QString& name, const QString& text)
{
    QLabel* part = nullptr;
    for (QLabel* label : statusArea_)
        if (label->objectName() == name)
            part = label;
    if (!part) {
        part = new QLabel(statusBar_[1]);
        part->setObjectName(name);
        part->setContentsMargins(4, 0, 4, 0);
        statusBar_[1]->addPermanentWidget(part);
        statusArea_.push_back(part);
    }
    part->setProperty(kWholeText, text);
    part->setText(text);
    part->setVisible(!text.isEmpty());
    showStatus(1); // the path line and the area share the bar
}

void MainWindow::showNote(const QString& text)
{
    // A refused key says why for a moment, beside the beep that may not sound.
    constexpr int kNoteMs = 4000;
    const QString part = QStringLiteral("Note");
    showInStatusArea(part, text);
    if (!noteTimer_) {
        noteTimer_ = new QTimer(this);
        noteTimer_->setSingleShot(true);
        connect(noteTimer_, &QTimer::timeout, this, [this, part] { showInStatusArea(part, QString()); });
    }
    noteTimer_->start(kNoteMs);
}

void MainWindow::enableSlot2Button() { toolButton_[2]->setEnabled(true); }

void MainWindow::beep() { QApplication::beep(); }

QFileDialog& MainWindow::openDialog(int slot)
{
    QFileDialog*& dialog = openDialog_[static_cast<std::size_t>(slot)];
    if (!dialog) {
        // One dialog per slot for the window's life, so each remembers its folder.
        dialog = new QFileDialog(this);
        dialog->setObjectName(QStringLiteral("OpenDialog%1").arg(slot + 1));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Wide enough for the name, size, type and date columns.
        dialog->resize(kOpenDialogSize);
    }
    return *dialog;
}

std::optional<std::string> MainWindow::runOpenDialog(int slot)
{
    QFileDialog& dialog = openDialog(slot);
    dialog.setWindowTitle(QStringLiteral("File-%1 Open").arg(slot + 1));
    dialog.setNameFilters(qtNameFilters(tr("全てのファイル(*.*)|*.*|テキストファイル(*.txt)|*.txt")));
    const bool chosen = execDialog(dialog);
    // A completion list left open by a typed name would swallow the next
    // key press in this window; it goes with the dialog.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup() && completer->popup()->isVisible())
            completer->popup()->hide();
    if (!chosen || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().constFirst());
    return path.toStdString();
}

void MainWindow::setClipboard(const std::string& exported, const text::TextCodec& codec)
{
    const QString text = fromExport(exported, codec);
    QGuiApplication::clipboard()->setText(text); // with its CR LF line ends
}

void MainWindow::selectionChanged()
{
    // With nothing selected there is nothing to copy.
    const bool any = viewer_.selection().has_value();
    for (const char* name : {"CopyHex1", "CopyText1", "CopyArray1"})
        if (QAction* item = action(name))
            item->setEnabled(any);
}

bool MainWindow::confirmLargeCopy(std::int64_t bytes)
{
    return askToGoOn(tr("選択範囲のコピー"), tr("選択範囲は %1 バイトあります。クリップボードにコピーしますか？")
                                                 .arg(QLocale::c().toString(static_cast<qlonglong>(bytes))));
}

void MainWindow::refuseLargeCopy(std::int64_t bytes, std::int64_t limit)
{
    errorBox(tr("選択範囲は %1 バイトあります。コピーできるのは %2 バイト (%3 MiB) までです。")
                 .arg(QLocale::c().toString(static_cast<qlonglong>(bytes)))
                 .arg(QLocale::c().toString(static_cast<qlonglong>(limit)))
                 .arg(limit >> 20));
}

void MainWindow::setClipboardText(const std::string& utf8)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// --- Modal boxes ---------------------------------------------------------------

void MainWindow::errorBox(const QString& text) { makeErrorBox(this, text)->exec(); }

bool MainWindow::askToGoOn(const QString& title, const QString& question)
{
    return QMessageBox::question(this, title, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool MainWindow::execDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

QString MainWindow::errorTextOf(const std::exception& e) { return ErrorTexts::of(e); }

void MainWindow::cursorMoved()
{
    if (valuesDock_ && !valuesDock_->isHidden())
        valuesDock_->showValues(viewer::cursorValues(viewer_.state(), valuesDock_->byteOrder()));
}

void MainWindow::slotOpened(int) { pairOverview_->pairChanged(); }

void MainWindow::filesChanged(std::array<bool, 2> changed)
{
    // What reads the pair read the old contents: it starts again before a
    // box waits.
    pairOverview_->pairChanged();
    for (int s = 0; s < 2; ++s)
        if (changed[static_cast<std::size_t>(s)])
            tellFileChanged(s);
}

void MainWindow::tellFileChanged(int slot)
{
    // Truncating a file sets its length, then its time of writing once or
    // twice more while the call runs: one change, which whichever command or
    // job looks first reports, and others may see again, also while its box
    // is open. Only a change of length, or a writing after that, is new.
    constexpr std::int64_t kOneChange = std::int64_t{5'000'000'000}; // ns
    const dump::Panel& panel = viewer_.state().panel[static_cast<std::size_t>(slot)];
    ChangeNotice& notice = changeNotice_[static_cast<std::size_t>(slot)];
    if (notice.showing || (panel.fileLen == notice.length && panel.fileTime <= notice.noticedAt + kOneChange))
        return;
    notice = ChangeNotice{panel.fileLen, QDateTime::currentMSecsSinceEpoch() * 1'000'000, true};
    const std::string path = platform::pathDisplayText(viewer_.state().slot[static_cast<std::size_t>(slot)].fileName);
    errorBox(tr("ファイル \"%1\" はディスク上で変更されました。現在の長さ %2 バイトで表示を続けます。")
                 .arg(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())))
                 .arg(QLocale::c().toString(static_cast<qlonglong>(panel.fileLen))));
    notice.showing = false;
}

void MainWindow::shiftChanged(bool) { pairOverview_->pairChanged(); }

void MainWindow::refuseEdit(EditRefusal why) { editCommands_->refused(why); }

void MainWindow::contentEdited(int slot, bool tableKept)
{
    editCommands_->contentEdited(slot);
    if (tableKept)
        pairOverview_->tableEdited();
    else
        pairOverview_->pairChanged(); // what reads the pair reads the new content
    cursorMoved();
}

void MainWindow::saveFailed(int slot, const std::string& path, std::exception_ptr failure, bool savingAs)
{
    editCommands_->saveFailed(slot, path, failure, savingAs);
}

bool MainWindow::settleEdits(int slot) { return editCommands_->settle(slot); }

int MainWindow::askSaveChanges(const QString& question)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Duoscope"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return static_cast<int>(EditCommands::Choice::Save);
    case QMessageBox::Discard: return static_cast<int>(EditCommands::Choice::Discard);
    default: return static_cast<int>(EditCommands::Choice::Cancel);
    }
}

std::optional<std::string> MainWindow::chooseSavePath(int slot)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog%1").arg(slot + 1));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(tr("名前を付けて保存"));
    const std::string& current = viewer_.state().slot[static_cast<std::size_t>(slot)].fileName;
    if (!current.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(current)));
    dialog.resize(kOpenDialogSize);
    if (!execDialog(dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> MainWindow::choosePatchPath()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PatchDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(tr("相違をパッチとして保存"));
    const QStringList filters = {tr("VCDIFF (xdelta3) (*.vcdiff *.xdelta *.vcd)"), tr("BPS (*.bps)"), tr("IPS (*.ips)")};
    dialog.setNameFilters(filters);
    dialog.resize(kOpenDialogSize);
    if (!execDialog(dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString name = dialog.selectedFiles().constFirst();
    // A name without the format's extension takes the chosen filter's.
    static const char* const kExtensions[] = {".vcdiff", ".bps", ".ips"};
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    std::string path = QFile::encodeName(name).toStdString();
    if (!viewer::patchFormatOfName(path) && chosen >= 0)
        path += kExtensions[chosen];
    return path;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    guarded([&] { taken = editCommands_->typed(*event); });
    if (taken)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

} // namespace ui
