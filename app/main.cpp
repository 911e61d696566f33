#include "app/display.h"
#include "ui/calculator/form1.h"

int main(int argc, char** argv)
{
    const auto app = startProgram(argc, argv);
    if (!app)
        return 1;
    Form1 form1;
    form1.show();
    // A plan file given on the command line, as a desktop passes it.
    if (const QStringList args = QApplication::arguments(); args.size() > 1)
        form1.openPlan(args.at(1));
    return QApplication::exec();
}
