#include "ui/shared/cellbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

void CellBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CellBox::keyPressEvent(QKeyEvent* event)
{
    // With Shift or Ctrl the keys keep their editing meaning (selecting, word steps).
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool typing = !isReadOnly();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        return;
    case Qt::Key_Space:
        if (!typing) {
            emit clicked();
            return;
        }
        break;
    case Qt::Key_Left:
        if (!typing || (cursorPosition() == 0 && !hasSelectedText())) {
            emit stepRequested(-1, 0);
            return;
        }
        break;
    case Qt::Key_Right:
        if (!typing || (cursorPosition() == text().size() && !hasSelectedText())) {
            emit stepRequested(1, 0);
            return;
        }
        break;
    case Qt::Key_Up:
        emit stepRequested(0, -1);
        return;
    case Qt::Key_Down:
        emit stepRequested(0, 1);
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}
