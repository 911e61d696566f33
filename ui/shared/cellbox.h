#pragma once

#include <QLineEdit>

// A single-line box that reports a click: QLineEdit has none, and the grid
// cells answer one. A press and a release of the left button inside the box
// make a click, as for a button; so do Enter and, in a box that cannot be
// typed in, Space. The arrow keys ask to step to a neighbouring cell; in a
// box that takes typing, Left and Right first move the cursor to the ends
// of the text.
class CellBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void clicked();
    void stepRequested(int columns, int rows);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
