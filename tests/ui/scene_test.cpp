// The planner's scene as it runs: group kinds, the phases of the cycle, the
// lines beside the supply, the controller's table and the picture of the cycle.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <set>

#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/controllertable.h"
#include "ui/planner/cyclechart.h"
#include "ui/planner/groupform.h"
#include "ui/planner/phasesdialog.h"
#include "ui/planner/plancommands.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/supplypanel.h"

inline void PrintTo(const Plan& plan, std::ostream* os) { *os << serializePlan(plan); }

namespace {

// The example scene with a cycle: the star only at night, the windows from
// tramonto at 30 % by night, the rest "sempre".
Plan sceneWithCycle()
{
    Plan plan = exampleScene("12");
    Group& star = plan.groups[0];
    star.always = false;
    star.phases = {{false, "100"}, {false, "100"}, {false, "100"}, {true, "100"}};
    Group& windows = plan.groups[4];
    windows.always = false;
    windows.phases = {{false, "100"}, {false, "100"}, {true, "100"}};  // shorter: notte is off
    Group pump;
    pump.name = "Pompa della fontana";
    pump.kind = GroupKind::FixedLoad;
    pump.currentMa = "150";
    pump.ratedVoltage = "12";
    plan.groups.push_back(pump);
    return plan;
}

struct Edit {
    const char* name;
    std::function<void(PlanDocument&, GroupForm&, PhasesDialog&)> run;
};

// Each edit is one step: the plan changes, an undo gives back exactly the
// plan before, a redo the plan after.
TEST(Scene, EveryEditOfTheCycleAndTheRailIsOneStepThatUndoesExactly)
{
    const Edit edits[] = {
        {"share of a phase", [](PlanDocument& d, GroupForm&, PhasesDialog&) { d.editText(PlanField::PhaseShare, 1, "40"); }},
        {"rename a phase in the dialog",
         [](PlanDocument&, GroupForm&, PhasesDialog& dialog) { dialog.table()->model()->setData(dialog.table()->model()->index(2, 0), "sera"); }},
        {"share in the dialog",
         [](PlanDocument&, GroupForm&, PhasesDialog& dialog) { dialog.table()->model()->setData(dialog.table()->model()->index(0, 1), "25"); }},
        {"add a phase after the second",
         [](PlanDocument&, GroupForm&, PhasesDialog& dialog) {
             dialog.choose(1);
             dialog.findChild<QPushButton*>("cmdAggiungiFase")->click();
         }},
        {"remove the first phase",
         [](PlanDocument&, GroupForm&, PhasesDialog& dialog) {
             dialog.choose(0);
             dialog.findChild<QPushButton*>("cmdRimuoviFase")->click();
         }},
        {"remove notte, which the windows' uses do not reach",
         [](PlanDocument& d, GroupForm&, PhasesDialog&) { d.removePhase(3); }},
        {"move notte first, past uses that stop short",
         [](PlanDocument&, GroupForm&, PhasesDialog& dialog) {
             dialog.choose(3);
             for (int i = 0; i < 3; ++i)
                 dialog.findChild<QPushButton*>("cmdSuFase")->click();
         }},
        {"a group's phase check",
         [](PlanDocument&, GroupForm& form, PhasesDialog&) {
             form.showGroup(0);
             form.findChild<QCheckBox*>("chkFase3")->click();
         }},
        {"a group's brightness",
         [](PlanDocument&, GroupForm& form, PhasesDialog&) {
             form.showGroup(0);
             auto* box = form.findChild<QLineEdit*>("txtLuce4");
             box->setText("30");
             emit box->editingFinished();
         }},
        {"sempre unticked lights every phase",
         [](PlanDocument&, GroupForm& form, PhasesDialog&) {
             form.showGroup(1);
             form.findChild<QCheckBox*>("chkSempre")->click();
         }},
        {"add a line", [](PlanDocument& d, GroupForm&, PhasesDialog&) { d.addRail(); }},
        {"group kind", [](PlanDocument& d, GroupForm&, PhasesDialog&) { d.editText(PlanField::GroupKindName, 1, "striscia LED"); }},
        {"output and its limit",
         [](PlanDocument&, GroupForm& form, PhasesDialog&) {
             form.showGroup(3);
             form.findChild<QComboBox*>("cmbLimite")->setCurrentIndex(1);
             emit form.findChild<QComboBox*>("cmbLimite")->activated(1);
         }},
        {"a part's rated voltage",
         [](PlanDocument&, GroupForm& form, PhasesDialog&) {
             form.showGroup(5);
             auto* box = form.findChild<QLineEdit*>("txtTensioneNominale");
             box->setText("5");
             emit box->editingFinished();
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        PlanDocument document(QStringLiteral(","));
        document.reset(sceneWithCycle());
        GroupForm form(&document);
        PhasesDialog dialog(&document);
        const Plan before = document.plan();
        e.run(document, form, dialog);
        const Plan after = document.plan();
        QUndoStack* undo = document.undoStack();
        const bool moved = std::string(e.name).rfind("move", 0) == 0;
        ASSERT_EQ(undo->count(), moved ? 3 : 1);
        EXPECT_NE(after, before);
        while (undo->canUndo())
            undo->undo();
        EXPECT_EQ(document.plan(), before);
        EXPECT_FALSE(document.isModified());
        while (undo->canRedo())
            undo->redo();
        EXPECT_EQ(document.plan(), after);
    }
}

// The lines beside a transformer, edited in the supply panel and the
// group's form: each edit is one step named in Italian that undoes exactly;
// the line taken away puts its group back on the supply and says so; and
// nothing the pointer may rest on moves as lines come and go.
TEST(Scene, EveryEditOfTheLinesIsOneNamedStep)
{
    Plan plan = exampleScene("12");
    plan.supply = {SupplyKind::Transformer, "12", "2000", ""};
    plan.rails = {{RailKind::Linear, "5", "85"}};
    plan.groups[2].rail = 0;
    struct LineEdit {
        const char* name;
        std::function<void(SupplyPanel&, GroupForm&)> run;
        const char* step;
    };
    const auto panelChild = [](SupplyPanel& p, const char* name) { return p.findChild<QWidget*>(name); };
    const LineEdit edits[] = {
        {"add a line", [&](SupplyPanel& p, GroupForm&) { static_cast<QPushButton*>(panelChild(p, "btnAggiungiLinea"))->click(); },
         "Aggiungi linea"},
        {"its kind",
         [&](SupplyPanel& p, GroupForm&) { emit static_cast<QComboBox*>(panelChild(p, "cmbRamo"))->activated(1); },
         "Tipo della linea"},
        {"its voltage",
         [&](SupplyPanel& p, GroupForm&) { emit static_cast<QLineEdit*>(panelChild(p, "txtTensioneRamo"))->textEdited("3,3"); },
         "Tensione della linea"},
        {"take it away", [&](SupplyPanel& p, GroupForm&) { static_cast<QPushButton*>(panelChild(p, "btnTogliLinea"))->click(); },
         "Togli la linea 5 V"},
        {"what feeds a group",
         [](SupplyPanel&, GroupForm& form) {
             form.showGroup(0);
             emit form.findChild<QComboBox*>("cmbAlimentatoDa")->activated(1);
         },
         "Alimentazione del gruppo"},
    };
    for (const LineEdit& e : edits) {
        SCOPED_TRACE(e.name);
        PlanDocument document(QStringLiteral(","));
        document.reset(plan);
        QAction* undo = document.undoStack()->createUndoAction(&document);
        QAction* redo = document.undoStack()->createRedoAction(&document);
        SupplyPanel panel(&document, undo, redo);
        GroupForm form(&document);
        QStringList said;
        QObject::connect(&panel, &SupplyPanel::reported, [&](const QString& text) { said << text; });
        const Plan before = document.plan();
        e.run(panel, form);
        const Plan after = document.plan();
        QUndoStack* stack = document.undoStack();
        ASSERT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->text(0), QString::fromUtf8(e.step));
        EXPECT_NE(after, before);
        stack->undo();
        EXPECT_EQ(document.plan(), before);
        stack->redo();
        EXPECT_EQ(document.plan(), after);
        if (std::string(e.name) == "take it away") {
            EXPECT_TRUE(after.rails.empty());
            EXPECT_FALSE(after.groups[2].rail);
            EXPECT_EQ(said, QStringList{QStringLiteral("Linea 5 V tolta: «%1» torna sull'alimentazione.")
                                            .arg(QString::fromStdString(plan.groups[2].name))});
        }
        if (std::string(e.name) == "add a line") {
            EXPECT_EQ(after.rails.at(1), (Rail{RailKind::Linear, "12", "85"})) << "the first usual voltage not taken";
        }
    }

    PlanDocument document(QStringLiteral(","));
    document.reset(plan);
    QAction* undo = document.undoStack()->createUndoAction(&document);
    QAction* redo = document.undoStack()->createRedoAction(&document);
    SupplyPanel panel(&document, undo, redo);
    panel.resize(1200, panel.sizeHint().height());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const char* still[] = {"cmbLinea", "btnAggiungiLinea", "btnTogliLinea", "cmbRamo", "txtTensioneRamo", "txtCaduta"};
    std::vector<QRect> at;
    for (const char* name : still)
        at.push_back(panelChild(panel, name)->geometry());
    const std::function<void()> steps[] = {
        [&] { document.addRail(); },
        [&] { document.editRailKind(1, RailKind::StepDown); },
        [&] { document.removeRail(0); },
        [&] { document.removeRail(0); },
    };
    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < std::size(still); ++i)
            EXPECT_EQ(panelChild(panel, still[i])->geometry(), at[i]) << still[i] << " after " << document.undoStack()->undoText().toStdString();
    }
}

