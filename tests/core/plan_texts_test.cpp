#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "plan_scene.h"

namespace {

// Every text a person reads of a plan's results and of its shopping list,
// each with where it came from. The calculator's own result boxes (the
// strings' SeriesResult) keep the calculator's rules and are left out.
struct Text {
    std::string where;
    std::string text;
};

std::vector<Text> textsOf(const Plan& plan, const PlanResult& r, const ShoppingList& list)
{
    std::vector<Text> out;
    const auto add = [&](std::string where, const std::string& text) { out.push_back({std::move(where), text}); };
    const auto addAll = [&](const std::string& where, const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            add(where + "[" + std::to_string(i) + "]", texts[i]);
    };
    add("supplyReason", r.supplyReason);
    addAll("supplyNotices", r.supplyNotices);
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
        const GroupResult& g = r.groups[i];
        const std::string at = "groups[" + std::to_string(i) + "].";
        add(at + "reason", g.reason);
        addAll(at + "notices", g.notices);
        add(at + "choiceText", g.choiceText);
        add(at + "wiringText", g.wiringText);
        add(at + "currentText", g.currentText);
        add(at + "rangeText", g.rangeText);
        addAll(at + "rangeNotices", g.rangeNotices);
        add(at + "wire.proposedText", g.wire.proposedText);
        add(at + "wire.text", g.wire.text);
        add(at + "fuse.text", g.fuse.text);
        const Wiring wiring = groupWiring(plan.groups[i], g, ",");
        for (const auto* f : {&wiring.hint, &wiring.supplyText, &wiring.description})
            add(at + "wiring", *f);
        for (const WiringRow& row : wiring.rows)
            add(at + "wiring.label", row.label);
        for (std::size_t k = 0; k < g.kinds.size(); ++k) {
            const StringResult& s = g.kinds[k];
            const std::string in = at + "kinds[" + std::to_string(k) + "].";
            for (const auto* f : {&s.safeText, &s.chosenText, &s.choiceText, &s.chosenRating, &s.currentText,
                                  &s.powerText, &s.bandsText, &s.rangeText})
                add(in + "text", *f);
        }
    }
    for (const auto* f : {&r.totals.currentText, &r.totals.powerText, &r.totals.ledPowerText,
                          &r.totals.efficiencyText, &r.totals.efficiencyNote})
        add("totals", *f);
    for (const PhaseLoad& p : r.cycle.phases)
        for (const auto* f : {&p.name, &p.currentText, &p.powerText, &p.groupsText})
            add("cycle.phases", *f);
    for (const auto* f : {&r.cycle.averageText, &r.cycle.worstText, &r.cycle.sharesNotice})
        add("cycle", *f);
    for (const RailResult& rail : r.rails)
        for (const auto* f : {&rail.name, &rail.reason, &rail.text, &rail.item, &rail.heatText})
            add("rail", *f);
    for (const ControllerRow& c : r.controller)
        for (const auto* f : {&c.output, &c.phasesText, &c.currentText, &c.limitText})
            add("controller", *f);
    for (const auto* f : {&r.verdict.text, &r.verdict.note, &r.verdict.warning})
        add("verdict", *f);
    add("range.text", r.range.text);
    add("range.why", r.range.why);
    add("evening.text", r.evening.text);
    add("evening.note", r.evening.note);
    add("mainFuse.text", r.mainFuse.text);
    for (const ShoppingRow& row : list.rows) {
        add("list.item", row.item);
        add("list.detail", row.detail);
    }
    add("list.text", list.text);
    add("supplyLine", supplyLine(plan.supply, ","));
    return out;
}

