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

// Where a window's frame (its title bar included) goes within the available
// area of its screen: where asked, as far as it fits; moved in from an edge it
// crosses. A frame larger than the area, in width or height, is cut to it and
// starts at the area's left or top edge: the title bar and the close button
// stay in reach, and what is cut off is scrolled to or lost from the far side.
QRect placeFrame(QRect frame, const QRect& available);

// Places a top-level window in the middle of the available area of its
// screen, its frame kept inside that area. A window too large for it is made
// smaller where it may be; one whose controls are laid out by hand at a fixed
// size keeps it, inside a scroll area as large as the screen allows. Where it
// fits, it is placed as it always was.
void centreOnScreen(QWidget* window);

// Centres a window the first time it is shown, when its frame and menu bar
// have their final sizes; afterwards the user may move it anywhere.
void centreWhenFirstShown(QWidget* window);

// Centres a window the first time it is shown, unless it would then cover
// `keepVisible`: it then goes beside it, on the side with more room, as far
// as the screen allows. A window without a task-bar entry is otherwise lost
// behind a larger one until that one closes. Its frame is kept on the
// screen as centreOnScreen keeps it.
void placeAsideWhenFirstShown(QWidget* window, const QWidget* keepVisible);
