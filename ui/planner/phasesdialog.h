#pragma once

#include <QDialog>

#include "ui/planner/plandocument.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "Fasi del ciclo": the plan's phases in order, each with its name and its
// share of the cycle, typed in place; commands add one below the chosen
// one, remove it, move it up or down. Below, the shares' total, and what
// the core says when they do not add up to 100 %. Every change is one step
// of the document's history, so the window's Annulla undoes it too; the
// dialog follows the document (an undo, an opened plan) while it is open.
class PhasesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhasesDialog(PlanDocument* document, QWidget* parent = nullptr);

    QTableWidget* table() const { return grdFasi; }
    int currentPhase() const;

private:
    void createTable();
    void createCommands();
    void showPhases();
    void choose(int phase);
    void add();
    void remove();
    void move(int step);

    PlanDocument* document_;
    QTableWidget* grdFasi = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* cmdAggiungi = nullptr;
    QPushButton* cmdRimuovi = nullptr;
    QPushButton* cmdSu = nullptr;
    QPushButton* cmdGiu = nullptr;
    bool showing_ = false;
};
