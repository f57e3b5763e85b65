// A drag source for the end-to-end test: a small window that, when the
// mouse is pressed on it, drags a text/uri-list holding exactly the bytes
// given as its argument, as a file manager would. It prints "pressed" as the
// drag begins, "action 1"
// when the drag is over a window that accepts a copy, and "done" when the
// drag has ended. It runs until it is ended.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QByteArray uris) : uris_(std::move(uris))
    {
        setWindowTitle(QStringLiteral("duoscope drag source"));
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/uri-list"), uris_);
        drag->setMimeData(mime);
        // The action turns to Copy once a window under the pointer accepts.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::printf("action %d\n", static_cast<int>(action));
            std::fflush(stdout);
        });
        // The press holds the pointer for this window, so every move from
        // here on reaches the drag.
        std::printf("pressed\n");
        std::fflush(stdout);
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::printf("done %d\n", static_cast<int>(result));
        std::fflush(stdout);
        // Stay: the window that took the drop asks this program for the data
        // after the drag has ended here.
    }

private:
    QByteArray uris_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    DragSource source(QByteArray(argv[1]) + "\r\n");
    source.move(0, 0);
    source.show();
    return app.exec();
}
