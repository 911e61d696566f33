#pragma once

#include <QWidget>

#include "ui/planner/controllertable.h"
#include "ui/planner/plandocument.h"

class QAction;
class QComboBox;
class QListWidget;
class QToolButton;

// "Tabella del controllore" in the window: the board and how it is fed,
// Proponi uscite, the plan's controller table with each group's settings,
// and below it what the controller's program says of the plan: what keeps
// the sketch from being written, what the builder should know, and the
// board's own current and feed. Each choice and each cell is one step of
// the document's history. The panel is brought up to date when it comes
// into sight rather than on every change while it is closed or behind
// another panel. The window tells it when its dock comes into sight or
// leaves it (a dock behind another's tab stays "visible" to Qt, only out
// of sight).
class ControllerPanel : public QWidget {
    Q_OBJECT
public:
    // proposeOutputs: the window's Proponi uscite, also a button here.
    ControllerPanel(PlanDocument* document, QAction* proposeOutputs, QWidget* parent = nullptr);
    void setInSight(bool inSight);
    // Whether it waits to come into sight to catch up with the plan.
    bool isStale() const { return stale_; }
    ControllerView* table() const { return grdControllore; }
    QList<QWidget*> tabChain() const;
    // A cell being edited is taken, before a save or a command reads the plan.
    void commit();

private:
    void refresh();
    void edit(int group, int column, const QString& text);

    PlanDocument* document_;
    bool stale_ = true;
    bool inSight_ = false;
    QComboBox* cboScheda = nullptr;
    QComboBox* cboAlimentazioneScheda = nullptr;
    QToolButton* cmdProponiUscite = nullptr;
    ControllerView* grdControllore = nullptr;
    QListWidget* lstProgramma = nullptr;
};
