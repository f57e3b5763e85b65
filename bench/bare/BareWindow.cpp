// The yardstick of the window start-up benchmark: a bare Qt 6 QMainWindow
// with one QLabel, which writes the start-up mark "painted" as Duoscope's
// window does once its picture is on the screen. "--size WxH" gives it a
// size of its own choosing; otherwise it takes Qt's.
#include "ui/StartupMarks.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

/// Marks "painted" once the label's first paint has reached the screen.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { ui::startupMark("painted"); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    ui::startupMark("window-main");
    int width = 0, height = 0;
    if (argc == 3 && std::strcmp(argv[1], "--size") == 0 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
        return 2;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::startupMark("application");
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("A bare window"));
    window.setCentralWidget(label);
    if (width > 0 && height > 0)
        window.resize(width, height);
    FirstPaint mark;
    label->installEventFilter(&mark);
    ui::startupMark("window-built");
    window.show();
    return app.exec();
}
