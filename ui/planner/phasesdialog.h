#pragma once

#include <QDialog>

#include "ui/planner/plandocument.h"

class PhaseModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Fasi del ciclo": above, the cycle's length in minutes; the plan's phases
// in order (a PhaseModel), each with its name, its share of the cycle and
// the time it lasts, and its transition, typed in place; commands add one
// below the chosen one, remove it, move it up or down. Below, the shares'
// total, and what the core says when they do not add up to 100 %, when the
// length cannot be used, or when a transition is held or refused. Every change is one step
// of the document's history, so the window's Annulla undoes it too; the
// dialog follows the document (an undo, an opened plan) while it is open.
class PhasesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhasesDialog(PlanDocument* document, QWidget* parent = nullptr);

    QTableView* table() const { return grdFasi; }
    // Chooses the phase's name in the table.
    void choose(int phase);
    int currentPhase() const;

private:
    void createTable();
    void createCommands();
    void showPhases();
    void updateCommands();
    void add();
    void remove();
    void move(int step);

    PlanDocument* document_;
    PhaseModel* model_ = nullptr;
    QTableView* grdFasi = nullptr;
    QLineEdit* txtDurataCiclo = nullptr;
    QLabel* lblTotale = nullptr;
    QLabel* lblCiclo = nullptr;
    QPushButton* cmdAggiungi = nullptr;
    QPushButton* cmdRimuovi = nullptr;
    QPushButton* cmdSu = nullptr;
    QPushButton* cmdGiu = nullptr;
};
