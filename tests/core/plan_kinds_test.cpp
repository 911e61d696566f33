// Every supply kind is one row of its table: these walk the rows, so that a
// kind added without all it needs (or with another kind's words) fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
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
    EXPECT_EQ(chemistryFiled("nimh"), Chemistry::NiMH);
    EXPECT_EQ(supplyKindFiled("powerBank"), SupplyKind::PowerBank);
}