// What the edits above must have done, for the ones whose result is not
// plain from the text.
TEST(Scene, PhaseEditsCarryTheGroupsUsesAlong)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(sceneWithCycle());
    document.addPhase(1, {"mattino", "0"});
    EXPECT_EQ(document.plan().phases[1].name, "mattino");
    EXPECT_EQ(document.plan().groups[0].phases.size(), 5u) << "an off entry where the uses reach past it";
    EXPECT_FALSE(document.plan().groups[0].phases[1].on);
    EXPECT_TRUE(document.plan().groups[0].phases[4].on) << "notte is still lit";
    document.movePhase(4, 0);
    EXPECT_EQ(document.plan().phases[0].name, "notte");
    EXPECT_TRUE(document.plan().groups[0].phases[0].on);
    EXPECT_TRUE(document.plan().groups[4].phases[4].on) << "tramonto moved on by one with its phase";
    // The undo step is named for Annulla.
    EXPECT_EQ(document.undoStack()->undoText(), QStringLiteral("Sposta fase"));
}

// Cells a kind does not use are greyed and take no typing; the ones it uses
// take typing as before.
TEST(Scene, TheKindGreysTheCellsItDoesNotUse)
{
    struct Case {
        GroupKind kind;
        std::set<int> used;
    };
    using M = PlanModel;
    const Case cases[] = {
        {GroupKind::LedResistor, {M::Nome, M::Tipo, M::Colore, M::TensioneLed, M::Corrente, M::NumeroLed, M::LedPerStringa}},
        {GroupKind::Strip, {M::Nome, M::Tipo, M::Corrente}},
        {GroupKind::PreWired, {M::Nome, M::Tipo, M::Colore, M::Corrente, M::NumeroLed}},
        {GroupKind::Flicker, {M::Nome, M::Tipo, M::Colore, M::Corrente, M::NumeroLed}},
        {GroupKind::FixedLoad, {M::Nome, M::Tipo, M::Corrente}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(groupKindInfo(c.kind).name));
        PlanDocument document(QStringLiteral(","));
        Plan plan = exampleScene("12");
        plan.groups[0].kind = c.kind;
        document.reset(plan);
        const PlanModel model(&document);
        for (int column = 0; M::isInput(column); ++column) {
            SCOPED_TRACE(M::columnTitle(column).toStdString());
            const QModelIndex cell = model.index(0, column);
            const bool used = c.used.count(column) > 0;
            EXPECT_EQ(bool(model.flags(cell) & Qt::ItemIsEditable), used);
            EXPECT_EQ(cell.data(Qt::BackgroundRole).isValid(), !used) << "greyed";
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString().contains("non usato"), !used);
            // A name from its list where the column takes one, else a number.
            const QString typed = column == M::Colore ? QStringLiteral("blu")
                                  : column == M::Tipo ? QString::fromUtf8(groupKindInfo(c.kind).name.data())
                                                      : QStringLiteral("7");
            EXPECT_EQ(const_cast<PlanModel&>(model).setData(cell, typed, Qt::EditRole), used);
        }
        EXPECT_EQ(model.index(0, M::Tipo).data().toString().toStdString(), groupKindInfo(c.kind).name);
    }
    // A strip whose watts per metre are given does not use its current.
    PlanDocument document(QStringLiteral(","));
    Plan plan = exampleScene("12");
    plan.groups[0].kind = GroupKind::Strip;
    plan.groups[0].wattsPerMetre = "4,8";
    document.reset(plan);
    const PlanModel model(&document);
    EXPECT_FALSE(model.flags(model.index(0, M::Corrente)) & Qt::ItemIsEditable);
}

