/*
 * Builds a critical message box without showing it; the returned pointer owns the box although it
 * also has a parent, so release it before the parent goes.
 */
#include "ui/ErrorBox.h"

// --- Qt --------------------------------------------------------------------
#include <QCoreApplication>

namespace ui {

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QCoreApplication::translate("ui::ErrorBox", "エラー"), text,
                                             QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ErrorBox"));
    return box;
}

} // namespace ui
