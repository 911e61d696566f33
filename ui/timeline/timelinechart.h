#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/controller/timeline.h"
#include "core/planner/plan.h"

class QPainter;
class QPaintDevice;
class QWidget;

// One cycle of the controller drawn across its length: the phases along the
// time axis with their names and start times, then one row per group the
// board drives, its name, LED colour and pins on the left and its
// brightness over the cycle on the right: holds as flat lines, fades as
// ramps along their curve, a relay's events as steps, an effect as the band
// it flickers or twinkles in, and the scene's fades shaded at each phase's
// start. The rows and phases are the core's (controller::Timeline), drawn
// by this one function on screen and on paper, with QPainter, vectors only.
struct TimelineStyle {
    QFont font;
    QColor text;
    QColor quiet;          // pins, effects, times
    QColor background;
    QColor line;           // the phases' edges and the rows' rules
    QColor phaseFill;      // every other phase
    QColor fadeFill;       // the scene's fade at a phase's start
    double lineWidth = 1;  // the brightness's line, in the device's pixels
    double rule = 1;       // the edges and rules
};

// A widget's style, from its font and palette, for light and dark themes.
TimelineStyle timelineStyle(const QWidget& widget);

// What is drawn: the timeline, each row's trace and its LEDs' colour.
struct TimelineDrawing {
    controller::Timeline timeline;
    std::vector<std::vector<controller::TracePoint>> traces;
    std::vector<QColor> colours;
    std::vector<QColor> alwaysColours;  // the groups lit always, in their order
};
TimelineDrawing timelineDrawing(controller::Timeline timeline, const Plan& plan);

// Heights of the axis and of a row, and the names' column, for a style on
// a device at a width.
struct TimelineMetrics {
    double axis = 0;
    double row = 0;
    double label = 0;
};
TimelineMetrics timelineMetrics(const TimelineStyle& style, const QPaintDevice* device, double width);

// Where in `rect` the moments are drawn across: from the cycle's start
// at its left to the cycle's end at its right (its height is rect's).
QRectF timelinePlot(const TimelineStyle& style, const QPaintDevice* device, const QRectF& rect);

// Draws the axis (when `axis`) at the top of `rect` and under it rows
// `first` to `first + count - 1`, as many as exist, each metrics.row high;
// the first row starts `offset` above where it would (a scrolled view).
struct TimelineSlice {
    bool axis = true;
    int first = 0;
    int count = 0;
    double offset = 0;
};
void paintTimeline(QPainter& painter, const QRectF& rect, const TimelineDrawing& drawing,
                   const TimelineStyle& style, const TimelineSlice& slice);

// The phases alone across `plot` (x = plot's left at the cycle's start):
// every other one filled, each named with its start time. The preview's
// strip above its time slider draws this too.
void paintPhaseAxis(QPainter& painter, const QRectF& plot, const controller::Timeline& timeline,
                    const TimelineStyle& style);

// The drawing in Italian words, for screen readers and the tooltip.
QString timelineDescription(const controller::Timeline& timeline);

// The groups lit always, out of the rows: "Sempre accesi, senza un'uscita
// della scheda: …"; empty for none.
QString alwaysLitText(const controller::Timeline& timeline);

// What a row says beside its name: "D9 · fuoco", "senza uscita".
QString rowDetail(const controller::TimelineRow& row);
