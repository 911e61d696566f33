#pragma once

#include <QApplication>
#include <QWidget>

// Finding and closing the program's top-level windows, for the tests and the
// benchmarks alike.

// The visible top-level window of that object name, or null.
inline QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Delete-on-close happens on the next turn of the event loop.
inline void closeAndDiscard(QWidget* w)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