// The scene of eleven groups a newcomer builds: the worked scene's six,
// and two strings of different lengths, a strip and pre-wired LEDs on the
// second rail, a motor, and wires of several kinds, thin and thick.
Plan elevenGroups(SupplyKind kind, std::string voltage, std::string capacity, Chemistry chemistry, int variant)
{
    Plan plan = workedScene(kind, capacity);
    plan.supply.voltage = std::move(voltage);
    plan.supply.chemistry = chemistry;
    plan.rails = {variant % 2 ? Rail{RailKind::Linear, "5", "85"} : Rail{RailKind::StepDown, "3.3", "87"}};
    Group houses{"Case", LedColour::Giallo, "", "15", "7", "3"};
    houses.wireLengthM = "3";
    houses.wireSection = "0,14 mm²";
    Group stars{"Stelle", LedColour::Bianco, "3.05", "18", "4", ""};
    stars.wireLengthM = "7.5";
    stars.wireSection = "AWG 30";
    Group river = part("Fiume", GroupKind::Strip, "5", "20");
    river.lengthCm = "33.3";
    river.segmentCm = "3.33";
    river.rail = 0;
    Group lanterns = part("Lanterne", GroupKind::PreWired, "5", "10", "3");
    lanterns.rail = 0;
    lanterns.wireLengthM = "2";
    lanterns.wireSection = "smaltato 0,1 mm";
    Group mill = part("Mulino", GroupKind::FixedLoad, "12", "100");
    mill.wireLengthM = "4";
    mill.wireSection = "0,5 mm²";
    for (Group* g : {&houses, &stars, &river, &lanterns, &mill})
        g->phases = litIn({"30", nullptr, "100", "60"});
    houses.always = stars.always = false;
    plan.groups[1].wireLengthM = "1.25";
    plan.groups[1].wireSection = "0,25 mm²";
    plan.groups.insert(plan.groups.end(), {houses, stars, river, lanterns, mill});
    plan.phases[0].sharePercent = "12.5";
    plan.eveningHours = "5";
    return plan;
}

// No figure with seven or more decimals, none with an exponent, no run of
// seven digits (a raw value): every text of a set of plans.
TEST(PlanTexts, NoFigureNeedsAnExponentOrSevenDecimals)
{
    struct Case {
        std::string name;
        Plan plan;
    };
    std::vector<Case> cases;
    // The example on ordinary supplies, and on voltages typed far from any
    // scene, which the notices still tell without an exponent.
    for (const char* v : {"12", "4.5", "5", "4,9e-324", "1e-7", "-1e308", "1e308", "999.9999"})
        cases.push_back({std::string("the example on ") + v + " V", exampleScene(v)});
    struct SupplyRow {
        const char* name;
        SupplyKind kind;
        const char* voltage;
        const char* capacity;
        Chemistry chemistry;
    };
    const SupplyRow supplies[] = {
        {"a regulated adapter", SupplyKind::Adapter, "12", "", Chemistry::Alkaline},
        {"an unregulated adapter", SupplyKind::UnregulatedAdapter, "12", "", Chemistry::Alkaline},
        {"a transformer", SupplyKind::Transformer, "12", "", Chemistry::Alkaline},
        {"a transformer of 11 V~", SupplyKind::Transformer, "11", "", Chemistry::Alkaline},
        {"alkaline cells", SupplyKind::Battery, "4.5", "2500", Chemistry::Alkaline},
        {"a 9 V battery", SupplyKind::Battery, "9", "500", Chemistry::Alkaline},
        {"NiMH cells", SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH},
        {"a lead battery", SupplyKind::Battery, "12", "7000", Chemistry::Lead},
        {"a power bank", SupplyKind::PowerBank, "5", "10000", Chemistry::Alkaline},
        {"a 24 V adapter", SupplyKind::Adapter, "24", "", Chemistry::Alkaline},
    };
    int variant = 0;
    for (const auto& s : supplies) {
        for (int v = 0; v < 2; ++v)
            cases.push_back({std::string("eleven groups on ") + s.name + (v ? ", linear rail" : ", step-down rail"),
                             elevenGroups(s.kind, s.voltage, s.capacity, s.chemistry, variant++)});
        Plan rated = elevenGroups(s.kind, s.voltage, s.capacity, s.chemistry, variant++);
        rated.supply.ratingMa = "333.3";
        cases.push_back({std::string("eleven groups on ") + s.name + ", rated 333,3 mA", rated});
    }

    const std::regex exponent("[0-9][eE][-+]?[0-9]");
    const std::regex sevenDecimals("[0-9][,.][0-9]{7}");
    const std::regex sevenDigits("[0-9]{7}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult result = computePlan(c.plan, ",");
        const auto texts = textsOf(c.plan, result, shoppingList(c.plan, result, ","));
        for (const auto& t : texts) {
            EXPECT_FALSE(std::regex_search(t.text, exponent)) << t.where << ": " << t.text;
            EXPECT_FALSE(std::regex_search(t.text, sevenDecimals)) << t.where << ": " << t.text;
            EXPECT_FALSE(std::regex_search(t.text, sevenDigits)) << t.where << ": " << t.text;
        }
    }
}

