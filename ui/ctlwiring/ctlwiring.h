#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QStringView>
#include <array>
#include <limits>

#include "core/controller/hookup.h"
#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

class QPainter;
class QPaintDevice;
class QWidget;

// The controller's wiring drawn: the window's panel and the printed plan
// both lay it out here with their own font and paint it with the one
// function below, so that the screen and the paper show the same drawing.
// The core (core/controller/hookup.h) decides the boxes, wires and labels;
// this measures the texts for it and gives each wire its colour.
struct CtlWiringStyle {
    QFont font;
    QColor ink;         // boxes, their texts and labels
    QColor background;  // inside the boxes
    std::array<QColor, static_cast<std::size_t>(controller::Net::Last) + 1> nets;  // each net's wire
    double line = 1;    // a wire's width; the common ground and the supply's + are drawn wider
};

// On screen: the widget's font and palette, the wires' colours made
// readable on its background, light or dark.
CtlWiringStyle ctlWiringStyle(const QWidget& widget);
// On paper: black on white, the wires in colours that stay apart in grey.
CtlWiringStyle ctlWiringPaperStyle(const QFont& font, double line);

// The plan's drawing, its texts measured with the style's font on `device`
// (the screen's when null); empty when no group has an output.
controller::Hookup ctlWiringOf(const Plan& plan, const PlanResult& result, const CtlWiringStyle& style,
                               const QPaintDevice* device, QStringView decimalSeparator);
// The same from the plan's controller and program, when they are at hand.
controller::Hookup ctlWiringOf(const Plan& plan, const PlanResult& result, const controller::ControllerInput& input,
                               const controller::Program& program, const CtlWiringStyle& style,
                               const QPaintDevice* device, QStringView decimalSeparator);

// Paints the drawing's band from `fromY` to `toY` (the whole of it by
// default) with the band's top left at `topLeft`, scaled by `scale`.
void paintCtlWiring(QPainter& painter, const controller::Hookup& hookup, const CtlWiringStyle& style, QPointF topLeft,
                    double scale = 1, double fromY = 0, double toY = std::numeric_limits<double>::infinity());
