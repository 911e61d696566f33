#pragma once

#include <QRectF>
#include <QStringView>
#include <functional>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

class QPainter;
class QPaintDevice;

// The controller's pages of the printed plan: "Collegamenti del
// controllore", the wiring drawn (ctlwiring.h) in bands between its rows,
// so that a board of many outputs goes on over pages, with its notes; and
// "Prima accensione", the first power-up (core/controller/firstpower.h).
// Each starts a page. The printed plan (ui/planner/planpage.cpp) puts the
// pieces in its flow as its own; their fonts are its fonts, in millimetres
// of the device. Nothing when no group has an output.
struct PaperPiece {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
    bool keepWithNext = false;  // on the page of what follows it
    bool newPage = false;       // starts a page
    bool header = false;        // a table's header: repeated atop a page its rows go on to
    bool row = false;           // a row of the table whose header came last
};

std::vector<PaperPiece> controllerPaper(const QPaintDevice* device, double width, const Plan& plan,
                                        const PlanResult& result, QStringView decimalSeparator);
