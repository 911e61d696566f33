#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

class QPainter;
class QPaintDevice;

// The cycle drawn across its length: one segment per phase, as wide as its
// share of the cycle, with a bar as high as the current drawn in it (the
// worst phase's the highest), the phase's name and share above, its current
// on the bar, and a small mark in each lit group's LED colour below. Drawn
// by the program with QPainter, vectors only, so it is sharp at any scale
// and on paper; no chart library is loaded at start-up for one picture.
struct CycleChartStyle {
    QFont font;
    QColor text;
    QColor bar;
    QColor worstBar;    // the phase that sizes the adapter
    QColor line;        // the base line and the segments' edges
    QColor background;
};

// A group's LEDs as they look when lit, grey for a load that gives no
// light: its mark here, its row on the timeline, its light in the preview.
QColor markColour(const Group& group);

// A widget's style: its font and palette (the highlight for the bars), so
// it follows light and dark themes.
CycleChartStyle cycleChartStyle(const QWidget& widget);

// The chart inside `rect`. The cycle's phases are the core's; a plan whose
// result has none yet shows its phases with no bar.
void paintCycleChart(QPainter& painter, const QRectF& rect, const Plan& plan, const CycleResult& cycle,
                     const CycleChartStyle& style);

// The chart in Italian words, for screen readers: each phase with its share,
// current, power and lit groups, then the worst phase.
QString cycleChartDescription(const Plan& plan, const CycleResult& cycle);

// The chart in the window, beside the totals.
class CycleChart : public QWidget {
    Q_OBJECT
public:
    explicit CycleChart(QWidget* parent = nullptr);

    void showCycle(const Plan& plan, const CycleResult& cycle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Plan plan_;
    CycleResult cycle_;
};
