// Every supply kind is one row of its table: these walk the rows, so that a
// kind added without all it needs (or with another kind's words) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/shared/enumtable.h"
#include "tests/core/plan_scene.h"

namespace {

Plan onKind(const SupplyKindInfo& kind)
{
    Plan plan = exampleScene("12");
    plan.supply = {kind.kind, "12", kind.rated ? "2000" : "", kind.capacity ? "7000" : ""};
    return plan;
}

std::string supplyItem(const ShoppingList& list)
{
    for (const ShoppingRow& row : list.rows)
        if (row.kind == ShoppingKind::Supply)
            return row.item;
    return {};
}

}  // namespace

TEST(SupplyKinds, EachKindHasItsRangeFileWordAndLine)
{
    std::set<std::string> items, lines, fileNames;
    for (const SupplyKindInfo& kind : supplyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        EXPECT_EQ(supplyKindInfo(kind.kind).kind, kind.kind);
        const Plan plan = onKind(kind);

        const SupplyRange range = supplyRange(plan.supply, ",");
        EXPECT_GT(range.low, 0);
        EXPECT_LT(range.low, range.high) << range.text;
        EXPECT_GE(range.nominal, range.low);
        EXPECT_LE(range.nominal, range.high);
        EXPECT_FALSE(range.why.empty());
        EXPECT_EQ(range.why.find('{'), std::string::npos) << "every name of the row's sentence is filled: " << range.why;

        const std::string text = serializePlan(plan);
        EXPECT_NE(text.find("\"kind\": \"" + std::string(kind.fileName) + "\""), std::string::npos);
        const PlanParse back = parsePlan(text);
        ASSERT_TRUE(back.plan) << back.error;
        EXPECT_EQ(back.plan->supply, plan.supply);
        EXPECT_EQ(supplyKindFiled(kind.fileName), kind.kind);
        fileNames.insert(std::string(kind.fileName));

        const PlanResult result = computePlan(plan, ",");
        const std::string item = supplyItem(shoppingList(plan, result, ","));
        EXPECT_TRUE(item.starts_with(kind.listWord)) << item;
        items.insert(item);

        const std::string line = supplyLine(plan.supply, ",");
        EXPECT_TRUE(line.starts_with(item)) << line;
        EXPECT_NE(line.find(kind.rated ? ", corrente nominale 2000 mA" : ", capacità 7000 mAh"), std::string::npos)
            << line;
        lines.insert(line);
    }
    EXPECT_EQ(fileNames.size(), supplyKinds().size()) << "no two kinds share a file name";
    EXPECT_EQ(items.size(), supplyKinds().size()) << "no two kinds are bought under one word";
    EXPECT_EQ(lines.size(), supplyKinds().size()) << "no two kinds print one line";
}

