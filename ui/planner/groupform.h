#pragma once

#include <QWidget>
#include <array>

#include "core/planner/plan.h"
#include "ui/planner/plandocument.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// Beside the selected group's text: what the table leaves out. A
// ready-made part's rated voltage (a strip's length, segment and watts per
// metre too), the group's cycle ("sempre", or per phase a check and its
// brightness), what feeds it (the supply or one of the lines), and the
// controller's output that switches it with that output's limit, and the
// wire that feeds it (its length one way and its section, typed or picked
// from the wires one buys). Every
// change goes to the document as one step of its history; a typed box is
// taken when it is confirmed or left.
class GroupForm : public QWidget {
    Q_OBJECT
public:
    explicit GroupForm(PlanDocument* document, QWidget* parent = nullptr);

    // Shows the group of this row; -1 for none, which disables the form.
    void showGroup(int row);
    int row() const { return row_; }
    // Takes a box's typed text that is not yet confirmed, as leaving it would.
    void commit();

private:
    struct PhaseRow {
        QCheckBox* on = nullptr;
        QLineEdit* brightness = nullptr;
        QLabel* percent = nullptr;
    };
    struct PartBox {
        PlanField field;
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
    };

    void createPart(QGridLayout* grid);
    void createCycle(QGridLayout* grid);
    void createOutput(QGridLayout* grid);
    void createWire(QGridLayout* grid);
    QLineEdit* newBox(const QString& spokenName);
    void showPart(const Group& group);
    void showCycle(const Group& group);
    void showFeed(const Group& group);
    void editPhase(int phase, bool on);
    void editBrightness(int phase);
    void editAlways(bool always);

    PlanDocument* document_;
    int row_ = -1;
    std::array<PartBox, 4> part_{};
    QCheckBox* chkSempre = nullptr;
    QComboBox* cmbAlimentatoDa = nullptr;
    std::array<PhaseRow, maxPhases> phases_{};
    QLineEdit* txtUscita = nullptr;
    QComboBox* cmbLimite = nullptr;
    QLabel* lblLimite = nullptr;
    QLineEdit* txtFilo = nullptr;
    QComboBox* cmbSezione = nullptr;
};
