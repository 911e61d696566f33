#include "app/display.h"
#include "ui/form1.h"

int main(int argc, char** argv)
{
    const auto app = startProgram(argc, argv);
    if (!app)
        return 1;
    Form1 form1;
    form1.show();
    return QApplication::exec();
}
