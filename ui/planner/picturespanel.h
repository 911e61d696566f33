#pragma once

#include <QWidget>

#include "ui/planner/panelparts.h"
#include "ui/planner/plandocument.h"

class CycleChart;
class EveningChart;
class QLabel;

// "Ciclo e sera": the cycle's phases with their current, when some group
// follows the cycle, and the light of a battery over its evening, where
// the core has worked it out. A picture that has nothing to show leaves its
// place to a line that says why, so the panel keeps its size.
class PicturesPanel : public QWidget {
    Q_OBJECT
public:
    explicit PicturesPanel(PlanDocument* document, QWidget* parent = nullptr);
    void setInSight(bool inSight) { freshness_.setInSight(inSight); }

private:
    void showPictures();

    PlanDocument* document_;
    panel::Freshness freshness_{[this] { showPictures(); }};
    CycleChart* graCiclo = nullptr;
    EveningChart* graSera = nullptr;
    QLabel* lblSenzaFigure = nullptr;
};
