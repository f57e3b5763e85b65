#pragma once

#include "ui/DumpMain.h"

#include <QDialog>
#include <QStringList>

#include <functional>

namespace testing_support {

/// The main window with its modal boxes replaced: error boxes are recorded
/// and dialogs answered by a test's function, so nothing blocks.
class TestForm : public ui::TForm1 {
public:
    QStringList errors;
    std::function<bool(QDialog&)> onDialog = [](QDialog&) { return false; };
    QStringList dialogsSeen;

protected:
    void errorBox(const QString& text) override { errors << text; }
    bool execDialog(QDialog& dialog) override
    {
        dialogsSeen << dialog.objectName();
        return onDialog(dialog);
    }
};

} // namespace testing_support
