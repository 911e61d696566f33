#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include "tests/core/plan_scene.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/supplypanel.h"

namespace {

// The supply's box shows the figures only some kinds have; what is typed or
// chosen there reaches the plan and is undone with it.
TEST(SupplyFigures, EachKindShowsItsOwnBoxes)
{
    struct Row {
        const char* name;
        SupplyKind kind;
        bool noLoad, bridge, minimumLoad, keepOn;
    };
    const Row rows[] = {
        {"regulated adapter", SupplyKind::Adapter, false, false, false, false},
        {"unregulated adapter", SupplyKind::UnregulatedAdapter, true, false, false, false},
        {"transformer", SupplyKind::Transformer, true, true, false, false},
        {"electronic transformer", SupplyKind::ElectronicTransformer, false, true, true, false},
        {"battery", SupplyKind::Battery, false, false, false, false},
        {"power bank", SupplyKind::PowerBank, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlanDocument doc(",");
        Plan plan = exampleScene("12");
        plan.supply.kind = row.kind;
        doc.reset(plan);
        QAction undo, redo;
        SupplyPanel panel(&doc, &undo, &redo);
        panel.show();
        EXPECT_EQ(panel.findChild<QLineEdit*>("txtVuoto")->isVisibleTo(&panel), row.noLoad);
        EXPECT_EQ(panel.findChild<QComboBox*>("cmbPonte")->isVisibleTo(&panel), row.bridge);
        EXPECT_EQ(panel.findChild<QLineEdit*>("txtCaricoMinimo")->isVisibleTo(&panel), row.minimumLoad);
        EXPECT_EQ(panel.findChild<QLineEdit*>("txtMinimoAcceso")->isVisibleTo(&panel), row.keepOn);
    }
}

TEST(SupplyFigures, TheMeasuredVoltageAndTheBridgeReachThePlan)
{
    PlanDocument doc(",");
    Plan plan = exampleScene("12");
    plan.supply.kind = SupplyKind::Transformer;
    doc.reset(plan);
    QAction undo, redo;
    SupplyPanel panel(&doc, &undo, &redo);
    panel.show();
    auto* box = panel.findChild<QLineEdit*>("txtVuoto");
    box->setFocus();
    QTest::keyClicks(box, "13,5");
    EXPECT_EQ(doc.plan().supply.noLoadVoltage, "13,5");
    EXPECT_TRUE(doc.result().range.measured);
    auto* bridge = panel.findChild<QComboBox*>("cmbPonte");
    bridge->setCurrentIndex(1);
    emit bridge->activated(1);
    EXPECT_FALSE(doc.plan().supply.bridge);
    EXPECT_NE(doc.result().supplyReason.find("Senza ponte raddrizzatore"), std::string::npos);
    doc.undoStack()->undo();
    EXPECT_TRUE(doc.plan().supply.bridge);
    EXPECT_EQ(bridge->currentIndex(), 0) << "the box follows the plan";
}

}  // namespace
