#include "ui/geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->adjustSize();
    // The frame's size is known once the window has a native handle; before
    // that, the client size is the best guess.
    QRect frame = window->frameGeometry();
    if (frame.width() < window->width() || frame.height() < window->height())
        frame = QRect({0, 0}, window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
