#include "ui/ErrorBox.h"

namespace ui {

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("エラー"), text,
                                             QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ErrorBox"));
    return box;
}

} // namespace ui
