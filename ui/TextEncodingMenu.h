#pragma once

// --- Project ---------------------------------------------------------------
#include "text/TextEncoding.h"

// --- Qt --------------------------------------------------------------------
#include <QObject>
#include <QString>

// --- System ----------------------------------------------------------------
#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace ui {

class MainWindow;

/// The text column's encoding: a menu that lists every encoding with the
/// current one checked. A choice applies to both panels at once, is
/// remembered across runs, and shows at the right end of both status lines
/// unless it is Shift_JIS, the default. The settings file is written only
/// when the user chooses.
class TextEncodingMenu : public QObject {
    Q_OBJECT
public:
    /// Fills menu and reads the remembered choice, which the panels take
    /// before anything is drawn. An unknown remembered name is Shift_JIS.
    TextEncodingMenu(MainWindow& window, QMenu* menu, const std::array<QStatusBar*, 2>& statusBars);

    /// The user's choice: the panels redraw with it, and it is remembered.
    void choose(const text::TextEncoding& encoding);

    const text::TextEncoding& current() const { return *current_; }

    /// The settings key that holds the choice (iconv's name).
    static QString settingsKey();

private:
    /// Checks the menu item, shows the name and hands the codec to the viewer.
    void apply(const text::TextEncoding& encoding);

    MainWindow& window_;
    const text::TextEncoding* current_ = &text::defaultTextEncoding();
    std::vector<QAction*> items_; ///< in the order of text::textEncodings()
    std::array<QLabel*, 2> labels_{};
};

} // namespace ui
