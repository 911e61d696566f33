#pragma once

#include <QWidget>

#include "ui/planner/panelparts.h"
#include "ui/planner/plandocument.h"

class GroupForm;
class QLabel;
class QScrollArea;
class SchematicView;

// "Gruppo scelto": the selected group's wiring, the resistor to buy and
// what the table leaves out, written from the core's results, with every
// notice in full; beside it the group's form (its part, cycle, output and
// wire) and its schematic. It redraws when its own group or what every
// group depends on changes, not for another group's edit. Every box keeps
// its place whatever the group's kind, so nothing moves under the pointer.
class DetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit DetailPanel(PlanDocument* document, QWidget* parent = nullptr);

    // The group of this row, -1 for none.
    void showGroup(int row);
    int row() const { return row_; }
    GroupForm* form() const { return frmParte; }
    QList<QWidget*> tabChain() const;
    void commit();
    void setInSight(bool inSight) { freshness_.setInSight(inSight); }

private:
    void refresh();
    void showText();

    PlanDocument* document_;
    int row_ = -1;
    panel::Freshness freshness_{[this] { refresh(); }};
    QLabel* lblDettaglio = nullptr;
    GroupForm* frmParte = nullptr;
    QScrollArea* scrSchema = nullptr;
    SchematicView* schSchema = nullptr;
    QLabel* lblSenzaSchema = nullptr;
};
