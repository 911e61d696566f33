// The reference for every window figure: Qt's own cost of what the program
// does. Its main window is an empty QMainWindow with the calculator's client
// size, window type and three-item menu bar; the menu's commands open empty
// windows of the table's, the planner's and the help window's sizes. The
// four sizes come after the probe's arguments, as WxH.
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdio>

#include "bench/child/probe.h"

namespace {

QSize sizeArgument(const char* text)
{
    int width = 0, height = 0;
    return std::sscanf(text, "%dx%d", &width, &height) == 2 ? QSize(width, height) : QSize();
}

// Named as the program names its windows, for the probe to find.
void openEmpty(const char* name, QSize size)
{
    auto* window = new QWidget;
    window->setObjectName(QLatin1String(name));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(size);
    window->show();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 7)
        return 2;
    const QSize client = sizeArgument(argv[3]), table = sizeArgument(argv[4]), help = sizeArgument(argv[5]),
                planner = sizeArgument(argv[6]);

    QMainWindow window;
    window.setWindowFlags(Qt::Tool);
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.menuBar()->setNativeMenuBar(false);
    QAction* tabelle = window.menuBar()->addAction(QStringLiteral("&Tabelle"));
    tabelle->setObjectName("cmdTabelle");
    QAction* progetto = window.menuBar()->addAction(QStringLiteral("&Progetto"));
    progetto->setObjectName("cmdProgetto");
    QAction* helpCommand = window.menuBar()->addAction(QStringLiteral("&Help"));
    helpCommand->setObjectName("cmdHelp");
    QObject::connect(tabelle, &QAction::triggered, [table] { openEmpty("Form2", table); });
    QObject::connect(progetto, &QAction::triggered, [planner] { openEmpty("Form4", planner); });
    QObject::connect(helpCommand, &QAction::triggered, [help] { openEmpty("Form3", help); });
    auto* area = new QWidget(&window);
    area->setFixedSize(client);
    window.setCentralWidget(area);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    return runProbe(window, argc, argv);
}
