// The controller's panel and the phases' dialog: the board, its feed, each
// group's settings and the cycle in time, set on screen as steps of the
// plan's history.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

#include "core/controller/program.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/controllerpanel.h"
#include "ui/planner/phasemodel.h"
#include "ui/planner/phasesdialog.h"
#include "ui/shared/colours.h"

namespace {

struct Panel : ::testing::Test {
    PlanDocument document{QStringLiteral(",")};
    QAction propose{QStringLiteral("Proponi uscite")};
    ControllerPanel panel{&document, &propose};

    void SetUp() override
    {
        Plan plan = workedScene(SupplyKind::Adapter);
        plan.groups[3].effect = controller::Effect::FireTwo;  // the star, on two outputs
        plan.groups[4].effect = controller::Effect::Events;   // the angel, on a relay
        document.reset(plan);
        panel.setInSight(true);
    }

    int rowOf(int group) const
    {
        for (int row = 0; row < panel.table()->rowCount(); ++row)
            if (panel.table()->groupAt(row) == group)
                return row;
        return -1;
    }

    // Types or chooses `text` in the cell as the user would: through the
    // cell's own editor.
    void editCell(int group, int column, const QString& text)
    {
        QTableWidget* table = panel.table();
        const QModelIndex index = table->model()->index(rowOf(group), column);
        ASSERT_TRUE(index.flags() & Qt::ItemIsEditable) << controllerColumnTitle(column).toStdString();
        std::unique_ptr<QWidget> editor(
            table->itemDelegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index));
        table->itemDelegate()->setEditorData(editor.get(), index);
        if (auto* combo = qobject_cast<QComboBox*>(editor.get())) {
            if (!combo->isEditable()) {
                ASSERT_GE(combo->findText(text), 0) << text.toStdString() << " is a choice";
            }
            combo->setCurrentText(text);
        } else {
            qobject_cast<QLineEdit*>(editor.get())->setText(text);
        }
        table->itemDelegate()->setModelData(editor.get(), table->model(), index);
    }
};

