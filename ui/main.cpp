#include "cli/Headless.h"
#include "ui/ExplanationBox.h"
#include "ui/MainWindow.h"
#include "ui/Translations.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (auto status = cli::runHeadless(argc, argv))
        return *status;

    // Qt sees the program's name only: were it given the arguments, it would
    // take names such as "-reverse" or "-style X" as its own options, even
    // after "--". Its environment variables still configure it.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("duoscope"), nullptr};
    QApplication app(qtArgc, qtArgv);
    const std::vector<std::string> paths =
        viewer::commandLinePaths(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));

    ui::installTranslations(QLocale::system());
    ui::MainWindow window;
    window.startWith(paths);
    ui::ExplanationBox explanation(&window);
    window.setExplanationBox(&explanation);
    window.show();
    return app.exec();
}