// The printed line names the figure the kind has, and nothing it has not.
TEST(SupplyKinds, PrintedLineByTheKindsRow)
{
    struct Case {
        const char* name;
        Supply supply;
        const char* line;
    };
    const Case cases[] = {
        {"transformer with its rating", {SupplyKind::Transformer, "12", "2000", "2500"},
         "Trasformatore 12 V~, corrente nominale 2000 mA"},
        {"unregulated adapter with its rating", {SupplyKind::UnregulatedAdapter, "12", "1500", ""},
         "Alimentatore non stabilizzato 12 V, corrente nominale 1500 mA"},
        {"adapter without a rating", {SupplyKind::Adapter, "12", "", "2500"}, "Alimentatore 12 V"},
        {"battery of a preset", {SupplyKind::Battery, "4.5", "1000", "2500"},
         "Batteria 4,5 V (3 pile stilo AA), capacità 2500 mAh"},
        {"power bank", {SupplyKind::PowerBank, "5", "", "10000"}, "Power bank 5 V, capacità 10000 mAh"},
        {"rating that does not read", {SupplyKind::Transformer, "24", "molta", ""}, "Trasformatore 24 V~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(supplyLine(c.supply, ","), c.line);
    }
}

// A name no row has is refused, never taken for the first row.
TEST(KindTables, LookupByNameRefusesUnknownNames)
{
    for (const char* name : {"", "Adapter", "adapter ", "alimentatore stabilizzato", "solare"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(supplyKindFiled(name));
    }
    for (const char* name : {"", "alcaline", "Lead", "litio"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(chemistryFiled(name));
    }
    EXPECT_FALSE(ledColourNamed("viola"));
    EXPECT_FALSE(groupKindNamed("lampione"));
    EXPECT_FALSE(outputLimitNamed("transistor"));
    EXPECT_FALSE(railKindFiled("regolatore lineare"));
    EXPECT_EQ(railKindFiled("stepDown"), RailKind::StepDown);
    EXPECT_EQ(chemistryFiled("nimh"), Chemistry::NiMH);
    EXPECT_EQ(supplyKindFiled("powerBank"), SupplyKind::PowerBank);
}

// Each group kind's figures: the table's cells and the part's boxes show
// those it uses, and its notices call them by the kind's own names.
TEST(GroupKinds, FiguresAreNamedByTheKind)
{
    struct Case {
        GroupKind kind;
        std::vector<GroupFigure> uses;
        const char* current;  // how a notice on its current starts
        const char* rated;    // and on its rated voltage; "" for none
    };
    using F = GroupFigure;
    const Case cases[] = {
        {GroupKind::LedResistor, {F::Colour, F::ForwardVoltage, F::Current, F::Count, F::PerString}, "Corrente LED", ""},
        {GroupKind::Strip, {F::Current, F::RatedVoltage, F::Length, F::Segment, F::WattsPerMetre},
         "Corrente per segmento", "Tensione nominale"},
        {GroupKind::PreWired, {F::Colour, F::Current, F::Count, F::RatedVoltage}, "Corrente per pezzo",
         "Tensione nominale"},
        {GroupKind::Flicker, {F::Colour, F::Current, F::Count, F::RatedVoltage}, "Corrente per pezzo",
         "Tensione massima"},
        {GroupKind::FixedLoad, {F::Current, F::RatedVoltage}, "Corrente del carico", "Tensione nominale"},
    };
    ASSERT_EQ(std::size(cases), groupKinds().size());
    for (const Case& c : cases) {
        const GroupKindInfo& info = groupKindInfo(c.kind);
        SCOPED_TRACE(std::string(info.name));
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(groupKindNamed(info.name), c.kind);
        Group group;
        group.kind = c.kind;
        for (std::size_t f = 0; f < groupFigureCount; ++f) {
            const auto figure = static_cast<GroupFigure>(f);
            const bool used = std::find(c.uses.begin(), c.uses.end(), figure) != c.uses.end();
            EXPECT_EQ(usesFigure(group, figure), used) << "figure " << f;
            EXPECT_EQ(figureName(c.kind, figure).empty(), !used) << "figure " << f;
        }
        EXPECT_EQ(figureName(c.kind, F::Current), c.current);
        EXPECT_EQ(figureName(c.kind, F::RatedVoltage), c.rated);

        // A misread figure's notice starts with the kind's name for it.
        Plan plan = exampleScene("12");
        group.currentMa = "20,0,0";
        group.ratedVoltage = std::string(c.rated).empty() ? "" : "12,0,0";
        group.lengthCm = "50";
        group.segmentCm = "5";
        plan.groups = {group};
        const PlanResult r = computePlan(plan, ",");
        const auto says = [&](const char* name) {
            return std::any_of(r.groups[0].notices.begin(), r.groups[0].notices.end(),
                               [&](const std::string& n) { return n.starts_with(std::string(name) + ":"); });
        };
        EXPECT_TRUE(says(c.current)) << ::testing::PrintToString(r.groups[0].notices);
        if (*c.rated) {
            EXPECT_TRUE(says(c.rated)) << ::testing::PrintToString(r.groups[0].notices);
        }
    }
}

// A strip's watts per metre replace its current; blanks are no figure.
TEST(GroupKinds, StripsWattsReplaceItsCurrent)
{
    Group strip;
    strip.kind = GroupKind::Strip;
    for (const auto& [watts, usesCurrent] : {std::pair{"", true}, {" \t", true}, {"4,8", false}}) {
        SCOPED_TRACE(watts);
        strip.wattsPerMetre = watts;
        EXPECT_EQ(usesFigure(strip, GroupFigure::Current), usesCurrent);
        EXPECT_TRUE(usesFigure(strip, GroupFigure::WattsPerMetre));
    }
    Group leds;
    leds.wattsPerMetre = "4,8";  // left over from a strip: not the LEDs' figure
    EXPECT_TRUE(usesFigure(leds, GroupFigure::Current));
}

// The amber marks: a possible group burning, dark or hot at an end; never
// an impossible one, whatever was left in it.
TEST(GroupKinds, MarkedAtTheEnds)
{
    struct Case {
        const char* name;
        bool impossible, overMax, darkLow, hot;
        bool range, cls;
    };
    const Case cases[] = {
        {"calm", false, false, false, false, false, false},
        {"burns", false, true, false, false, true, false},
        {"dark", false, false, true, false, true, false},
        {"hot", false, false, false, true, true, true},
        {"impossible", true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupResult g;
        g.reason = c.impossible ? "no" : "";
        g.overMax = c.overMax;
        g.darkLow = c.darkLow;
        g.hot = c.hot;
        EXPECT_EQ(g.rangeMarked(), c.range);
        EXPECT_EQ(g.classMarked(), c.cls);
    }
}

// A key no row has is a fault of the program: it stops there rather than
// carry on with another kind's row.
TEST(KindTablesDeathTest, KeyOutsideTheTableStops)
{
    EXPECT_DEATH(supplyKindInfo(static_cast<SupplyKind>(enumtable::count<SupplyKind>())), "");
    EXPECT_DEATH(groupKindInfo(static_cast<GroupKind>(-1)), "");
    EXPECT_DEATH(ledColourInfo(static_cast<LedColour>(enumtable::count<LedColour>())), "");
}

// Each kind of ready-made part is bought as its row words it.
TEST(GroupKinds, PartsAreBoughtByTheirRow)
{
    Group strip = part("Sole", GroupKind::Strip, "12", "20");
    strip.lengthCm = "50";
    strip.segmentCm = "5";
    Group byWatts = strip;
    byWatts.wattsPerMetre = "4,8";
    struct Case {
        const char* name;
        const char* supply;
        Group group;
        const char* line;
    };
    const Case cases[] = {
        {"strip", "12", strip, "1 × Striscia LED 12 V, 50 cm (10 segmenti), 20 mA per segmento"},
        {"strip by watts", "12", byWatts, "1 × Striscia LED 12 V, 50 cm (10 segmenti), 4,8 W/m"},
        {"pre-wired", "12", part("Case", GroupKind::PreWired, "12", "10", "4"), "4 × LED già con resistenza 12 V, 10 mA"},
        {"flickering", "5", part("Fuoco", GroupKind::Flicker, "5.5", "20", "3"), "3 × LED tremolante, 20 mA, fino a 5,5 V"},
        {"fixed load", "12", part("Pompa", GroupKind::FixedLoad, "12", "200", "7"), "1 × Pompa, 200 mA a 12 V"},
        {"fixed load without a name", "12", part(" ", GroupKind::FixedLoad, "12", "200"),
         "1 × Carico fisso, 200 mA a 12 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = exampleScene(c.supply);
        plan.groups = {c.group};
        const std::string text = shoppingList(plan, computePlan(plan, ","), ",").text;
        EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
    }
}

// The controller dims what its kind lets it and only switches the rest; a
// load that gives no light is one a relay drives.
TEST(GroupKinds, TheControllerDimsWhatItsKindLets)
{
    struct Case {
        const char* name;
        Group group;
        bool onOff, load;
    };
    Group strip = part("Sole", GroupKind::Strip, "12", "20");
    strip.lengthCm = "50";
    strip.segmentCm = "5";
    const Case cases[] = {
        {"LEDs", Group{"Case", LedColour::Giallo, "", "20", "4", ""}, false, false},
        {"strip", strip, false, false},
        {"pre-wired", part("Nani", GroupKind::PreWired, "12", "10", "4"), false, false},
        {"flickering", part("Fuoco", GroupKind::Flicker, "12", "20", "3"), true, false},
        {"fixed load", part("Pompa", GroupKind::FixedLoad, "12", "200"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = exampleScene("12");
        plan.groups = {c.group};
        plan.groups[0].output = "D9";
        const PlanResult result = computePlan(plan, ",");
        ASSERT_TRUE(result.groups[0].possible()) << result.groups[0].reason;
        const controller::ControllerInput in = controller::controllerInput(plan, result);
        ASSERT_EQ(in.groups.size(), 1u);
        EXPECT_EQ(in.groups[0].onOff, c.onOff);
        EXPECT_EQ(in.groups[0].load, c.load);
    }
}
