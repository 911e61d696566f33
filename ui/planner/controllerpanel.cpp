#include "ui/planner/controllerpanel.h"

#include <QShowEvent>

ControllerPanel::ControllerPanel(PlanDocument* document, QWidget* parent) : ControllerView(parent), document_(document)
{
    setObjectName("grdControllore");
    connect(document_, &PlanDocument::changed, this, [this] {
        stale_ = true;
        if (isVisible())
            refresh();
    });
}

void ControllerPanel::showEvent(QShowEvent* event)
{
    ControllerView::showEvent(event);
    if (stale_)
        refresh();
}

void ControllerPanel::refresh()
{
    showPlan(document_->plan(), document_->result());
    stale_ = false;
}
