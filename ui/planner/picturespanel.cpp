#include "ui/planner/picturespanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "ui/planner/cyclechart.h"
#include "ui/planner/eveningchart.h"

PicturesPanel::PicturesPanel(PlanDocument* document, QWidget* parent) : QWidget(parent), document_(document)
{
    setObjectName("pnlFigure");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    graCiclo = new CycleChart(this);
    graSera = new EveningChart(this);
    lblSenzaFigure = new QLabel(this);
    lblSenzaFigure->setObjectName("lblSenzaFigure");
    lblSenzaFigure->setWordWrap(true);
    lblSenzaFigure->setAlignment(Qt::AlignCenter);
    row->addWidget(graCiclo, 3);
    row->addWidget(graSera, 2);
    row->addWidget(lblSenzaFigure, 1);
    connect(document_, &PlanDocument::changed, this, [this] { freshness_.changed(); });
    showPictures();
}

void PicturesPanel::showPictures()
{
    const Plan& plan = document_->plan();
    const PlanResult& result = document_->result();
    const bool cycles = std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return !g.always; });
    graCiclo->showCycle(plan, result.cycle);
    graCiclo->setVisible(cycles);
    graSera->showEvening(result.evening, readPlanNumber(plan.eveningHours), document_->decimalSeparator());
    graSera->setVisible(result.evening.present);
    lblSenzaFigure->setText(QStringLiteral("Ogni gruppo è sempre acceso: il ciclo non cambia il carico. "
                                           "La curva della sera è disegnata per una batteria o un power bank."));
    lblSenzaFigure->setVisible(!cycles && !result.evening.present);
}
