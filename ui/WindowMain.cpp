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
#include "viewer/Viewer.h"

// --- Qt --------------------------------------------------------------------
#include <QApplication>

// --- System ----------------------------------------------------------------
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QtMessageHandler qtHandler = nullptr;

/// While the application starts, a fatal message means no window can be
/// opened (a display that does not answer, a platform plugin that cannot
/// load): Qt has said why in the lines before; one line of ours and
/// status 2 end it, as for a missing display, instead of an abort.
void startingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (qtHandler)
            qtHandler(type, context, message);
        return;
    }
    static const char line[] =
        "duoscope: cannot open a window on this display; for a terminal use --print, --diff or --find (see --help)\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    ::_exit(2);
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
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("duoscope"), nullptr};
    qtHandler = qInstallMessageHandler(startingHandler);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(qtHandler);
    QApplication::setStyle(new ui::WindowStyle(QApplication::style()));
    ui::startupMark("application");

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
