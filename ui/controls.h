#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// What the windows have in common when they build themselves from their
// design tables.

struct LabelSpec {
    const char* name;
    QRect rect;        // in the container's pixels
    const char* text;  // UTF-8
};

QLabel* addLabel(const LabelSpec& row, QWidget* container, const QFont& font, Qt::Alignment alignment);

// A top-level window opened from the calculator: fixed client size, centred
// when it first shows, deleted when the user closes it and made anew the
// next time it is opened.
void setUpWindow(QWidget* window, const char* name, const QString& caption, QSize clientSize);
