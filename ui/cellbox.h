#pragma once

#include <QLineEdit>

// A single-line box that reports a click: QLineEdit has none, and the grid
// cells answer one. A press and a release of the left button inside the box
// make a click, as for a button.
class CellBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
