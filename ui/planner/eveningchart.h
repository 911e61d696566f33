#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "core/planner/plan_result.h"

class QPainter;

// The evening on a battery drawn across its hours: the LEDs' light in per
// cent of the fresh battery's against the hours since it was switched on,
// the area under it filled, the half-light and the out hours marked with an
// upright line each, and a tick on the time axis at the end of every evening
// of the plan's hours. The figures are the core's (EveningResult); drawn
// with QPainter, vectors only, like the cycle's picture, so it is sharp on
// screen and on paper.
struct EveningChartStyle {
    QFont font;
    QColor text;        // labels, axes, the curve and the marks
    QColor fill;        // the light's area
    QColor line;        // the half-light level
    QColor background;
};

// A widget's style: the palette's text on its base, the highlight for the
// area, so that it follows light and dark themes as the schematic does.
EveningChartStyle eveningChartStyle(const QWidget& widget);

// The chart inside `rect`; only the background when the evening has no
// points (an adapter, or no capacity).
void paintEveningChart(QPainter& painter, const QRectF& rect, const EveningResult& evening, double eveningHours,
                       const EveningChartStyle& style, const QString& decimalSeparator);

// The chart in Italian words: the core's sentence and its note.
QString eveningChartDescription(const EveningResult& evening);

// The chart in the window, beside the totals, for a battery or a power bank.
class EveningChart : public QWidget {
    Q_OBJECT
public:
    explicit EveningChart(QWidget* parent = nullptr);

    // eveningHours: the plan's hours per evening as read; 0 or less draws
    // no evening ticks.
    void showEvening(const EveningResult& evening, double eveningHours, const QString& decimalSeparator);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EveningResult evening_;
    double eveningHours_ = 0;
    QString separator_;
};
