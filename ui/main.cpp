#include "cli/Headless.h"
#include "ui/AboutBox.h"
#include "ui/DumpMain.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (auto status = cli::runHeadless(argc, argv))
        return *status;

    QApplication app(argc, argv);
    // Qt has taken its own options out of argv; the rest are paths, as bytes.
    std::vector<std::string> paths(argv + 1, argv + argc);
    // "--" ends the options, so a file whose name starts with "-" can be named.
    if (!paths.empty() && paths.front() == "--")
        paths.erase(paths.begin());

    ui::TForm1 form1;
    form1.FormCreate(paths);
    ui::TForm2 form2(&form1);
    form1.setExplanationBox(&form2);
    form1.show();
    return app.exec();
}