// The controller's table: one line per core row, in order; an output over
// its limit is marked in words.
TEST(Scene, TheControllerTableHasALinePerCountedGroup)
{
    Plan plan = sceneWithCycle();
    plan.groups[1].name = "  ";
    PlanResult result;
    result.controller = {
        {0, "D3", "notte 100 %", 0.1, "100 mA", true, "pin di microcontrollore, 20 mA al massimo"},
        {1, "", "sempre", 0.06, "60 mA", false, ""},
        {5, "R1", "sempre", 0.15, "150 mA", false, "relè, 10 A al massimo"},
    };
    const struct {
        const char* name;
        std::size_t index;
        ControllerLine line;
    } expected[] = {
        {"star", 0, {"D3", "Stella cometa", "notte 100 %", "100 mA", "pin di microcontrollore, 20 mA al massimo", true}},
        {"nameless, on no output", 1, {"—", "Gruppo 2", "sempre", "60 mA", "", false}},
        {"pump", 2, {"R1", "Pompa della fontana", "sempre", "150 mA", "relè, 10 A al massimo", false}},
    };
    const std::vector<ControllerLine> lines = controllerLines(plan, result);
    ASSERT_EQ(lines.size(), std::size(expected));
    ControllerView view;
    view.showPlan(plan, result);
    ASSERT_EQ(view.rowCount(), int(std::size(expected)));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const ControllerLine& l = lines[e.index];
        EXPECT_EQ(l.output, e.line.output);
        EXPECT_EQ(l.group, e.line.group);
        EXPECT_EQ(l.phases, e.line.phases);
        EXPECT_EQ(l.current, e.line.current);
        EXPECT_EQ(l.limit, e.line.limit);
        EXPECT_EQ(l.overLimit, e.line.overLimit);
        const int row = int(e.index);
        EXPECT_EQ(view.item(row, Uscita)->text(), e.line.output);
        EXPECT_EQ(view.item(row, Limite)->text().startsWith(overLimitMark()), e.line.overLimit);
        EXPECT_EQ(view.item(row, Limite)->icon().isNull(), !e.line.overLimit);
    }
}

