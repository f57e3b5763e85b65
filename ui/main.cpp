#include "ui/AboutBox.h"
#include "ui/DumpMain.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#ifdef DUOSCOPE_HAVE_CLI
#include "cli/Headless.h"
#endif

namespace {

#ifndef DUOSCOPE_HAVE_CLI
/// --help and --version, answered without a display.
std::optional<int> answerOnTerminal(int argc, char** argv)
{
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf("Usage: duoscope [FILE1 [FILE2]]\n"
                    "Shows one or two files as hex dumps, one panel above the other,\n"
                    "and marks the bytes in which they differ in red.\n"
                    "\n"
                    "  --help     show this help and exit\n"
                    "  --version  show the version and exit\n");
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("duoscope %s\n", DUOSCOPE_VERSION);
        return 0;
    }
    return std::nullopt;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef DUOSCOPE_HAVE_CLI
    if (auto status = cli::runHeadless(argc, argv))
        return *status;
#else
    if (auto status = answerOnTerminal(argc, argv))
        return *status;
#endif

    // Qt sees the program's name only: were it given the arguments, it would
    // take names such as "-reverse" or "-style X" as its own options, even
    // after "--". Its environment variables still configure it.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("duoscope"), nullptr};
    QApplication app(qtArgc, qtArgv);
    const std::vector<std::string> paths =
        viewer::commandLinePaths(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));

    ui::TForm1 form1;
    form1.FormCreate(paths);
    ui::TForm2 form2(&form1);
    form1.setExplanationBox(&form2);
    form1.show();
    return app.exec();
}
