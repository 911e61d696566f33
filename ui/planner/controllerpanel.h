#pragma once

#include "ui/planner/controllertable.h"
#include "ui/planner/plandocument.h"

// "Tabella del controllore" in the window: the plan's controller table,
// brought up to date when it comes into sight rather than on every change
// while it is closed or behind another panel. The window tells it when its
// dock comes into sight or leaves it (a dock behind another's tab stays
// "visible" to Qt, only out of sight).
class ControllerPanel : public ControllerView {
    Q_OBJECT
public:
    explicit ControllerPanel(PlanDocument* document, QWidget* parent = nullptr);
    void setInSight(bool inSight);
    // Whether it waits to come into sight to catch up with the plan.
    bool isStale() const { return stale_; }

private:
    void refresh();

    PlanDocument* document_;
    bool stale_ = true;
    bool inSight_ = false;
};
