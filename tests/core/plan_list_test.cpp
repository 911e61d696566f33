#include <gtest/gtest.h>

#include <string>

#include "core/planner/plan.h"
#include "tests/core/plan_scene.h"

namespace {

TEST(ShoppingList, TheSceneOn12Volts)
{
    const Plan plan = exampleScene("12");
    const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
    // The star's 3-string and the hut share 120 Ohm; the fire's two strings
    // and the windows' last one share 390 Ohm, all above 1/4 W.
    EXPECT_EQ(list.text,
              "Lista della spesa\n"
              "2 × Resistenza 120 Ohm, 1/4 W\n"
              "2 × Resistenza 180 Ohm, 1/4 W\n"
              "1 × Resistenza 270 Ohm, 1/4 W\n"
              "3 × Resistenza 390 Ohm, 1/2 W\n"
              "2 × LED rosso, 2 V\n"
              "2 × LED arancione, 2 V\n"
              "10 × LED giallo, 2,1 V\n"
              "5 × LED bianco, 3,2 V\n"
              "3 × LED bianco caldo, 3,2 V\n"
              "1 × Alimentatore 12 V, da almeno 500 mA\n"
              "Totale: 8 resistenze e 22 LED; assorbimento 162 mA, 1,94 W\n");

    struct Row {
        ShoppingKind kind;
        int quantity;
        const char* item;
        const char* detail;
    };
    const Row rows[] = {
        {ShoppingKind::Resistor, 2, "Resistenza 120 Ohm", "1/4 W"},
        {ShoppingKind::Resistor, 2, "Resistenza 180 Ohm", "1/4 W"},
        {ShoppingKind::Resistor, 1, "Resistenza 270 Ohm", "1/4 W"},
        {ShoppingKind::Resistor, 3, "Resistenza 390 Ohm", "1/2 W"},
        {ShoppingKind::Led, 2, "LED rosso", "2 V"},
        {ShoppingKind::Led, 2, "LED arancione", "2 V"},
        {ShoppingKind::Led, 10, "LED giallo", "2,1 V"},
        {ShoppingKind::Led, 5, "LED bianco", "3,2 V"},
        {ShoppingKind::Led, 3, "LED bianco caldo", "3,2 V"},
        {ShoppingKind::Supply, 1, "Alimentatore 12 V", "da almeno 500 mA"},
        {ShoppingKind::Total, 0, "Totale", "8 resistenze e 22 LED; assorbimento 162 mA, 1,94 W"},
    };
    ASSERT_EQ(list.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        SCOPED_TRACE(rows[i].item);
        EXPECT_EQ(list.rows[i].kind, rows[i].kind);
        EXPECT_EQ(list.rows[i].quantity, rows[i].quantity);
        EXPECT_EQ(list.rows[i].item, rows[i].item);
        EXPECT_EQ(list.rows[i].detail, rows[i].detail);
    }
}

TEST(ShoppingList, GroupsByValueAndClassAndByColour)
{
    Plan plan;
    plan.supply = presetSupply(supplyPresets()[3]);  // 12 V adapter
    plan.supply.ratingMa = "1000";
    plan.groups = {
        {"Fuoco", LedColour::Rosso, "", "20", "2", ""},         // 390 Ohm, 0.164 W
        {"Pozzo", LedColour::Altro, "6.15", "15", "1", ""},     // 390 Ohm, 0.088 W
        {"Stella", LedColour::Bianco, "", "20", "3", ""},       // 120 Ohm
        {"Angelo", LedColour::Bianco, "", "20", "3", ""},       // 120 Ohm, the same white LEDs
        {"Lanterna", LedColour::Altro, "1.8", "20", "1", ""},   // 510 Ohm: 560, the larger of two windows
        {"Rotto", LedColour::Blu, "", "0", "7", ""},            // no current: left out
    };
    const ShoppingList list = shoppingList(plan, computePlan(plan, "."), ".");
    EXPECT_EQ(list.text,
              "Lista della spesa\n"
              "2 × Resistenza 120 Ohm, 1/4 W\n"
              "1 × Resistenza 390 Ohm, 1/4 W\n"
              "1 × Resistenza 390 Ohm, 1/2 W\n"
              "1 × Resistenza 560 Ohm, 1/2 W\n"
              "2 × LED rosso, 2 V\n"
              "6 × LED bianco, 3.2 V\n"
              "1 × LED altro, 1.8 V\n"
              "1 × LED altro, 6.15 V\n"
              "1 × Alimentatore 12 V, da 1 A\n"
              "Totale: 5 resistenze e 10 LED; assorbimento 93.7 mA, 1.12 W; 1 gruppo escluso perché impossibile\n");
}

TEST(ShoppingList, SupplyRow)
{
    struct Case {
        const char* name;
        Supply supply;
        const char* line;
    };
    const Case cases[] = {
        {"preset battery", presetSupply(supplyPresets()[2]), "1 × Batteria 9 V (pila transistor), 500 mAh"},
        {"lead battery", presetSupply(supplyPresets()[4]), "1 × Batteria 12 V, 7000 mAh"},
        {"three cells", presetSupply(supplyPresets()[0]), "1 × Batteria 4,5 V (3 pile stilo AA), 2500 mAh"},
        {"USB with its rating", {SupplyKind::Adapter, "5", "2000", ""}, "1 × Alimentatore 5 V (USB), da 2 A"},
        {"typed battery without capacity", {SupplyKind::Battery, "6", "", ""}, "1 × Batteria 6 V"},
        {"a voltage beyond any double", {SupplyKind::Battery, "9E2909", "", "500"}, "1 × Batteria, 500 mAh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = c.supply;
        plan.groups = {{"Capanna", LedColour::Rosso, "", "20", "1", ""}};
        const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
        EXPECT_NE(list.text.find(std::string("\n") + c.line + "\n"), std::string::npos) << list.text;
    }
}

TEST(ShoppingList, EmptyPlan)
{
    const Plan plan;
    const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
    EXPECT_EQ(list.text,
              "Lista della spesa\n"
              "1 × Alimentatore 12 V\n"
              "Totale: 0 resistenze e 0 LED; assorbimento 0 mA, 0 W\n");
}

}  // namespace
