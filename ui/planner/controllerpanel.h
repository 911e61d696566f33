#pragma once

#include "ui/planner/controllertable.h"
#include "ui/planner/plandocument.h"

// "Tabella del controllore" in the window: the plan's controller table,
// brought up to date when it is shown rather than on every change while
// it is hidden behind another panel.
class ControllerPanel : public ControllerView {
    Q_OBJECT
public:
    explicit ControllerPanel(PlanDocument* document, QWidget* parent = nullptr);
    // Whether it waits to be shown to catch up with the plan.
    bool isStale() const { return stale_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PlanDocument* document_;
    bool stale_ = true;
};
