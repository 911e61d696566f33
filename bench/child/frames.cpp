#include "bench/child/frames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

PaintWatch::PaintWatch(QWidget* target)
    : watches([target = QPointer<QWidget>(target)](QWidget* w) {
          return target && (w == target || target->isAncestorOf(w));
      })
{
    qApp->installEventFilter(this);
}

PaintWatch::PaintWatch(const QString& windowName)
    : watches([windowName](QWidget* w) { return w->window()->objectName() == windowName; })
{
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    qApp->removeEventFilter(this);
}

bool PaintWatch::wait(std::chrono::milliseconds limit)
{
    QElapsedTimer clock;
    clock.start();
    while (!painted) {
        if (clock.hasExpired(limit.count()))
            return false;
        QCoreApplication::processEvents();  // spins: sleeping would add its own wake-up time
    }
    return true;
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() && watches(static_cast<QWidget*>(watched)) &&
        (!done_ || done_()))
        painted = true;
    return false;
}
