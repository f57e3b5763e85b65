// The window program: what `duoscope` becomes when its arguments are paths.
// It is started with the user's argv unchanged.
// --- Project ---------------------------------------------------------------
#include "ui/ExplanationBox.h"
#include "ui/MainWindow.h"
#include "ui/FirstPaintMark.h"
#include "ui/StartupMarks.h"
#include "ui/Translations.h"
#include "ui/WindowLauncher.h"
#include "ui/WindowStyle.h"
#include "platform/SideThread.h"
#include "text/ShiftJisUnicode.h"
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QApplication>
#include <QByteArray>
#include <QString>

// --- System ----------------------------------------------------------------
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QtMessageHandler qtHandler = nullptr;

/// A message Qt gave while the application started.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

/// While the application starts, Qt's messages are held back: a fatal one
/// means no window can be opened (a display that does not answer, a
/// platform plugin that cannot load), and then our one line and status 2
/// end it, as for a missing display, instead of Qt's lines and an abort.
void startingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category, message});
        return;
    }
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, ui::kDisplayFailedMessage, std::strlen(ui::kDisplayFailedMessage));
    ::_exit(2);
}

/// Gives Qt's handler the messages held while the application started.
void passHeldMessages()
{
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}

/// What the first page needs and no window part has to wait for, made on
/// another processor while the application connects to the display:
/// fontconfig's reading of its configuration and caches (a few milliseconds,
/// otherwise paid at the first font asked for) and the Shift_JIS table.
/// Fontconfig is already loaded with Qt's libraries; its start is safe from
/// any thread and done only once.
std::unique_ptr<platform::SideThread> startWarmUp()
{
    try {
        return std::make_unique<platform::SideThread>([] {
            using Init = int (*)();
            if (const auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit")))
                init();
            try {
                text::ShiftJisUnicode::instance();
            } catch (...) { // the first page meets the same failure and reports it
            }
        });
    } catch (...) {
        return nullptr; // no thread to be had: the window does it all itself
    }
}

} // namespace

int main(int argc, char** argv)
{
    ui::startupMark("window-main");
    if (!ui::canOpenWindow([](const char* name) { return std::getenv(name); })) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, ui::kNoDisplayMessage, std::strlen(ui::kNoDisplayMessage));
        return 2;
    }

    // Qt sees the program's name only: were it given the arguments, it would
    // take names such as "-reverse" or "-style X" as its own options, even
    // after "--". Its environment variables still configure it.
    std::unique_ptr<platform::SideThread> warmUp = startWarmUp();
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("duoscope"), nullptr};
    qtHandler = qInstallMessageHandler(startingHandler);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(qtHandler);
    passHeldMessages();
    QApplication::setStyle(new ui::WindowStyle(QApplication::style()));
    ui::startupMark("application");
    warmUp.reset(); // joined before the window asks for its first font

    const std::vector<std::string> paths =
        viewer::commandLinePaths(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    ui::installTranslations(QLocale::system());
    ui::MainWindow window;
    window.startWith(paths);
    window.setExplanationBoxMaker([](QWidget* parent) { return new ui::ExplanationBox(parent); });
    ui::startupMark("window-built");
    ui::FirstPaintMark::watch({window.findChild<QWidget*>(QStringLiteral("PaintBox1")),
                               window.findChild<QWidget*>(QStringLiteral("PaintBox2"))});
    window.show();
    return app.exec();
}
