#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

enum class PlanField;

// "Tabella del controllore": one line per group that counts, for whoever
// builds or sets up the controller, on screen and on the printed page. On
// screen the table also sets how the board plays each group: its pin and
// driver, its effect, its start into each phase, its own fade, an event's
// moments and a fire's second pin, each cell edited in place. A cell the
// group has no use for (its kind only switches, it is lit always, its
// effect does not take it) is blank and greyed, with the reason as its tip.
struct ControllerLine {
    QString output;    // as typed; "—" when the group is on no output
    QString group;     // its name, or "Gruppo N"
    QString phases;    // "tramonto 100 %, notte 30 %" or "sempre"
    QString current;   // what the output carries lit at full brightness
    QString limit;     // "pin di microcontrollore, 20 mA al massimo"; "" without one
    bool overLimit = false;
};

// The printed page's columns first, then the ones set on screen only.
enum ControllerColumn {
    Uscita,
    Gruppo,
    FasiLuce,
    CorrenteUscita,
    Limite,
    Effetto,
    SecondaUscita,
    Ritardo,
    Dissolvenza,
    EventoDa,
    EventoA,
    ControllerColumnCount
};
QString controllerColumnTitle(int column);
// The plan's field a column edits; none for a read-only one.
std::optional<PlanField> controllerColumnField(int column);
// The mark of an output that draws more than its limit allows.
QString overLimitMark();

std::vector<ControllerLine> controllerLines(const Plan& plan, const PlanResult& result);

// The table on screen; an output over its limit is marked in its limit's
// cell, with a warning sign and in words. An edited cell is handed to
// `edited` with the plan's group of its row; the table itself keeps what
// the plan holds until it is shown again.
class ControllerView : public QTableWidget {
    Q_OBJECT
public:
    // Item data beyond Qt's: the plan's group of a row (on its Gruppo cell),
    // a cell's text as typed, its choices (a list to pick from, typed into
    // for a pin) and what its blank means.
    enum Role { GroupRole = Qt::UserRole + 1, TypedRole, ChoicesRole, PlaceholderRole, EditableChoiceRole };

    explicit ControllerView(QWidget* parent = nullptr);
    void showPlan(const Plan& plan, const PlanResult& result);
    // The plan's group of a row; -1 for none.
    int groupAt(int row) const;

    std::function<void(int group, int column, const QString& text)> edited;
};
