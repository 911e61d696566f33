#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// Tells when a widget, or anything inside it, has been painted. The repaint
// manager paints a whole dirty region in one pass from inside the event
// loop, so once a paint event has been seen and the loop has handed control
// back, the frame is complete and flushed to the backing store.
class PaintWatch : public QObject {
public:
    // Watches the widget and everything inside it.
    explicit PaintWatch(QWidget* target);
    // Watches a top-level window by its object name, for a window that a
    // command has yet to make.
    explicit PaintWatch(const QString& windowName);
    ~PaintWatch() override;

    // Runs the event loop until a watched paint has happened since the watch
    // was made; false if that takes longer than the limit.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Only a paint once `done` holds counts: a change that lands on a queued
    // call (a cell's editor commits so after Return) may follow a repaint
    // that is not its own.
    void countOnceDone(std::function<bool()> done) { done_ = std::move(done); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QWidget*)> watches;
    std::function<bool()> done_;
    bool painted = false;
};
