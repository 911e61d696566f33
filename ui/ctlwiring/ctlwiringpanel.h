#pragma once

#include <QScrollArea>

#include "core/controller/hookup.h"
#include "ui/planner/panelparts.h"
#include "ui/planner/plandocument.h"

class QLabel;

// "Collegamenti del controllore" in the window: the controller's wiring
// drawn (ctlwiring.h), what keeps the sketch from being written and its
// notes under it, scrolled when it is larger than
// its dock. It follows the plan only while it is in sight: the window
// tells it when its dock comes into sight or leaves it, and it starts out
// of sight.
class CtlWiringPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit CtlWiringPanel(PlanDocument* document, QWidget* parent = nullptr);
    void setInSight(bool inSight) { freshness_.setInSight(inSight); }
    bool isStale() const { return freshness_.isStale(); }
    const controller::Hookup& hookup() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    PlanDocument* document_;
    class Canvas;
    Canvas* canvas_ = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblProblemi = nullptr;  // what the program refuses, in the warning's colour
    panel::Freshness freshness_{[this] { refresh(); }, false};
};
