#pragma once

#include <QWidget>

#include "ui/planner/panelparts.h"
#include "ui/planner/plandocument.h"

class QLabel;
class QLineEdit;

// "Totali": the current and power drawn, the power at the LEDs and the
// efficiency, then a sentence a line: per phase, the heaviest phase, the
// verdict on the supply and its fuse, a power bank that switches itself
// off, the second rail, the estimate's note. Redrawn on every change of
// the plan while in sight, since every change moves the totals.
class TotalsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TotalsPanel(PlanDocument* document, QWidget* parent = nullptr);
    QList<QWidget*> tabChain() const;
    void setInSight(bool inSight) { freshness_.setInSight(inSight); }

private:
    void showTotals();

    PlanDocument* document_;
    panel::Freshness freshness_{[this] { showTotals(); }};
    QLineEdit* txtCorrenteTotale = nullptr;
    QLineEdit* txtPotenzaTotale = nullptr;
    QLineEdit* txtPotenzaLed = nullptr;
    QLineEdit* txtRendimento = nullptr;
    QLabel* lblVerdetto = nullptr;
    QLabel* lblSpegnimento = nullptr;
    QLabel* lblNota = nullptr;
    QLabel* lblFasi = nullptr;
    QLabel* lblPeggiore = nullptr;
    QLabel* lblRamo = nullptr;
};
