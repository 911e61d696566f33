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
