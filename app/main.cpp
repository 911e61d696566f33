#include <cstdio>

#include "app/display.h"
#include "ui/form1.h"
#include "ui/pictures.h"

int main(int argc, char** argv)
{
    if (const auto why = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const auto app = startApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luci-presepio"));
    QApplication::setDesktopFileName(QStringLiteral(LUCI_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    Form1 form1;
    form1.show();
    return QApplication::exec();
}
