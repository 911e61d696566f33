/*
 * Emits clicked() on a left-button release inside the box, after QLineEdit's own handling.
 */
#include "ui/cellbox.h"

#include <QMouseEvent>

void CellBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