// A cycle worked by hand for the picture: four phases, the worst the third.
struct ChartFixture {
    Plan plan = sceneWithCycle();
    CycleResult cycle;
    ChartFixture()
    {
        const double currents[] = {0.05, 0.02, 0.12, 0.08};
        for (std::size_t i = 0; i < plan.phases.size(); ++i) {
            PhaseLoad load;
            load.name = plan.phases[i].name;
            load.share = std::stod(plan.phases[i].sharePercent) / 100;
            load.current = currents[i];
            load.currentText = std::to_string(int(currents[i] * 1000)) + " mA";
            load.powerText = "1 W";
            load.groupsOn = {1, 2, int(i)};
            load.groupsText = "Capanna, Fuoco";
            cycle.phases.push_back(load);
        }
        cycle.worst = 2;
        cycle.worstText = "La fase più pesante è il tramonto: 120 mA.";
    }
};

TEST(Scene, TheCyclePictureIsDescribedInItalian)
{
    const ChartFixture f;
    CycleChart chart;
    chart.showCycle(f.plan, f.cycle);
    const QString text = chart.accessibleDescription();
    EXPECT_EQ(chart.accessibleName(), QStringLiteral("Grafico del ciclo"));
    for (const char* part : {"Ciclo di 4 fasi.", "alba, 20\u00a0%: 50 mA, 1 W; accesi: Capanna, Fuoco.",
                             "tramonto, 15\u00a0%: 120 mA", "La fase più pesante è il tramonto: 120 mA."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\nin: " << text.toStdString();
    // Before the core has worked the cycle out, the phases are still named.
    chart.showCycle(f.plan, {});
    EXPECT_TRUE(chart.accessibleDescription().startsWith("Ciclo di 4 fasi. alba, 20\u00a0%."));
}

// A picture probe: each phase's bar, measured up its middle, is as high as
// its current ranks, and as wide as its share.
TEST(Scene, TheBarsFollowThePhasesCurrentsAndShares)
{
    const ChartFixture f;
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        QImage image(QSize(600, 160) * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        CycleChartStyle style;
        style.font = QFont();
        style.font.setPixelSize(12);
        style.text = Qt::black;
        style.bar = QColor(0, 0, 255);
        style.worstBar = QColor(255, 0, 0);
        style.line = QColor(128, 128, 128);
        style.background = Qt::white;
        {
            QPainter painter(&image);
            paintCycleChart(painter, QRectF(0, 0, 600, 160), f.plan, f.cycle, style);
        }
        auto isBar = [](QRgb p) { return p == qRgb(0, 0, 255) || p == qRgb(255, 0, 0); };
        std::vector<int> heights;
        std::vector<int> widths;
        double left = 0;
        for (const PhaseLoad& load : f.cycle.phases) {
            const int x = int((left + 600 * load.share / 2) * scale);
            left += 600 * load.share;
            int height = 0;
            for (int y = 0; y < image.height(); ++y)
                height += isBar(image.pixel(x, y));
            heights.push_back(height);
            // The bar's width along the row just above the base line.
            int y = image.height() - 1;
            while (y > 0 && !isBar(image.pixel(x, y)))
                --y;
            int width = 0;
            for (int xx = 0; xx < image.width(); ++xx)
                width += isBar(image.pixel(xx, y)) && std::abs(xx - x) < 600 * scale * load.share / 2;
            widths.push_back(width);
        }
        // 0.02 < 0.05 < 0.08 < 0.12: giorno, alba, notte, tramonto.
        EXPECT_LT(heights[1], heights[0]);
        EXPECT_LT(heights[0], heights[3]);
        EXPECT_LT(heights[3], heights[2]);
        EXPECT_GT(heights[1], 0);
        EXPECT_EQ(image.pixel(int((600 * 0.55 + 600 * 0.15 / 2) * scale), image.height() - 1 - 30 * int(scale)) ==
                      qRgb(255, 0, 0),
                  heights[2] > 30 * scale)
            << "the worst phase in its own colour";
        // giorno (35 %) is wider than tramonto (15 %), which is wider than nothing.
        EXPECT_GT(widths[1], widths[2]);
        EXPECT_GT(widths[2], 0);
    }
}

}  // namespace
