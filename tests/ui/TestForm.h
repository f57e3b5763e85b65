#pragma once

#include "ui/EditCommands.h"
#include "ui/MainWindow.h"
#include "ui/Translations.h"

#include <QDialog>
#include <QLocale>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// The main window with its modal boxes replaced: error boxes are recorded
/// and dialogs answered by a test's function, so nothing blocks.
class TestForm : public ui::MainWindow {
public:
    QStringList errors;
    std::function<bool(QDialog&)> onDialog = [](QDialog&) { return false; };
    QStringList dialogsSeen;
    /// The screen area to fit the window into, when not the real screen's.
    std::optional<viewer::ScreenRect> screenArea;
    int beeps = 0;
    /// Questions asked (OK / Cancel), and the answer each gets.
    QStringList questions;
    bool answerOk = false;
    /// What is asked before changes not saved go (Save / Discard / Cancel),
    /// and the answers, in turn (Cancel once they run out).
    QStringList saveQuestions;
    std::vector<ui::EditCommands::Choice> saveAnswers;
    /// The names Save As asks for and gets, in turn (Cancel once they run out).
    std::vector<std::string> savePaths;
    /// Today, when not the real date.
    std::optional<platform::Date> date;

    void beep() override { ++beeps; }
    platform::Date today() override { return date ? *date : ui::MainWindow::today(); }

protected:
    viewer::ScreenRect availableArea() const override
    {
        return screenArea ? *screenArea : ui::MainWindow::availableArea();
    }
    void errorBox(const QString& text) override { errors << text; }
    bool askToGoOn(const QString&, const QString& question) override
    {
        questions << question;
        return answerOk;
    }
    int askSaveChanges(const QString& question) override
    {
        saveQuestions << question;
        if (saveAnswers.empty())
            return static_cast<int>(ui::EditCommands::Choice::Cancel);
        const ui::EditCommands::Choice answer = saveAnswers.front();
        saveAnswers.erase(saveAnswers.begin());
        return static_cast<int>(answer);
    }
    std::optional<std::string> choosePatchPath() override { return chooseSavePath(0); }
    std::optional<std::string> chooseSavePath(int) override
    {
        if (savePaths.empty())
            return std::nullopt;
        std::string path = savePaths.front();
        savePaths.erase(savePaths.begin());
        return path;
    }
    bool execDialog(QDialog& dialog) override
    {
        dialogsSeen << dialog.objectName();
        return onDialog(dialog);
    }
};

/// The window's texts in the language of locale while it lives, then in
/// the system's again.
class LanguageScope {
public:
    explicit LanguageScope(const QLocale& locale) { ui::installTranslations(locale); }
    ~LanguageScope() { ui::installTranslations(QLocale::system()); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

/// A window made as at start with paths on its command line.
inline std::unique_ptr<TestForm> makeForm(const std::vector<std::string>& paths = {})
{
    auto form = std::make_unique<TestForm>();
    form->startWith(paths);
    return form;
}

} // namespace testing_support