// After an edit of one group, or of the evening's hours, the other groups'
// results are taken from the result before: every text and figure is the
// one a whole computation gives, on every supply kind.
TEST(PlanTexts, AnEditReusingTheOtherGroupsGivesTheWholeResult)
{
    struct Edit {
        const char* name;
        std::optional<std::size_t> group;  // none: an edit no group reads
        std::function<void(Plan&)> apply;
    };
    const Edit edits[] = {
        {"a count", 0, [](Plan& p) { p.groups[0].count = "9"; }},
        {"a current past the LED's maximum", 1, [](Plan& p) { p.groups[1].currentMa = "45"; }},
        {"a colour", 6, [](Plan& p) { p.groups[6].colour = LedColour::Rosso; }},
        {"off the cycle", 6, [](Plan& p) { p.groups[6].always = true; }},
        {"off the second rail", 8, [](Plan& p) { p.groups[8].rail.reset(); }},
        {"made impossible", 2, [](Plan& p) { p.groups[2].perString = "40"; }},
        {"a wire", 7, [](Plan& p) { p.groups[7].wireLengthM = "12"; }},
        {"a part's voltage", 10, [](Plan& p) { p.groups[10].ratedVoltage = "5"; }},
        {"the evening's hours", std::nullopt, [](Plan& p) { p.eveningHours = "2,5"; }},
    };
    const SupplyKind kinds[] = {SupplyKind::Adapter, SupplyKind::UnregulatedAdapter, SupplyKind::Transformer,
                                SupplyKind::Battery, SupplyKind::PowerBank};
    int variant = 0;
    for (const SupplyKind kind : kinds) {
        const bool cells = kind == SupplyKind::Battery;
        const Plan before = elevenGroups(kind, kind == SupplyKind::PowerBank ? "5" : "12", "7000",
                                         cells ? Chemistry::Lead : Chemistry::Alkaline, variant++);
        const PlanResult previous = computePlan(before, ",");
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(supplyKindInfo(kind).name) + ", " + e.name);
            Plan after = before;
            e.apply(after);
            const PlanResult whole = computePlan(after, ",");
            const PlanResult reused = computePlan(after, ",", previous, e.group);
            const auto expected = textsOf(after, whole, shoppingList(after, whole, ","));
            const auto got = textsOf(after, reused, shoppingList(after, reused, ","));
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i].text, expected[i].text) << got[i].where;
            for (std::size_t i = 0; i < after.groups.size(); ++i)
                EXPECT_EQ(reused.groups[i].current, whole.groups[i].current) << i;
            EXPECT_EQ(reused.totals.current, whole.totals.current);
            EXPECT_EQ(reused.cycle.averageCurrent, whole.cycle.averageCurrent);
            EXPECT_EQ(reused.evening.halfLightHours, whole.evening.halfLightHours);
            EXPECT_EQ(reused.evening.points.size(), whole.evening.points.size());
        }
    }
}

// A long plan's groups are worked out on several threads: each group's
// results are those it has alone on the same supply.
TEST(PlanTexts, AGroupOfALongPlanHasItsResultsAlone)
{
    const Plan eleven = elevenGroups(SupplyKind::Battery, "12", "7000", Chemistry::Lead, 1);
    Plan scene = eleven;
    scene.groups.clear();
    for (int i = 0; i < 300; ++i) {
        Group g = eleven.groups[std::size_t(i) % eleven.groups.size()];
        g.count = std::to_string(1 + i % 13);
        scene.groups.push_back(g);
    }
    const PlanResult whole = computePlan(scene, ",");
    ASSERT_EQ(whole.groups.size(), scene.groups.size());
    for (std::size_t i = 0; i < scene.groups.size(); i += 7) {
        SCOPED_TRACE(i);
        Plan alone = scene;
        alone.groups = {scene.groups[i]};
        const PlanResult single = computePlan(alone, ",");
        const GroupResult& expected = single.groups.front();
        const GroupResult& got = whole.groups[i];
        EXPECT_EQ(got.reason, expected.reason);
        EXPECT_EQ(got.notices, expected.notices);
        EXPECT_EQ(got.choiceText, expected.choiceText);
        EXPECT_EQ(got.rangeText, expected.rangeText);
        EXPECT_EQ(got.rangeNotices, expected.rangeNotices);
        EXPECT_EQ(got.wire.text, expected.wire.text);
        EXPECT_EQ(got.current, expected.current);
    }
}

}  // namespace
