#include "ui/shared/application.h"

#include <QApplication>

#include "ui/shared/pictures.h"

void identifyApplication()
{
    QApplication::setApplicationName(QStringLiteral("luci-presepio"));
    QApplication::setDesktopFileName(QStringLiteral(LUCI_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
}
