#pragma once

#include <QRect>

class QWidget;

// The windows are laid out in twips, as they were designed: 15 twips make one
// pixel at 96 dpi, which is one of Qt's device-independent pixels. Qt's own
// scaling then takes care of denser screens.
constexpr int twipsPerPixel = 15;

constexpr int px(int twips) { return (twips + twipsPerPixel / 2) / twipsPerPixel; }

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// Places a top-level window in the middle of the available area of its screen.
void centreOnScreen(QWidget* window);

// Centres a window the first time it is shown, when its frame and menu bar
// have their final sizes; afterwards the user may move it anywhere.
void centreWhenFirstShown(QWidget* window);

// Centres a window the first time it is shown, unless it would then cover
// `keepVisible`: it then goes beside it, on the side with more room, as far
// as the screen allows. A window without a task-bar entry is otherwise lost
// behind a larger one until that one closes.
void placeAsideWhenFirstShown(QWidget* window, const QWidget* keepVisible);
