#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

/// The explanation text in the window's language, each line ended by CR LF.
QString helpText();

/// The explanation box (Form2): the program's name, version and credit, and
/// an editable memo with the help text. Created hidden once; each showing
/// finds the memo as the user left it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Fills the memo and sizes the box around it.
    void F2Create();
    void Button1Click();

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QSize outerSize_;
    bool firstShow_ = true;
};

} // namespace ui
