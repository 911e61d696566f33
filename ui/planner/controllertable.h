#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

// "Tabella del controllore": one line per group that counts, for whoever
// builds or sets up the controller, on screen and on the printed page.
struct ControllerLine {
    QString output;    // as typed; "—" when the group is on no output
    QString group;     // its name, or "Gruppo N"
    QString phases;    // "tramonto 100 %, notte 30 %" or "sempre"
    QString current;   // what the output carries lit at full brightness
    QString limit;     // "pin di microcontrollore, 20 mA al massimo"; "" without one
    bool overLimit = false;
};

enum ControllerColumn { Uscita, Gruppo, FasiLuce, CorrenteUscita, Limite, ControllerColumnCount };
QString controllerColumnTitle(int column);
// The mark of an output that draws more than its limit allows.
QString overLimitMark();

std::vector<ControllerLine> controllerLines(const Plan& plan, const PlanResult& result);

// The table on screen, read-only; an output over its limit is marked in
// its limit's cell, with a warning sign and in words.
class ControllerView : public QTableWidget {
    Q_OBJECT
public:
    explicit ControllerView(QWidget* parent = nullptr);
    void showPlan(const Plan& plan, const PlanResult& result);
};
