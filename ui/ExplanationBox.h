#pragma once

// --- Qt --------------------------------------------------------------------
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

/// The explanation text in the window's language, each line ended by CR LF.
QString helpText();

/// The explanation box: the program's name, version and credit, and
/// an editable memo with the help text. Created hidden once; each showing
/// finds the memo as the user left it.
class ExplanationBox : public QDialog {
    Q_OBJECT
public:
    explicit ExplanationBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Fills the memo and sizes the box around it.
    void fillAndSize();

    QLabel* nameLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* creditLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPlainTextEdit* helpMemo_ = nullptr;
    QSize outerSize_;
    bool firstShow_ = true;
};

} // namespace ui
