#pragma once

// --- Qt --------------------------------------------------------------------
#include <QMessageBox>
#include <QString>

// --- System ----------------------------------------------------------------
#include <memory>

class QWidget;

namespace ui {

/// The application's error box: caption "エラー", the error icon, the
/// message and one OK button. Built apart from showing so its make-up can be
/// checked without a modal loop.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text);

} // namespace ui
