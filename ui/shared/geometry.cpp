#include "ui/shared/geometry.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

QRect placeFrame(QRect frame, const QRect& available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

namespace {

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool hasFrame(const QWidget* window) { return !frameMargins(window).isNull(); }

// A window gets its frame from the window manager only once it is on the
// screen. Until then its frame is taken to be that of another window of the
// program, which the same window manager frames alike, or else a title bar
// as high as the style's.
QMargins expectedFrameMargins(const QWidget* window)
{
    if (hasFrame(window))
        return frameMargins(window);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows)
        if (other != window && other->isVisible() && hasFrame(other))
            return frameMargins(other);
    return {0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0};
}

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isFixedSize(const QWidget* window) { return window->minimumSize() == window->maximumSize(); }

// The controls of a window laid out by hand at a fixed size go, at that size,
// into a scroll area that fills `room`. Nothing else of the window changes:
// the scroll area inherits its font and colours, and the focus chain stays
// as it was, since the controls never leave the window.
void scrollInside(QWidget* window, QSize room)
{
    const QSize content = window->size();
    const auto controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);

    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    // Tab and the arrows keep going to the controls; the scroll area follows
    // the focus.
    area->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("scrolledControls"));
    inner->setFixedSize(content);
    area->setWidget(inner);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue;
        const bool hidden = control->isHidden();
        const QPoint at = control->pos();
        control->setParent(inner);
        control->move(at);
        if (!hidden)
            control->show();
    }

    // A scroll bar takes room from the other direction, which may then need
    // one too.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    QSize need = content;
    const bool down = need.height() > room.height();
    if (down)
        need.rwidth() += bar;
    if (need.width() > room.width()) {
        need.rheight() += bar;
        if (!down && need.height() > room.height())
            need.rwidth() += bar;
    }
    const QSize size = need.boundedTo(room);
    window->setFixedSize(size);
    area->setGeometry(QRect({0, 0}, size));
    area->show();
}

// A window that is too large for `room` is made smaller: freely where it may
// be resized, down to what its layout needs where it has one, and scrolled
// where its controls are placed by hand at a fixed size.
void fitInto(QWidget* window, QSize room)
{
    if (window->size().width() <= room.width() && window->size().height() <= room.height())
        return;
    if (!isFixedSize(window)) {
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    } else if (QLayout* layout = window->layout()) {
        if (layout->sizeConstraint() != QLayout::SetFixedSize)
            window->setFixedSize(window->size().boundedTo(room).expandedTo(layout->minimumSize()));
    } else {
        scrollInside(window, room);
    }
}

// `target` is where QWidget::move would put the window: its frame's corner
// once the frame is known, its client area's before. A window that fits
// there goes there, as it always did; otherwise its frame is brought inside
// the screen, the window made smaller first if it must be.
void keepInside(QWidget* window, QPoint target)
{
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        window->move(target);
        return;
    }
    const bool framed = hasFrame(window);
    const QMargins margins = expectedFrameMargins(window);
    const QRect wanted = framed ? QRect(target, window->frameGeometry().size())
                                : QRect(target, window->size()).marginsAdded(margins);
    QRect placed = placeFrame(wanted, area);
    if (placed == wanted) {
        window->move(target);
        return;
    }
    if (placed.size() != wanted.size()) {
        fitInto(window, area.size().shrunkBy(margins));
        placed = placeFrame(QRect(placed.topLeft(), window->size().grownBy(margins)), area);
    }
    // Before the window manager has framed it, a window is placed by its
    // client area: the frame is expected around it.
    window->move(framed ? placed.topLeft() : placed.topLeft() + QPoint(margins.left(), margins.top()));
}

// A window of fixed size takes the size of its menu bar and layout; one the
// program has sized and the user may resize keeps that size, which
// adjustSize would cut to two thirds of the screen.
void fitContents(QWidget* window)
{
    if (isFixedSize(window) || !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
}

// Centred, with the frame's size where it is known, the client area's before.
QPoint centred(QWidget* window)
{
    QRect frame = window->frameGeometry();
    if (frame.width() < window->width() || frame.height() < window->height())
        frame = QRect({0, 0}, window->size());
    frame.moveCenter(availableArea(window).center());
    return frame.topLeft();
}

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
            fitContents(window);
            QPoint target = centred(window);
            if (keepVisible && keepVisible->isVisible()) {
                QRect frame = window->frameGeometry();
                if (frame.width() < window->width() || frame.height() < window->height())
                    frame = QRect(window->pos(), window->size());
                frame.moveTopLeft(target);
                const QRect other = keepVisible->frameGeometry();
                if (frame.intersects(other))
                    target = beside(frame, other, availableArea(window)).topLeft();
            }
            keepInside(window, target);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

constexpr const char* firstShowName = "firstShow";

}  // namespace

void centreOnScreen(QWidget* window)
{
    fitContents(window);
    keepInside(window, centred(window));
}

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
