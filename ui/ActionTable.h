#pragma once

// --- Qt --------------------------------------------------------------------
#include <QKeySequence>
#include <QList>

// --- System ----------------------------------------------------------------
#include <vector>

namespace ui {

class MainWindow;

/// The menus of the menu bar, in their order; None for keys of the window
/// that no menu lists.
enum class MenuPlace { File, Page, Copy, Edit, View, Help, None };

/// One command of the window as the user reaches it: its name (the action's
/// objectName, which tests and the explanation find it by), where it is
/// listed, its caption as the classic window writes it, its keys, how it
/// runs, and the setting that remembers it.
struct ActionEntry {
    /// How a trigger runs the handler.
    enum class Runs {
        Held,   ///< as a command of the user's: after a job that holds the commands
        AtOnce, ///< at once, in the guard (Quit, the options, the values panel)
    };
    using Handler = void (*)(MainWindow& window, bool checked);

    const char* name;
    MenuPlace menu;
    /// The caption's translation context, or nullptr for a caption that
    /// reads the same in every language.
    const char* context;
    const char* caption; ///< nullptr for a key of the window alone
    QList<QKeySequence> keys;
    Handler handler;
    Runs runs = Runs::Held;
    bool checkable = false;
    /// Where the check is kept between runs ("" for none): read when the
    /// window is built, written only when the user chooses.
    const char* setting = "";
    /// The handler follows the remembered check once the window is built
    /// (the View menu's options).
    bool appliedAtStart = false;
    bool hidden = false;               ///< listed, but shown only when an option asks
    const char* separatorBefore = nullptr; ///< a separator before it, of this name ("" unnamed)
};

/// A button of the tool bar: its number (ToolButtonN), picture and hint,
/// and the action it runs (nullptr for the separator).
struct ToolButtonEntry {
    int number;
    const char* picture;
    const char* hint; ///< in the window's translation context
    const char* action;
};

/// Every command of the window, in menu order: the one place from which the
/// window builds its menus, keys and remembered options.
class ActionTable {
public:
    static const std::vector<ActionEntry>& entries();
    /// The tool bar, left to right.
    static const std::vector<ToolButtonEntry>& toolBar();
};

} // namespace ui
