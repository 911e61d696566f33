#include "ui/shared/geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

namespace {

// Left or right of `other` within `area`, whichever leaves more of `other` in
// sight; the vertical position stays.
QRect beside(QRect frame, const QRect& other, const QRect& area)
{
    QRect left = frame, right = frame;
    left.moveRight(other.left() - 1);
    right.moveLeft(other.right() + 1);
    for (QRect* r : {&left, &right}) {
        if (r->left() < area.left())
            r->moveLeft(area.left());
        if (r->right() > area.right())
            r->moveRight(area.right());
    }
    const auto covered = [&](const QRect& r) {
        const QRect overlap = r.intersected(other);
        return overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
    };
    return covered(left) <= covered(right) ? left : right;
}

class FirstShow : public QObject {
public:
    using QObject::QObject;
    QPointer<const QWidget> keepVisible;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            centreOnScreen(window);
            if (keepVisible && keepVisible->isVisible()) {
                QRect frame = window->frameGeometry();
                if (frame.width() < window->width() || frame.height() < window->height())
                    frame = QRect(window->pos(), window->size());
                const QRect other = keepVisible->frameGeometry();
                if (frame.intersects(other) && window->screen())
                    window->move(beside(frame, other, window->screen()->availableGeometry()).topLeft());
            }
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

constexpr const char* firstShowName = "firstShow";

}  // namespace

void centreWhenFirstShown(QWidget* window)
{
    auto* filter = new FirstShow(window);
    filter->setObjectName(firstShowName);
    window->installEventFilter(filter);
}

// The window may already be set to centre itself; that one placement then
// learns what to keep in sight, rather than a second one undoing it.
void placeAsideWhenFirstShown(QWidget* window, const QWidget* keepVisible)
{
    auto* filter = static_cast<FirstShow*>(window->findChild<QObject*>(firstShowName, Qt::FindDirectChildrenOnly));
    if (!filter) {
        centreWhenFirstShown(window);
        filter = static_cast<FirstShow*>(window->findChild<QObject*>(firstShowName, Qt::FindDirectChildrenOnly));
    }
    filter->keepVisible = keepVisible;
}
