#include "ui/planner/controllerpanel.h"

ControllerPanel::ControllerPanel(PlanDocument* document, QWidget* parent) : ControllerView(parent), document_(document)
{
    setObjectName("grdControllore");
    setFocusPolicy(Qt::NoFocus);
    connect(document_, &PlanDocument::changed, this, [this] {
        stale_ = true;
        if (inSight_)
            refresh();
    });
}

void ControllerPanel::setInSight(bool inSight)
{
    inSight_ = inSight;
    // Tab does not stop at a table out of sight.
    setFocusPolicy(inSight ? Qt::StrongFocus : Qt::NoFocus);
    if (inSight_ && stale_)
        refresh();
}

void ControllerPanel::refresh()
{
    showPlan(document_->plan(), document_->result());
    stale_ = false;
}
