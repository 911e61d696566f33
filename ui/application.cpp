/*
 * Sets the application-wide name, desktop file name and default window icon through QApplication's
 * static setters.
 */
#include "ui/application.h"

#include <QApplication>

#include "ui/pictures.h"

void identifyApplication()
{
    QApplication::setApplicationName(QStringLiteral("luci-presepio"));
    QApplication::setDesktopFileName(QStringLiteral(LUCI_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
}
