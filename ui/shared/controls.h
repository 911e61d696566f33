#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <span>
#include <variant>

#include "ui/shared/fonts.h"

// The windows are built from tables of controls: each row says what a
// control is, where it sits and how it reads, and one builder makes it.

// A cell of the container's QGridLayout, for windows laid out by Qt.
struct Slot {
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

// Where a control sits: a rectangle of the design in the container's pixels
// (a picture takes only its top-left corner, and its picture's size), or a
// cell of the container's grid layout.
using Place = std::variant<QRect, Slot>;

struct Font {
    const char* family = nullptr;  // nullptr keeps the container's font
    double pointSize = 0;
    FontStyle style = FontStyle::Regular;
};

enum class Kind {
    Label,     // plain text, never rich: it may echo what the user typed
    LineEdit,  // an input, or a read-only box that shows a result
    Button,
    Picture,   // a PictureBox
    Frame,     // a CaptionFrame, its caption in the highlight colour
    ComboBox,
};

// What a label does with a text wider than its design rectangle.
enum class Fit { Fixed, Wrap, Widen };

struct Control {
    Kind kind;
    const char* name;  // the object name, which tests and tools find it by
    Place place;
    // UTF-8. A label's or button's caption, a line edit's default, a frame's
    // caption, a picture's resource file, a combo box's items one per line.
    const char* text = nullptr;
    Font font{};
    Qt::Alignment alignment{};
    bool readOnly = false;  // a result box; a combo box that takes only its items
    const char* spokenName = nullptr;  // what a screen reader calls it, UTF-8
    const char* description = nullptr;
    Fit fit = Fit::Fixed;
    int frameStyle = 0;  // QFrame::Shape | QFrame::Shadow for labels and pictures; 0 keeps theirs
    // Drawn over the controls after it in the table, where a picture reaches
    // beyond its neighbour.
    bool onTop = false;
};

// A read-only box, text centred, that shows a result.
constexpr Control resultBox(const char* name, QRect rect, Font font, const char* spokenName,
                            const char* description = nullptr)
{
    return {.kind = Kind::LineEdit,
            .name = name,
            .place = rect,
            .font = font,
            .alignment = Qt::AlignCenter,
            .readOnly = true,
            .spokenName = spokenName,
            .description = description};
}

QWidget* build(const Control& row, QWidget* container);
// Builds the rows in order, so that a later control lies over an earlier one
// unless that one is on top.
void build(std::span<const Control> rows, QWidget* container);

// A control the container's tables made; a name that is missing or of
// another kind is a mistake in the table and stops the program.
template <class W>
W* built(const QWidget* container, const QString& name)
{
    auto* w = container->findChild<W*>(name, Qt::FindDirectChildrenOnly);
    if (!w)
        qFatal("no control %s of the expected kind", qPrintable(name));
    return w;
}

// A top-level window opened from the calculator: fixed client size, centred
// when it first shows, deleted when the user closes it and made anew the
// next time it is opened.
void setUpWindow(QWidget* window, const char* name, const QString& caption, QSize clientSize);

// Shows a window in front of the others, out of the task bar if the user
// had minimised it, keeping what the user did in it.
void showInFront(QWidget* window);
