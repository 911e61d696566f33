#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

class QPainter;
class QPaintDevice;

// The cycle's timeline on the printed plan, in pieces the page lays out as
// it lays out a table: a note on how to read it, the time axis (repeated
// atop each further page the rows reach) and one band per row, each drawn
// by the same paintTimeline the window uses, in ink for paper.
struct PaperBand {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
};

struct TimelineOnPaper {
    QString note;
    PaperBand axis;
    std::vector<PaperBand> rows;
};

// font: the page's small text; lengths in the device's pixels, pxPerMm of
// them to a millimetre. Empty when no group follows the cycle or has an
// output of the board.
std::optional<TimelineOnPaper> timelineOnPaper(const Plan& plan, const PlanResult& result,
                                               std::string_view decimalSeparator, const QFont& font,
                                               const QPaintDevice* device, double pxPerMm);
