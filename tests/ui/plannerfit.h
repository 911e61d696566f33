#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "tests/core/plan_scene.h"
#include "testsupport/toplevel.h"
#include "ui/planner/form4.h"
#include "ui/planner/planmodel.h"

// The planner as it opens on the screen the test runs on (1366x768, or
// 1280x720 logical at 2x): the window whole on the screen, and in the
// groups table every column up to "Alla sera" whole, the first notice's
// column beginning with room for a few words, and nothing to scroll
// sideways. For the example scene, the same on a battery, and a scene of
// parts with a cycle and a rail (the kinds' longest names).
// Eleven groups on three AA cells, the evening worked out: the example's
// lights, some following the cycle, a flickering LED, a strip and a wire.
inline Plan elevenGroupScene()
{
    Plan plan = exampleScene("4.5");
    plan.supply = presetSupply(supplyPresets()[0]);
    plan.groups.push_back({"Lanterne dei pastori", LedColour::BiancoCaldo, "", "10", "4", ""});
    plan.groups.push_back({"Ruscello", LedColour::Blu, "", "10", "6", ""});
    plan.groups.push_back({"Osteria", LedColour::Giallo, "", "15", "3", ""});
    plan.groups.push_back({"Pozzo", LedColour::Blu, "", "15", "4", ""});
    Group fires = part("Fuochi", GroupKind::Flicker, "5.5", "20", "3");
    Group sun = part("Sole", GroupKind::Strip, "5", "20");
    sun.lengthCm = "50";
    sun.segmentCm = "5";
    fires.always = sun.always = plan.groups[0].always = false;
    fires.phases = litIn({nullptr, nullptr, "100", "100"});
    sun.phases = litIn({nullptr, "100", nullptr, nullptr});
    plan.groups[0].phases = litIn({nullptr, nullptr, nullptr, "100"});
    plan.groups[3].wireLengthM = "3";
    plan.groups[3].wireSection = "0.14";
    plan.groups.push_back(fires);
    plan.groups.push_back(sun);
    return plan;
}

// How many of the table's rows show whole, from the top.
inline int wholeRows(const QTableView& table)
{
    int whole = 0;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        if (table.rowViewportPosition(row) >= 0 &&
            table.rowViewportPosition(row) + table.rowHeight(row) <= table.viewport()->height())
            ++whole;
    return whole;
}

// The table keeps the window: at least this many of the eleven groups
// whole, with the details, the totals and the evening's picture around.
inline void expectTheTableKeepsTheWindow(int rows)
{
    auto* form = new Form4;
    form->document()->reset(elevenGroupScene());
    ASSERT_EQ(form->plan().groups.size(), 11u);
    ASSERT_TRUE(form->result().evening.present) << "the evening's picture has something to show";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* table = form->findChild<QTableView*>("grdGruppi");
    EXPECT_GE(wholeRows(*table), rows) << wholeRows(*table) << " rows whole on " << form->screen()->availableGeometry().width() << "x"
                                       << form->screen()->availableGeometry().height();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()));
    closeAndDiscard(form);
}

inline void expectThePlannerFitsItsScreen()
{
    struct Scene {
        const char* name;
        std::function<void(Form4&)> open;
    };
    const auto plan = [](Plan p) { return [p](Form4& f) { f.document()->reset(p); }; };
    Plan battery = exampleScene("4.5");
    battery.supply = presetSupply(supplyPresets()[0]);
    const Scene scenes[] = {
        {"the example", [](Form4& f) { f.findChild<QAction*>("actEsempio")->trigger(); }},
        {"the example on three AA cells", plan(battery)},
        {"parts, phases and a rail", plan(workedScene(SupplyKind::Adapter))},
    };
    // An icon and the start of a sentence.
    constexpr int noticeCharacters = 16;
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        auto* form = new Form4;
        s.open(*form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const QRect screen = form->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(form->frameGeometry()))
            << "the frame, title bar included, within " << screen.width() << "x" << screen.height();
        auto* table = form->findChild<QTableView*>("grdGruppi");
        const QHeaderView* header = table->horizontalHeader();
        const int room = table->viewport()->width();
        for (int column = 0; column < PlanModel::Avvisi; ++column) {
            if (table->isColumnHidden(column))
                continue;
            SCOPED_TRACE(PlanModel::columnTitle(column).toStdString());
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), room);
        }
        EXPECT_LE(header->sectionViewportPosition(PlanModel::Avvisi) +
                      noticeCharacters * table->fontMetrics().averageCharWidth(),
                  room)
            << "the first notice begins in sight";
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
        closeAndDiscard(form);
    }
}
