#pragma once

#include <optional>

#include "ui/planner/plandocument.h"
#include "ui/shared/captionframe.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Alimentazione": the supply's kind, model, voltage and what its kind
// has (a rating, or a capacity, the evening's hours and the cells), then
// the lines made from it (one shown at a time, with its kind and figures)
// and the wires' drop, and what the core says about them.
// Each box's typing is a step of the document's history; undo keys in a box
// run the window's Annulla and Ripeti, so that box and plan always agree.
// A model chosen with the keyboard on the closed list is taken as one step
// when the user leaves the list or presses Enter; one picked from the open
// list at once.
class SupplyPanel : public CaptionFrame {
    Q_OBJECT
public:
    SupplyPanel(PlanDocument* document, QAction* undo, QAction* redo, QWidget* parent = nullptr);

    // The boxes in reading order, for the window's Tab chain.
    QList<QWidget*> tabChain() const;
    // A model browsed with the keys but not yet taken is taken now.
    void commit();

signals:
    // What an edit did beyond the panel, for the window's status bar: the
    // groups a line taken away put back on the supply.
    void reported(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSupply();
    void createRail();
    void connectBoxes();
    void showPlan();
    void showRails();
    void takeModel(int index);

    PlanDocument* document_;
    QAction* undo_;
    QAction* redo_;
    // The model browsed with the keys, taken when the list is left.
    std::optional<int> browsedModel_;
    bool keying_ = false;

    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbModello = nullptr;
    QLineEdit* txtTensione = nullptr;
    QLineEdit* txtCorrenteNominale = nullptr;
    QLineEdit* txtCapacita = nullptr;
    QLineEdit* txtOre = nullptr;
    QLabel* lblCorrenteNominale = nullptr;
    QLabel* lblCapacita = nullptr;
    QLabel* lblOre = nullptr;
    // The figures only some kinds have: the voltage measured with nothing
    // connected, a power bank's keep-on current, an electronic
    // transformer's least load.
    QLineEdit* txtVuoto = nullptr;
    QLineEdit* txtMinimoAcceso = nullptr;
    QLineEdit* txtCaricoMinimo = nullptr;
    QLabel* lblVuoto = nullptr;
    QLabel* lblMinimoAcceso = nullptr;
    QLabel* lblCaricoMinimo = nullptr;
    QLabel* lblAvvisoAlimentazione = nullptr;
    QLabel* lblTensione = nullptr;
    QComboBox* cmbPile = nullptr;
    QLabel* lblPile = nullptr;
    // An alternating supply: with a bridge and a capacitor, or without.
    QComboBox* cmbPonte = nullptr;
    QLabel* lblPonte = nullptr;
    QLineEdit* txtCaduta = nullptr;
    QLabel* lblIntervallo = nullptr;
    // The line shown, an index into the plan's rails; -1 with none.
    int shownRail_ = -1;
    QComboBox* cmbLinea = nullptr;
    QPushButton* btnAggiungiLinea = nullptr;
    QPushButton* btnTogliLinea = nullptr;
    QComboBox* cmbRamo = nullptr;
    QLineEdit* txtTensioneRamo = nullptr;
    QLineEdit* txtRendimentoRamo = nullptr;
    QLabel* lblTensioneRamo = nullptr;
    QLabel* lblRendimentoRamo = nullptr;
};
