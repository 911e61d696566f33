#pragma once

#include <QAbstractScrollArea>

#include "ui/planner/panelparts.h"
#include "ui/planner/plandocument.h"
#include "ui/timeline/timelinechart.h"

// "Linea del tempo" in the window: the cycle's timeline (timelinechart.h)
// of the plan on screen, its time axis kept in sight while the rows scroll
// under it. It listens to the document and catches up when it comes into
// sight (the window tells it, as it tells the other docks); only the rows in
// sight are painted.
class TimelinePanel : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TimelinePanel(PlanDocument* document, QWidget* parent = nullptr);
    void setInSight(bool inSight) { freshness_.setInSight(inSight); }
    bool isStale() const { return freshness_.isStale(); }
    const TimelineDrawing& drawing() const { return drawing_; }

    // Where row `row`'s brightness is drawn for a moment of the cycle, in
    // the viewport: x at the moment, y at the row's middle (for tests and
    // for a reader of the picture).
    QPointF placeOf(int row, std::uint32_t ms) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void updateScrollBar();
    int rowAt(QPoint point) const;

    PlanDocument* document_;
    TimelineDrawing drawing_;
    // Out of sight until the window says otherwise: it starts behind
    // another dock's tab, and a plan of 500 groups costs it a few
    // milliseconds to draw.
    panel::Freshness freshness_{[this] { refresh(); }, false};
};
