/*
 * Defines the window's commands as data: one table says where each command is listed, what it is
 * called, which keys it has and what it runs, and a second table ties tool buttons to those
 * commands by name. A menu item, a key or a button thus leads to a row, whose function is handed
 * the window and passes the request on to its viewer, its layout or one of its command objects.
 * Both tables are constant, are built on first use and hold no state of a window, so one copy
 * serves however many windows exist.
 */
#include "ui/ActionTable.h"

// --- Project ---------------------------------------------------------------
#include "ui/EditCommands.h"
#include "ui/NavigationCommands.h"
#include "ui/FindCommands.h"
#include "ui/MainWindow.h"
#include "ui/PairOverview.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>

namespace ui {

namespace {

// Captions keep the translation context of the commands they belong to.
constexpr const char* kWindow = "ui::MainWindow";
// These contexts must equal, letter for letter, the first argument of QT_TRANSLATE_NOOP in the
// same row. The macro only marks a caption for lupdate and leaves the source text unchanged, so
// the translation is looked up later by context and text together; with a different context the
// lookup finds nothing and the caption stays as written here. The macro needs literals that
// lupdate can read, which is why the rows spell the context out again instead of passing the
// constant.
constexpr const char* kNavigation = "ui::NavigationCommands";
constexpr const char* kFind = "ui::FindCommands";
constexpr const char* kPair = "ui::PairOverview";
// The context follows the class a text belongs to, not the menu it stands in: Save1, SaveAs1 and
// SavePatch1 are in the File menu and still use this one, as the View menu's AlignedMode1 uses
// kPair. Moving a row to another menu therefore leaves its context alone. Changing the context
// means changing constant and macro together, and existing translations filed under the old
// context are no longer found.
constexpr const char* kEdit = "ui::EditCommands";

using Runs = ActionEntry::Runs;
using M = MainWindow;

// Makes a sequence of a single stroke. A bare Qt::Key and a modifier joined to a key both convert
// to QKeyCombination, so key(Qt::Key_F6) and key(Qt::CTRL | Qt::Key_G) work alike. A row with
// several keys lists several sequences, any of which will do: Redo1 takes Ctrl+Shift+Z or Ctrl+Y.
// Putting both strokes into one QKeySequence would instead demand them one after the other.
QKeySequence key(QKeyCombination k) { return QKeySequence(k); }

} // namespace

// Rows are filled by position, so a row that sets a late field must spell out those before it. The
// functions capture nothing and get the window as an argument; their bool matters only in rows
// with true right after the Runs value, such as Editing1, and the others leave it unnamed. The
// command objects are reached through pointers without a check, so they must exist before a
// command runs, though not when the table is built. A new key must be free: Qt treats one shared
// by two active shortcuts as ambiguous and triggers neither.
const std::vector<ActionEntry>& ActionTable::entries()
{
    // A button or Page menu item named by an amount moves by that amount
    // also when the page holds more rows; the page keys move by what the
    // page shows.
    static const std::vector<ActionEntry> table = {
        // --- File ---------------------------------------------------------
        {"Select1A1", MenuPlace::File, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "Select1(&A)"), {},
         [](M& w, bool) { w.viewer_.chooseFile(0); }},
        {"Select2B1", MenuPlace::File, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "Select2(&B)"), {},
         [](M& w, bool) { w.viewer_.chooseFile(1); }},
        // Saving the changes made with editing on, through the safe save.
        {"Save1", MenuPlace::File, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "保存(&S)"), {key(Qt::CTRL | Qt::Key_S)},
         [](M& w, bool) { w.editCommands_->save(); }, Runs::Held, false, "", false, false, "SaveSeparator1"},
        {"SaveAs1", MenuPlace::File, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "名前を付けて保存(&V)..."),
         {key(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [](M& w, bool) { w.editCommands_->saveAs(); }},
        {"SavePatch1", MenuPlace::File, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "相違をパッチとして保存(&P)..."),
         {}, [](M& w, bool) { w.editCommands_->savePatch(); }},
        // Quit never waits behind a job.
        {"QuitQ2", MenuPlace::File, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "Quit(&Q)"), {},
         [](M& w, bool) { w.quit(); }, Runs::AtOnce, false, "", false, false, "QuitQ1"},

        // --- Page ---------------------------------------------------------
        {"N100U1", MenuPlace::Page, nullptr, "+$100(&U)", {}, [](M& w, bool) { w.viewer_.stepForward(0x100); }},
        {"N100V1", MenuPlace::Page, nullptr, "-$100(&V)", {}, [](M& w, bool) { w.viewer_.stepBack(0x100); }},
        {"N800W1", MenuPlace::Page, nullptr, "+$800(&W)", {}, [](M& w, bool) { w.viewer_.stepForward(0x800); }},
        {"N800X1", MenuPlace::Page, nullptr, "-$800(&X)", {}, [](M& w, bool) { w.viewer_.stepBack(0x800); }},
        {"N1Y1", MenuPlace::Page, nullptr, "+1(&Y)", {}, [](M& w, bool) { w.viewer_.forwardOneByte(); }},
        {"N1Z1", MenuPlace::Page, nullptr, "-1(&Z)", {}, [](M& w, bool) { w.viewer_.backOneByte(); }},
        {"NextDiff1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "次の相違(&N)"), {key(Qt::Key_F6)},
         [](M& w, bool) { w.navigationCommands_->nextDifference(); }, Runs::Held, false, "", false, false, ""},
        {"PrevDiff1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "前の相違(&R)"),
         {key(Qt::SHIFT | Qt::Key_F6)}, [](M& w, bool) { w.navigationCommands_->previousDifference(); }},
        {"GoTo1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "アドレス指定(&G)..."),
         {key(Qt::CTRL | Qt::Key_G)}, [](M& w, bool) { w.navigationCommands_->goTo(); }},
        // The upper file alone: listed and bound only while the View menu's
        // option is on.
        {"UpperPlus1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ +1"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_Right)}, [](M& w, bool) { w.viewer_.shiftUpperBy(1); }, Runs::Held, false,
         "", false, true, ""},
        {"UpperMinus1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ -1"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_Left)}, [](M& w, bool) { w.viewer_.shiftUpperBy(-1); }, Runs::Held, false,
         "", false, true},
        {"UpperPlus10", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ +$10"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_Down)}, [](M& w, bool) { w.viewer_.shiftUpperBy(0x10); }, Runs::Held,
         false, "", false, true},
        {"UpperMinus10", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ -$10"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_Up)}, [](M& w, bool) { w.viewer_.shiftUpperBy(-0x10); }, Runs::Held,
         false, "", false, true},
        {"UpperPlus100", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ +$100"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_PageDown)}, [](M& w, bool) { w.viewer_.shiftUpperBy(0x100); }, Runs::Held,
         false, "", false, true},
        {"UpperMinus100", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "上のファイルだけ -$100"),
         {key(Qt::ALT | Qt::SHIFT | Qt::Key_PageUp)}, [](M& w, bool) { w.viewer_.shiftUpperBy(-0x100); }, Runs::Held,
         false, "", false, true},
        {"ShiftPlus1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ +1"),
         {key(Qt::ALT | Qt::Key_Right)}, [](M& w, bool) { w.viewer_.shiftBy(1); }},
        {"ShiftMinus1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ -1"),
         {key(Qt::ALT | Qt::Key_Left)}, [](M& w, bool) { w.viewer_.shiftBy(-1); }},
        {"ShiftPlus10", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ +$10"),
         {key(Qt::ALT | Qt::Key_Down)}, [](M& w, bool) { w.viewer_.shiftBy(0x10); }},
        {"ShiftMinus10", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ -$10"),
         {key(Qt::ALT | Qt::Key_Up)}, [](M& w, bool) { w.viewer_.shiftBy(-0x10); }},
        {"ShiftPlus100", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ +$100"),
         {key(Qt::ALT | Qt::Key_PageDown)}, [](M& w, bool) { w.viewer_.shiftBy(0x100); }},
        {"ShiftMinus100", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "下のファイルだけ -$100"),
         {key(Qt::ALT | Qt::Key_PageUp)}, [](M& w, bool) { w.viewer_.shiftBy(-0x100); }},
        {"ShiftReset", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "ずれを 0 に戻す"),
         {key(Qt::ALT | Qt::Key_Home)}, [](M& w, bool) { w.viewer_.resetShift(); }},
        {"Resync1", MenuPlace::Page, kNavigation, QT_TRANSLATE_NOOP("ui::NavigationCommands", "ずれを合わせる(&S)"),
         {key(Qt::Key_F7)}, [](M& w, bool) { w.navigationCommands_->resynchronise(); }},
        {"Find1", MenuPlace::Page, kFind, QT_TRANSLATE_NOOP("ui::FindCommands", "検索(&F)..."),
         {key(Qt::CTRL | Qt::Key_F)}, [](M& w, bool) { w.findCommands_->find(); }, Runs::Held, false, "", false, false,
         ""},
        {"FindNext1", MenuPlace::Page, kFind, QT_TRANSLATE_NOOP("ui::FindCommands", "次を検索(&T)"),
         {key(Qt::Key_F3)}, [](M& w, bool) { w.findCommands_->findNext(); }},
        {"FindPrev1", MenuPlace::Page, kFind, QT_TRANSLATE_NOOP("ui::FindCommands", "前を検索(&P)"),
         {key(Qt::SHIFT | Qt::Key_F3)}, [](M& w, bool) { w.findCommands_->findPrevious(); }},
        // The movement keys: page and row steps, single bytes, Home and End.
        {"KeyPageDown", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_PageDown)},
         [](M& w, bool) { w.viewer_.forwardOnePage(); }},
        {"KeyPageUp", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_PageUp)},
         [](M& w, bool) { w.viewer_.backOnePage(); }},
        {"KeyCtrlPageDown", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_PageDown)},
         [](M& w, bool) { w.viewer_.forwardEightPages(); }},
        {"KeyCtrlPageUp", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_PageUp)},
         [](M& w, bool) { w.viewer_.backEightPages(); }},
        {"KeyRight", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_Right)},
         [](M& w, bool) { w.viewer_.forwardOneByte(); }},
        {"KeyLeft", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_Left)}, [](M& w, bool) { w.viewer_.backOneByte(); }},
        {"KeyDown", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_Down)},
         [](M& w, bool) { w.viewer_.stepForward(0x10); }},
        {"KeyUp", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_Up)}, [](M& w, bool) { w.viewer_.stepBack(0x10); }},
        {"KeyHome", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_Home)}, [](M& w, bool) { w.viewer_.moveTo(0); }},
        {"KeyEnd", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_End)}, [](M& w, bool) { w.viewer_.moveToEnd(); }},
        {"KeyCtrlEnd", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_End)},
         [](M& w, bool) { w.viewer_.moveToEnd(); }},
        // The cursor moves with Ctrl: the arrows alone move the page.
        {"CursorRight", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_Right)},
         [](M& w, bool) { w.viewer_.moveCursor(1); }},
        {"CursorLeft", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_Left)},
         [](M& w, bool) { w.viewer_.moveCursor(-1); }},
        {"CursorDown", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_Down)},
         [](M& w, bool) { w.viewer_.moveCursor(0x10); }},
        {"CursorUp", MenuPlace::None, nullptr, nullptr, {key(Qt::CTRL | Qt::Key_Up)},
         [](M& w, bool) { w.viewer_.moveCursor(-0x10); }},

        // --- Copy ---------------------------------------------------------
        {"N1A1", MenuPlace::Copy, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "Copy1(&A)"), {},
         [](M& w, bool) { w.viewer_.copyPage(0); }},
        {"N2B1", MenuPlace::Copy, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "Copy2(&B)"), {},
         [](M& w, bool) { w.viewer_.copyPage(1); }},
        // The bytes selected with the mouse (or found), from the file itself.
        {"CopyHex1", MenuPlace::Copy, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "選択範囲を16進でコピー(&H)"),
         {key(Qt::CTRL | Qt::Key_C)}, [](M& w, bool) { w.viewer_.copySelection(dump::CopyFormat::Hex); }, Runs::Held,
         false, "", false, false, ""},
        {"CopyText1", MenuPlace::Copy, kWindow,
         QT_TRANSLATE_NOOP("ui::MainWindow", "選択範囲をテキストでコピー(&T)"), {},
         [](M& w, bool) { w.viewer_.copySelection(dump::CopyFormat::Text); }},
        {"CopyArray1", MenuPlace::Copy, kWindow,
         QT_TRANSLATE_NOOP("ui::MainWindow", "選択範囲をC言語の配列でコピー(&R)"), {},
         [](M& w, bool) { w.viewer_.copySelection(dump::CopyFormat::CArray); }},

        // --- Edit ---------------------------------------------------------
        // Off until chosen for the window, and never remembered: a window
        // that is not asked to edit never writes a file.
        {"Editing1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "編集を許可(&E)"),
         {key(Qt::CTRL | Qt::Key_E)}, [](M& w, bool on) { w.editCommands_->setEditing(on); }, Runs::Held, true},
        {"CopyDown1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "相違を下のファイルへコピー(&D)"),
         {key(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)}, [](M& w, bool) { w.editCommands_->copyAcross(0); }, Runs::Held,
         false, "", false, false, ""},
        {"CopyUp1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "相違を上のファイルへコピー(&U)"),
         {key(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)}, [](M& w, bool) { w.editCommands_->copyAcross(1); }},
        {"Undo1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "元に戻す(&Z)"),
         {key(Qt::CTRL | Qt::Key_Z)}, [](M& w, bool) { w.editCommands_->undo(); }, Runs::Held, false, "", false, false,
         ""},
        {"Redo1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "やり直し(&Y)"),
         {key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), key(Qt::CTRL | Qt::Key_Y)}, [](M& w, bool) { w.editCommands_->redo(); }},
        {"KeepBackup1", MenuPlace::Edit, kEdit, QT_TRANSLATE_NOOP("ui::EditCommands", "保存するとき前の版を「名前~」に残す(&B)"),
         {}, [](M& w, bool on) { w.editCommands_->setKeepBackup(on); }, Runs::AtOnce, true, "Edit/KeepBackup", true,
         false, ""},

        // --- View ---------------------------------------------------------
        // The dump's size: the window follows its panels.
        {"ZoomIn1", MenuPlace::View, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "拡大(&I)"),
         {QKeySequence(QKeySequence::ZoomIn), key(Qt::CTRL | Qt::Key_Equal)}, [](M& w, bool) { w.layout_.zoomIn(); }},
        {"ZoomOut1", MenuPlace::View, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "縮小(&O)"),
         QKeySequence::keyBindings(QKeySequence::ZoomOut), [](M& w, bool) { w.layout_.zoomOut(); }},
        {"ZoomReset1", MenuPlace::View, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "標準の大きさ(&N)"),
         {key(Qt::CTRL | Qt::Key_0)}, [](M& w, bool) { w.layout_.zoomReset(); }},
        {"ValuesPanel1", MenuPlace::View, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "値パネル(&V)"),
         {key(Qt::Key_F8)}, [](M& w, bool on) { w.showValuesPanel(on); }, Runs::AtOnce, true, "", false, false, ""},
        {"UpperFileKeys1", MenuPlace::View, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "上のファイルだけ動かすキー(&U)"),
         {}, [](M& w, bool on) { w.navigationCommands_->setUpperFileKeys(on); }, Runs::AtOnce, true, "View/UpperFileKeys",
         true, false, ""},
        {"RowsFollowWindow1", MenuPlace::View, kWindow,
         QT_TRANSLATE_NOOP("ui::MainWindow", "行数をウィンドウの高さに合わせる(&R)"), {},
         [](M& w, bool on) { w.layout_.setRowsFollow(on); }, Runs::AtOnce, true, "View/RowsFollowWindow", true},
        {"MarkTextDifferences1", MenuPlace::View, kWindow,
         QT_TRANSLATE_NOOP("ui::MainWindow", "テキスト欄にも相違を表示(&T)"), {},
         [](M& w, bool on) {
             // The one row that takes two steps. The new setting has to reach the display before
             // the redraw below, or the page would be drawn once more with the old one. The bool
             // is passed straight on, so switching the option off takes the same path as switching
             // it on.
             w.viewer_.display().setTextMarks(on);
             // Setting the marks and drawing the page are separate calls here, so a change to this
             // function must keep the redraw for both values of the bool.
             w.viewer_.redrawShown();
         },
         Runs::AtOnce, true, "View/MarkTextDifferences", true},
        {"AlignedMode1", MenuPlace::View, kPair, QT_TRANSLATE_NOOP("ui::PairOverview", "整列して比較(&A)"),
         {key(Qt::Key_F5)}, [](M& w, bool on) { w.pairOverview_->choose(on); }, Runs::Held, true,
         "View/AlignedComparison", false, false, ""},
        {"DifferenceMap1", MenuPlace::View, kPair, QT_TRANSLATE_NOOP("ui::PairOverview", "相違マップ(&M)"),
         {key(Qt::CTRL | Qt::Key_F9)}, [](M& w, bool on) { w.pairOverview_->showMap(on); }, Runs::Held, true,
         "View/DifferenceMap"},
        {"DifferenceList1", MenuPlace::View, kPair, QT_TRANSLATE_NOOP("ui::PairOverview", "相違の一覧(&L)"),
         {key(Qt::Key_F9)}, [](M& w, bool on) { w.pairOverview_->showList(on); }, Runs::Held, true},

        // --- Help ---------------------------------------------------------
        // Opening the Help menu runs no command of its own.
        {"S1", MenuPlace::Help, kWindow, QT_TRANSLATE_NOOP("ui::MainWindow", "説明(&S)"), {},
         [](M& w, bool) { w.showExplanation(); }},
        // F1, where users look for help, opens the same box; the classic item
        // itself keeps no key.
        {"KeyF1", MenuPlace::None, nullptr, nullptr, {key(Qt::Key_F1)}, [](M& w, bool) { w.showExplanation(); }},
    };
    // Hands out the table itself, not a copy. The vector is const and lasts until the program
    // exits, so its rows never move and a caller may keep a pointer to one. Being a local static,
    // it is built when first asked for, and the language makes that first call safe from several
    // threads at once.
    return table;
}