// Each setting is one step named for its field; an undo gives the plan back.
// Seconds and percentages are read the Italian way and the other.
TEST_F(Panel, EachSettingIsOneStepOfTheHistory)
{
    struct Row {
        const char* name;
        int group;
        int column;  // -1: the board's chooser, -2: its feed's
        QString text;
        const char* step;
        std::function<bool(const Plan&, const controller::ControllerInput&)> holds;
    };
    const auto in = [](const controller::ControllerInput& c, int group) -> const controller::ControllerGroup& {
        for (const controller::ControllerGroup& g : c.groups)
            if (g.planGroup == group)
                return g;
        return c.groups.front();
    };
    const Row rows[] = {
        {"pin", 1, Uscita, "D11", "Uscita del controllore",
         [](const Plan& p, auto&) { return p.groups[1].output == "D11"; }},
        {"driver", 1, Limite, "pin di microcontrollore", "Limite dell'uscita",
         [](const Plan& p, auto&) { return p.groups[1].outputLimit == OutputLimit::MicrocontrollerPin; }},
        {"effect", 1, Effetto, "stelle che brillano", "Effetto del gruppo",
         [](const Plan& p, auto&) { return p.groups[1].effect == controller::Effect::Stars; }},
        {"delay with a comma", 1, Ritardo, "4,5", "Ritardo del gruppo",
         [&](const Plan&, const auto& c) { return in(c, 1).offsetSeconds == 4.5; }},
        {"delay with a point", 1, Ritardo, "4.5", "Ritardo del gruppo",
         [&](const Plan&, const auto& c) { return in(c, 1).offsetSeconds == 4.5; }},
        {"own fade", 0, Dissolvenza, "30", "Dissolvenza del gruppo",
         [&](const Plan&, const auto& c) { return in(c, 0).fadeSeconds == 30; }},
        {"second output", 3, SecondaUscita, "D11", "Seconda uscita del controllore",
         [](const Plan& p, auto&) { return p.groups[3].output2 == "D11"; }},
        {"event on", 4, EventoDa, "12,5", "Accensione dell'evento",
         [&](const Plan&, const auto& c) { return in(c, 4).eventFrom == 0.125; }},
        {"event off", 4, EventoA, "80", "Spegnimento dell'evento",
         [&](const Plan&, const auto& c) { return in(c, 4).eventTo == 0.8; }},
        {"board", -1, -1, "Arduino Mega 2560", "Scheda del controllore",
         [](const Plan& p, auto&) { return p.board == controller::Board::Mega2560; }},
        {"feed", -1, -2, "modulo step-down a 5 V", "Alimentazione della scheda",
         [](const Plan& p, auto&) { return p.boardFeed == controller::BoardFeed::StepDown; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Plan before = document.plan();
        const int steps = document.undoStack()->index();
        if (r.column >= 0) {
            editCell(r.group, r.column, r.text);
        } else {
            auto* combo = panel.findChild<QComboBox*>(r.column == -1 ? "cboScheda" : "cboAlimentazioneScheda");
            combo->setCurrentIndex(combo->findText(r.text));
            emit combo->activated(combo->currentIndex());
        }
        ASSERT_EQ(document.undoStack()->index(), steps + 1);
        EXPECT_EQ(document.undoStack()->undoText(), QString::fromUtf8(r.step));
        EXPECT_TRUE(r.holds(document.plan(), controller::controllerInput(document.plan(), document.result())));
        document.undoStack()->undo();
        EXPECT_EQ(document.plan(), before);
    }
    EXPECT_EQ(panel.findChild<QToolButton*>("cmdProponiUscite")->defaultAction(), &propose);
}

// A cell being typed in is taken when the window commits its edits (a
// save, a command).
TEST_F(Panel, ACellBeingEditedIsTaken)
{
    QTableWidget* table = panel.table();
    const QModelIndex index = table->model()->index(rowOf(1), Ritardo);
    table->setCurrentIndex(index);
    table->edit(index);
    auto* box = qobject_cast<QLineEdit*>(table->indexWidget(index));
    ASSERT_TRUE(box);
    box->setText("2,5");
    panel.commit();
    EXPECT_EQ(document.plan().groups[1].offsetSeconds, "2,5");
}

// A setting the group has no use for is blank and greyed, with the reason;
// an effect that dims is not offered to a group that only switches.
TEST_F(Panel, WhatAGroupDoesNotUseIsNotOffered)
{
    struct Row {
        const char* name;
        int group;
        int column;
        bool editable;
    };
    const Row rows[] = {
        {"the sun fades", 0, Dissolvenza, true},
        {"no events without the effect", 0, EventoDa, false},
        {"no second output without a fire on two", 1, SecondaUscita, false},
        {"the star's second output", 3, SecondaUscita, true},
        {"flickering LEDs do not fade", 2, Dissolvenza, false},
        {"flickering LEDs wait", 2, Ritardo, true},
        {"an event has no delay", 4, Ritardo, false},
        {"an event's moments", 4, EventoA, true},
        {"lit always: no delay", 5, Ritardo, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_GE(rowOf(r.group), 0);
        const QTableWidgetItem* cell = panel.table()->item(rowOf(r.group), r.column);
        EXPECT_EQ(bool(cell->flags() & Qt::ItemIsEditable), r.editable);
        EXPECT_EQ(bool(cell->flags() & Qt::ItemIsEnabled), r.editable);
        if (!r.editable) {
            EXPECT_TRUE(cell->text().isEmpty());
            EXPECT_FALSE(cell->toolTip().isEmpty());
        }
    }
    const QStringList flicker = panel.table()->item(rowOf(2), Effetto)->data(ControllerView::ChoicesRole).toStringList();
    EXPECT_TRUE(flicker.contains("accensioni a orario"));
    EXPECT_FALSE(flicker.contains("fuoco"));
    EXPECT_TRUE(panel.table()->item(rowOf(1), Effetto)->data(ControllerView::ChoicesRole).toStringList().contains("fuoco"));
}

// Below the table, what the board's program says: what keeps the sketch
// from being written, the board that would do, and the board's feed.
TEST_F(Panel, SaysWhatTheProgramSays)
{
    const auto says = [this](const char* words) {
        auto* list = panel.findChild<QListWidget*>("lstProgramma");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QString::fromUtf8(words)))
                return true;
        return false;
    };
    EXPECT_TRUE(says("seconda uscita")) << "the star on two outputs has one";
    EXPECT_TRUE(says("dalla presa USB"));
    document.editText(PlanField::BoardFeedName, -1, "Vin dall'alimentazione");
    EXPECT_TRUE(says("il suo regolatore scalda"));
    Plan many = document.plan();
    for (int i = 0; i < 7; ++i) {
        Group house{"Casa " + std::to_string(i), LedColour::Giallo, "", "15", "2", ""};
        house.always = false;
        house.phases = litIn({nullptr, nullptr, "100", i % 2 ? "30" : "40"});
        house.phases[2].brightnessPercent = std::to_string(50 + i);
        many.groups.push_back(house);
    }
    document.reset(many);
    EXPECT_TRUE(says("Basta Arduino Mega 2560"));
}

// Out of sight the panel skips the plan's changes; in sight again, it shows
// the plan as it is.
TEST_F(Panel, AHiddenPanelCatchesUp)
{
    panel.setInSight(false);
    document.editText(PlanField::BoardName, -1, "Arduino Nano");
    document.editText(PlanField::GroupEffectName, 1, "fuoco");
    EXPECT_TRUE(panel.isStale());
    EXPECT_NE(panel.findChild<QComboBox*>("cboScheda")->currentText(), "Arduino Nano");
    panel.setInSight(true);
    EXPECT_FALSE(panel.isStale());
    EXPECT_EQ(panel.findChild<QComboBox*>("cboScheda")->currentText(), "Arduino Nano");
    EXPECT_EQ(panel.table()->item(rowOf(1), Effetto)->text(), "fuoco");
}

// The cycle in time: its length typed above the phases (one step however
// many keys), each phase's time beside its share, and its transition, the
// default greyed when blank and a typed one held to half the shorter phase
// said so.
TEST(PhasesInTime, TheCycleLengthAndTheTransitions)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(workedScene(SupplyKind::Adapter));
    PhasesDialog dialog(&document);
    QAbstractItemModel* model = dialog.table()->model();
    const auto shown = [&](int row, int column) { return model->index(row, column).data().toString(); };
    EXPECT_EQ(shown(0, PhaseModel::Length), "1 min 36 s") << "a fifth of eight minutes";
    EXPECT_EQ(shown(0, PhaseModel::Transition), "9,6") << "a tenth of alba, the shorter of notte and alba";
    EXPECT_EQ(model->index(0, PhaseModel::Transition).data(Qt::ForegroundRole).value<QColor>(),
              colours::greyedOn(QApplication::palette()));
    EXPECT_FALSE(model->index(0, PhaseModel::Length).flags() & Qt::ItemIsEditable);

    auto* minutes = dialog.findChild<QLineEdit*>("txtDurataCiclo");
    EXPECT_EQ(minutes->text(), "8");
    minutes->selectAll();
    QTest::keyClicks(minutes, "60");
    EXPECT_EQ(document.plan().cycleMinutes, "60");
    EXPECT_EQ(shown(0, PhaseModel::Length), "12 min");
    EXPECT_EQ(document.undoStack()->count(), 1) << "the keys typed in the box are one step";
    EXPECT_EQ(document.undoStack()->undoText(), "Durata del ciclo");
    minutes->selectAll();
    QTest::keyClicks(minutes, "0");
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblCiclo")->text().contains("da 1 a 1440"));
    EXPECT_EQ(shown(0, PhaseModel::Length), "") << "no time from a length that cannot be used";
    document.undoStack()->undo();
    EXPECT_EQ(document.plan().cycleMinutes, "8");
    EXPECT_EQ(minutes->text(), "8");

    ASSERT_TRUE(model->setData(model->index(1, PhaseModel::Transition), "200", Qt::EditRole));
    EXPECT_EQ(document.plan().phases[1].transitionSeconds, "200");
    EXPECT_EQ(document.undoStack()->undoText(), "Dissolvenza della fase");
    EXPECT_EQ(shown(1, PhaseModel::Transition), "200 → 48") << "half of alba, the shorter phase";
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblCiclo")->text().contains("dura 48 s, non 200 s"));
    ASSERT_TRUE(model->setData(model->index(1, PhaseModel::Transition), "4,5", Qt::EditRole));
    EXPECT_EQ(shown(1, PhaseModel::Transition), "4,5");
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblCiclo")->isHidden());
    document.undoStack()->undo();
    document.undoStack()->undo();
    EXPECT_EQ(document.plan().phases[1].transitionSeconds, "");
}

}  // namespace
