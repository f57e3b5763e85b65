// The program's entry: the headless modes answer here, without Qt; for the
// window this process becomes the window program (WindowMain.cpp), so a
// script that runs --diff or --version never loads Qt's libraries.
// --- Project ---------------------------------------------------------------
#include "cli/Headless.h"
#include "ui/StartupMarks.h"
#include "ui/WindowLauncher.h"

int main(int argc, char** argv)
{
    ui::startupMark("main");
    if (const auto status = cli::runHeadless(argc, argv))
        return *status;
    return ui::startWindow(argv);
}