// Each button names its command by the first field of a row in entries(), so button and menu item
// share one function. For example, button 5 names N100U1, whose function calls stepForward(0x100)
// and so moves 256 bytes on; button 9 names N1Z1, which goes back one byte. The names are plain
// strings that the compiler cannot compare: renaming a row there means changing it here as well.
// The button texts are separate from the menu captions, so a changed amount has to be corrected in
// both places.
const std::vector<ToolButtonEntry>& ActionTable::toolBar()
{
    // The numbers do not follow the order of the rows: quit comes first with number 3, ahead of 1
    // and 2, so a number must not be taken for an index into this vector. Row 4 has a number and
    // three null pointers, with no command behind it, so code that walks the rows has to test for
    // null before it uses the strings. There is no field for a translation context; the texts are
    // all marked under ui::MainWindow, and a lookup must use that same context. The last pair also
    // runs minus before plus, unlike the $100 and $800 pairs.
    static const std::vector<ToolButtonEntry> buttons = {
        {3, "quit", QT_TRANSLATE_NOOP("ui::MainWindow", "Quit"), "QuitQ2"},
        {1, "file1", QT_TRANSLATE_NOOP("ui::MainWindow", "Select File-1"), "Select1A1"},
        {2, "file2", QT_TRANSLATE_NOOP("ui::MainWindow", "Select File-2"), "Select2B1"},
        {4, nullptr, nullptr, nullptr},
        {5, "plus100", QT_TRANSLATE_NOOP("ui::MainWindow", "+$100 ﾊﾞｲﾄ"), "N100U1"},
        {6, "minus100", QT_TRANSLATE_NOOP("ui::MainWindow", "-$100 ﾊﾞｲﾄ"), "N100V1"},
        {7, "plus800", QT_TRANSLATE_NOOP("ui::MainWindow", "+$800 ﾊﾞｲﾄ"), "N800W1"},
        {8, "minus800", QT_TRANSLATE_NOOP("ui::MainWindow", "-$800 ﾊﾞｲﾄ"), "N800X1"},
        {9, "minus1", QT_TRANSLATE_NOOP("ui::MainWindow", "-1 ﾊﾞｲﾄ"), "N1Z1"},
        {10, "plus1", QT_TRANSLATE_NOOP("ui::MainWindow", "+1 ﾊﾞｲﾄ"), "N1Y1"},
    };
    // As with entries(), the reference stays valid until the program exits. The rows hold pointers
    // to string literals, so copying a row is cheap and the copy does not depend on this vector.
    return buttons;
}

} // namespace ui
