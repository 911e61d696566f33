#include "ui/shared/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/shared/pictures.h"

void identifyApplication()
{
    QApplication::setApplicationName(QStringLiteral("luci-presepio"));
    QApplication::setDesktopFileName(QStringLiteral(LUCI_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
}

bool translateQtIntoItalian()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
