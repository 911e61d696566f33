#include <cstdio>

#include "app/display.h"
#include "ui/application.h"
#include "ui/form1.h"

int main(int argc, char** argv)
{
    if (const auto why = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const auto app = startApplication(argc, argv);
    identifyApplication();

    Form1 form1;
    form1.show();
    // A plan file given on the command line, as a desktop passes it.
    if (const QStringList args = QApplication::arguments(); args.size() > 1)
        form1.openPlan(args.at(1));
    return QApplication::exec();
}
