#include "bench/windows.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

std::unique_ptr<QMainWindow> emptyWindow(QSize clientSize)
{
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->setNativeMenuBar(false);
    window->menuBar()->addAction(QStringLiteral("&Tabelle"));
    window->menuBar()->addAction(QStringLiteral("&Help"));
    auto* client = new QWidget(window.get());
    client->setFixedSize(clientSize);
    window->setCentralWidget(client);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return window;
}
