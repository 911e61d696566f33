// The controller's wiring in its panel and on paper, and the first
// power-up's page.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "core/planner/plan_list.h"
#include "tests/core/plan_scene.h"
#include "ui/ctlwiring/ctlwiringpanel.h"
#include "ui/planner/planpage.h"

namespace {

// Every pin of the board given a group: dimmed through MOSFET modules on
// the PWM pins, on relays on the others, the board fed by a step-down.
Plan everyPin(controller::Board board)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.board = board;
    plan.boardFeed = controller::BoardFeed::StepDown;
    for (const controller::PinInfo& pin : controller::boardInfo(board).pins) {
        Group g{"Casa " + std::string(pin.label), LedColour::Giallo, "", "20", "6", ""};
        g.always = false;
        g.phases = litIn({"40", nullptr, "100", "100"});
        g.output = pin.label;
        g.outputLimit = pin.pwm ? OutputLimit::MosfetModule : OutputLimit::Relay;
        plan.groups.push_back(g);
    }
    return plan;
}

// Forty houses alike on one pin: a row taller than a page.
Plan onePin()
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    for (int i = 0; i < 40; ++i) {
        Group g{"Casa " + std::to_string(i + 1), LedColour::Giallo, "", "5", "1", ""};
        g.always = false;
        g.phases = litIn({nullptr, nullptr, "100", "100"});
        g.output = "D9";
        g.outputLimit = OutputLimit::MosfetModule;
        plan.groups.push_back(g);
    }
    return plan;
}

Plan withOutputs()
{
    Plan plan = exampleScene("12");
    const char* pins[] = {"D9", "D10", "D2"};
    for (std::size_t i = 0; i < 3; ++i) {
        plan.groups[i].always = false;
        plan.groups[i].phases = litIn({nullptr, "100", nullptr, "60"});
        plan.groups[i].output = pins[i];
        plan.groups[i].outputLimit = i == 2 ? OutputLimit::Relay : OutputLimit::MosfetModule;
    }
    plan.groups[2].phases = litIn({nullptr, "100", nullptr, "100"});
    return plan;
}

struct Page {
    QImage sheet{794, 1123, QImage::Format_RGB32};
    QRectF inside{57, 57, 794 - 2 * 57, 1123 - 2 * 57};
    Page()
    {
        sheet.setDotsPerMeterX(3780);
        sheet.setDotsPerMeterY(3780);
    }
};

// The panel waits out of sight and catches up once seen; the drawing takes
// its own size, which the panel scrolls.
TEST(CtlWiringPanel, DrawsThePlanOnceInSight)
{
    PlanDocument document(QStringLiteral(","));
    CtlWiringPanel panel(&document);
    panel.resize(400, 300);
    document.reset(withOutputs());
    EXPECT_TRUE(panel.isStale());
    EXPECT_TRUE(panel.hookup().empty());
    panel.setInSight(true);
    EXPECT_FALSE(panel.isStale());
    ASSERT_FALSE(panel.hookup().empty());
    const auto* note = panel.findChild<QLabel*>("lblNoteCollegamenti");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("modulo relè"))) << note->text().toStdString();
    const auto* canvas = panel.findChild<QWidget*>("graCollegamenti");
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->width(), panel.hookup().width - 1);

    panel.setInSight(false);
    document.reset(exampleScene("12"));
    EXPECT_TRUE(panel.isStale());
    panel.setInSight(true);
    EXPECT_TRUE(panel.hookup().empty());
    EXPECT_TRUE(note->text().contains(QStringLiteral("Proponi uscite")));
}

// With an output the plan gains the drawing's page and the first power-up's,
// each starting a page; a board with every pin used goes on over pages,
// and nothing is drawn past the page's margins.
TEST(CtlWiringPage, TheControllerPagesKeepToThePage)
{
    struct Case {
        const char* name;
        Plan plan;
        int morePages;  // at least, past the plan without outputs
    };
    const Case cases[] = {
        {"three outputs", withOutputs(), 2},
        {"a Mega's every pin", everyPin(controller::Board::Mega2560), 3},
        {"forty groups on one pin", onePin(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan without = c.plan;
        for (Group& g : without.groups)
            g.output.clear();
        const PageLabel label = pageLabel(QStringLiteral("/presepi/scena.presepio"), QDate(2026, 12, 24));
        const auto pagesOf = [&](const Plan& plan) {
            Page page;
            QPainter painter(&page.sheet);
            const PlanResult result = computePlan(plan, ",");
            return planPageCount(painter, page.inside, plan, result, shoppingList(plan, result, ","), u",", label);
        };
        const int pages = pagesOf(c.plan);
        EXPECT_GE(pages, pagesOf(without) + c.morePages);
        const PlanResult result = computePlan(c.plan, ",");
        const ShoppingList list = shoppingList(c.plan, result, ",");
        for (int index = 0; index < pages; ++index) {
            SCOPED_TRACE(index);
            Page page;
            page.sheet.fill(Qt::white);
            {
                QPainter painter(&page.sheet);
                paintPlanPage(painter, page.inside, c.plan, result, list, u",", label, index);
            }
            int outside = 0;
            for (int y = 0; y < page.sheet.height(); ++y)
                for (int x = 0; x < page.sheet.width(); ++x)
                    if (page.sheet.pixel(x, y) != qRgb(255, 255, 255) &&
                        !page.inside.contains(QPointF(x + 0.5, y + 0.5)))
                        ++outside;
            EXPECT_EQ(outside, 0);
        }
    }
}

}  // namespace
