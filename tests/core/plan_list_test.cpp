#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"

namespace {

TEST(ShoppingList, TheSceneOn12Volts)
{
    const Plan plan = exampleScene("12");
    const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
    // The star's 3-string and the hut share 120 Ohm; the fire's two strings
    // and the windows' last one share 390 Ohm, all above 1/4 W. The star's
    // 2-string has 270 Ohm: 0.116 W at 12 V, but 6.2 V / 270 = 23 mA and
    // 0.142 W at the adapter's 12.6 V, past half of 1/4 W: 1/2 W. Each group
    // draws at most the windows' 60 mA: x 1.25 is 75 mA, a 0.1 A fuse for
    // each branch; the main fuse takes 1.25 x 162 mA = 202 mA: 0.25 A.
    EXPECT_EQ(list.text,
              "Lista della spesa\n"
              "2 × Resistenza 120 Ohm, 1/4 W\n"
              "2 × Resistenza 180 Ohm, 1/4 W\n"
              "1 × Resistenza 270 Ohm, 1/2 W\n"
              "3 × Resistenza 390 Ohm, 1/2 W\n"
              "2 × LED rosso, 2 V\n"
              "2 × LED arancione, 2 V\n"
              "10 × LED giallo, 2,1 V\n"
              "5 × LED bianco, 3,2 V\n"
              "3 × LED bianco caldo, 3,2 V\n"
              "5 × Fusibile 0,1 A, 5×20 mm rapido, con portafusibile\n"
              "1 × Fusibile 0,25 A, 5×20 mm rapido, con portafusibile\n"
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
        {ShoppingKind::Resistor, 1, "Resistenza 270 Ohm", "1/2 W"},
        {ShoppingKind::Resistor, 3, "Resistenza 390 Ohm", "1/2 W"},
        {ShoppingKind::Led, 2, "LED rosso", "2 V"},
        {ShoppingKind::Led, 2, "LED arancione", "2 V"},
        {ShoppingKind::Led, 10, "LED giallo", "2,1 V"},
        {ShoppingKind::Led, 5, "LED bianco", "3,2 V"},
        {ShoppingKind::Led, 3, "LED bianco caldo", "3,2 V"},
        {ShoppingKind::Fuse, 5, "Fusibile 0,1 A", "5×20 mm rapido, con portafusibile"},
        {ShoppingKind::Fuse, 1, "Fusibile 0,25 A", "5×20 mm rapido, con portafusibile"},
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
    // No branch draws 80 mA: five 0.1 A fuses; the main one 1.25 x 93.7 mA = 117 mA: 0.125 A.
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
              "5 × Fusibile 0.1 A, 5×20 mm rapido, con portafusibile\n"
              "1 × Fusibile 0.125 A, 5×20 mm rapido, con portafusibile\n"
              "1 × Alimentatore 12 V, da 1 A\n"
              "Totale: 5 resistenze e 10 LED; assorbimento 93.7 mA, 1.12 W; 1 gruppo escluso perché impossibile\n");
}

// Ready-made parts are counted together only when everything their row
// says agrees: a pre-wired LED of 10 mA is not one of 20 mA.
TEST(ShoppingList, PartsMergeOnlyWhenTheirDetailsAgree)
{
    const struct {
        const char* name;
        std::vector<Group> groups;
        std::vector<std::string> lines;
    } rows[] = {
        {"the same part twice",
         {part("Case", GroupKind::PreWired, "12", "10", "4"), part("Pozzo", GroupKind::PreWired, "12", "10", "2")},
         {"6 × LED già con resistenza 12 V, 10 mA\n"}},
        {"another current",
         {part("Case", GroupKind::PreWired, "12", "10", "4"), part("Pozzo", GroupKind::PreWired, "12", "20", "2")},
         {"4 × LED già con resistenza 12 V, 10 mA\n", "2 × LED già con resistenza 12 V, 20 mA\n"}},
        {"another kind",
         {part("Case", GroupKind::PreWired, "12", "10", "4"), part("Pozzo", GroupKind::Flicker, "12", "10", "2")},
         {"4 × LED già con resistenza 12 V, 10 mA\n", "2 × LED tremolante, 10 mA, fino a 12 V\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, "12", "", ""};
        plan.groups = row.groups;
        const std::string list = shoppingList(plan, computePlan(plan, ","), ",").text;
        for (const std::string& line : row.lines)
            EXPECT_NE(list.find(line), std::string::npos) << line << list;
        EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(row.lines.size()) + 4) << list;
    }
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

// A transformer with its bridge buys the bridge (twice the current, twice
// the peak with no load) and a capacitor holding the ripple at 100 Hz to a
// tenth of the rectified voltage, rated above that peak; a second rail buys
// its regulator's two capacitors, each block right after the LEDs or the
// regulator.
TEST(ShoppingList, PartsForDirectCurrentAndTheRail)
{
    struct Case {
        const char* name;
        Supply supply;
        RailKind rail;
        const char* after;
        std::vector<std::string> lines;  // in this order, from the row after `after`
    };
    // 10 strings of 5 red LEDs at 20 mA on 15,6 V (12 V~ through the bridge)
    // draw about 0,2 A: 0,2 / (100 × 1,56) = 1290 µF, so 2200 µF; with no
    // load the transformer gives 17,6 V (25 V for the capacitor, 2 × 19 V
    // for the bridge: 50 V). The 7805's input sees the adapter's 12,6 V.
    const Case cases[] = {
        {"a 12 V~ transformer with its bridge", {SupplyKind::Transformer, "12", "2000", ""}, RailKind::None, "50 × LED rosso, 2 V",
         {"1 × Ponte raddrizzatore, 1 A, 50 V", "1 × Condensatore elettrolitico 2200 µF, 25 V"}},
        {"a 24 V~ transformer with its bridge", {SupplyKind::Transformer, "24", "2000", ""}, RailKind::None, "50 × LED rosso, 2 V",
         {"1 × Ponte raddrizzatore, 1 A, 100 V", "1 × Condensatore elettrolitico 1000 µF, 50 V"}},
        {"a 12 V adapter and a 5 V linear rail", {SupplyKind::Adapter, "12", "", ""}, RailKind::Linear, "1 × Regolatore lineare 5 V (7805)",
         {"1 × Condensatore 0,33 µF, ceramico, 16 V, all'ingresso del regolatore",
          "1 × Condensatore 0,1 µF, ceramico, 6,3 V, all'uscita del regolatore"}},
        {"a 12 V adapter and a 5 V step-down rail", {SupplyKind::Adapter, "12", "", ""}, RailKind::StepDown, "1 × Modulo step-down 5 V",
         {"1 × Condensatore 100 µF, elettrolitico, 16 V, all'ingresso del regolatore",
          "1 × Condensatore 100 µF, elettrolitico, 6,3 V, all'uscita del regolatore"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = c.supply;
        if (c.rail != RailKind::None)
            plan.rails = {Rail{c.rail}};
        plan.groups = {{"Stelle", LedColour::Rosso, "", "20", "50", "5"}};
        if (c.rail != RailKind::None)
            plan.groups.push_back({"Fuoco", LedColour::Rosso, "", "20", "1", ""});
        if (c.rail != RailKind::None)
            plan.groups.back().rail = 0;
        const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
        std::string expected = std::string("\n") + c.after + "\n";
        for (const auto& l : c.lines)
            expected += l + "\n";
        EXPECT_NE(list.text.find(expected), std::string::npos) << list.text;
    }

    // Without its bridge the transformer cannot be used, and nothing is bought for it.
    Plan plan;
    plan.supply = {SupplyKind::Transformer, "12", "2000", ""};
    plan.supply.bridge = false;
    plan.groups = {{"Stelle", LedColour::Rosso, "", "20", "50", "5"}};
    const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
    EXPECT_EQ(list.text.find("Ponte"), std::string::npos) << list.text;
    EXPECT_EQ(list.text.find("Condensatore"), std::string::npos) << list.text;
}

TEST(ShoppingList, SupplyRowOfEachKind)
{
    // Presets may name a supply after its word: the word and the voltage are
    // its own, the rest exactly where no preset has the voltage.
    struct Case {
        const char* name;
        Supply supply;
        const char* item;
        bool whole;          // the item is exactly this, not only its start
        const char* detail;  // the detail ends so
    };
    const Case cases[] = {
        {"unregulated adapter", {SupplyKind::UnregulatedAdapter, "12", "", ""}, "Alimentatore non stabilizzato 12 V",
         false, ""},
        {"transformer", {SupplyKind::Transformer, "12", "", ""}, "Trasformatore 12 V~", false,
         "con ponte raddrizzatore e condensatore"},
        {"power bank", {SupplyKind::PowerBank, "5", "", "10000"}, "Power bank 5 V", false, "10000 mAh"},
        {"NiMH cells", {SupplyKind::Battery, "9,6", "", "2000", Chemistry::NiMH}, "Batteria 9,6 V (NiMH ricaricabili)",
         true, "2000 mAh"},
        {"sealed lead", {SupplyKind::Battery, "6", "", "", Chemistry::Lead}, "Batteria 6 V (piombo sigillato)", true,
         ""},
        // The 9 V preset is an alkaline battery: a rechargeable one is not it.
        {"a 9 V NiMH battery", {SupplyKind::Battery, "9", "", "", Chemistry::NiMH},
         "Batteria 9 V (NiMH ricaricabili)", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = c.supply;
        plan.groups = {{"Capanna", LedColour::Rosso, "", "20", "1", ""}};
        const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
        const auto supply = std::find_if(list.rows.begin(), list.rows.end(),
                                         [](const ShoppingRow& r) { return r.kind == ShoppingKind::Supply; });
        ASSERT_NE(supply, list.rows.end());
        if (c.whole) {
            EXPECT_EQ(supply->item, c.item);
        } else {
            EXPECT_TRUE(supply->item.starts_with(c.item)) << supply->item;
        }
        EXPECT_TRUE(supply->detail.ends_with(c.detail)) << supply->detail;
    }
}

TEST(ShoppingList, FusesAndWires)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.phases.clear();
    Group pump = part("Pompa", GroupKind::FixedLoad, "12", "300");
    Group sun = part("Sole", GroupKind::Strip, "12", "20");
    sun.lengthCm = "80";
    sun.segmentCm = "5";
    Group lantern{"Lanterna", LedColour::Rosso, "", "20", "1", ""};
    Group star{"Stella", LedColour::Bianco, "", "20", "1", ""};
    Group hut{"Capanna", LedColour::Giallo, "", "20", "2", ""};
    Group broken{"Rotto", LedColour::Blu, "", "0", "1", ""};
    pump.wireLengthM = "3";
    pump.wireSection = "0,25";
    sun.wireLengthM = "1,5";
    sun.wireSection = "0,25 mm²";  // the same section, typed otherwise
    lantern.wireLengthM = "10";
    lantern.wireSection = "smaltato 0,2 mm";
    star.wireLengthM = "2,5";
    star.wireSection = "AWG 26";
    hut.wireLengthM = "4";       // no section: nothing to buy
    broken.wireLengthM = "5";    // impossible: left out
    broken.wireSection = "0,5";
    plan.groups = {pump, sun, lantern, star, hut, broken};
    const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");

    // Branches: the pump 0.3 A and the sun 0.32 A take 0.4 A fuses; the
    // lantern's 10 V / 470 Ohm = 21.3 mA, the star's 8.8 V / 470 Ohm =
    // 18.7 mA and the hut's 7.8 V / 390 Ohm = 20 mA take 0.1 A. All of it,
    // 0.68 A, x 1.25 = 0.85 A: a 1 A main fuse. Wires by section, thinnest
    // first, both conductors rounded up to whole metres.
    const std::vector<std::string> expected = {
        "3 × Fusibile 0,1 A, 5×20 mm rapido, con portafusibile",
        "2 × Fusibile 0,4 A, 5×20 mm rapido, con portafusibile",
        "1 × Fusibile 1 A, 5×20 mm rapido, con portafusibile",
        "Filo smaltato ø 0,2 mm, 20 m in tutto, 2 × 10 m",
        "Filo AWG 26 (0,129 mm²), 5 m in tutto, 2 × 2,5 m (rosso e nero)",
        "Filo 0,25 mm², 9 m in tutto, 2 × 4,5 m (rosso e nero)",
    };
    std::vector<std::string> lines;
    std::vector<ShoppingKind> order;
    std::istringstream text(list.text);
    std::size_t row = 0;
    for (std::string line; std::getline(text, line);) {
        if (line == "Lista della spesa")
            continue;
        const ShoppingKind kind = list.rows[row++].kind;
        if (kind == ShoppingKind::Fuse || kind == ShoppingKind::Wire)
            lines.push_back(line);
        order.push_back(kind);
    }
    EXPECT_EQ(lines, expected);
    // A wire row's quantity is the metres its detail starts with.
    for (const ShoppingRow& r : list.rows) {
        if (r.kind == ShoppingKind::Wire) {
            EXPECT_TRUE(r.detail.starts_with(std::to_string(r.quantity) + " m in tutto")) << r.detail;
        }
    }
    // After the parts, before the supply.
    const std::vector<ShoppingKind> kinds = {
        ShoppingKind::Resistor, ShoppingKind::Resistor, ShoppingKind::Led,  ShoppingKind::Led,
        ShoppingKind::Led,      ShoppingKind::Part,     ShoppingKind::Part, ShoppingKind::Fuse,
        ShoppingKind::Fuse,     ShoppingKind::Fuse,     ShoppingKind::Wire, ShoppingKind::Wire,
        ShoppingKind::Wire,     ShoppingKind::Supply,   ShoppingKind::Total,
    };
    EXPECT_EQ(order, kinds) << list.text;
}

// The controller's parts, only once a group has an output: the board, a
// module per output its driver needs, the step-down that feeds the board,
// and a jumper for each wire from the board's pins.
TEST(ShoppingList, TheControllerAndItsModules)
{
    struct Output {
        const char* pin;
        OutputLimit driver;
    };
    struct Case {
        const char* name;
        const char* volts;
        controller::Board board;
        controller::BoardFeed feed;
        std::vector<Output> outputs;
        std::vector<std::string> lines;  // in this order, after the LEDs
    };
    const std::string mf = ", maschio-femmina, dai pin ai moduli; in strisce da 40";
    const std::string ff = ", femmina-femmina, dai pin ai moduli; in strisce da 40";
    const Case cases[] = {
        {"an Uno on USB, two MOSFETs and a relay", "12", controller::Board::Uno, controller::BoardFeed::Usb,
         {{"D9", OutputLimit::MosfetModule}, {"D10", OutputLimit::MosfetModule}, {"D2", OutputLimit::Relay}},
         {"1 × Arduino Uno, e il suo cavo USB; alimentazione: USB",
          "2 × Modulo MOSFET logic level, uno per uscita: D9, D10", "1 × Modulo relè 5 V, uno per uscita: D2",
          // GND, the test pin, two for each MOSFET, three for the relay.
          "9 × Cavetto jumper 20 cm" + mf}},
        {"a Nano on a step-down", "12", controller::Board::Nano, controller::BoardFeed::StepDown,
         {{"D3", OutputLimit::MosfetModule}, {"D5", OutputLimit::MosfetModule}},
         {"1 × Arduino Nano, e il suo cavo USB; alimentazione: modulo step-down a 5 V",
          "2 × Modulo MOSFET logic level, uno per uscita: D3, D5",
          "1 × Modulo step-down 5 V, per la scheda: ingresso fino a 12,6 V, uscita 5 V, almeno 25 mA",
          "8 × Cavetto jumper 20 cm" + ff}},
        {"a Mega on a 5 V supply, a pin and a relay", "5", controller::Board::Mega2560,
         controller::BoardFeed::FiveVoltPin, {{"D2", OutputLimit::MicrocontrollerPin}, {"D3", OutputLimit::Relay}},
         {"1 × Arduino Mega 2560, e il suo cavo USB; alimentazione: pin 5V da un "
          "alimentatore da 5 V",
          "1 × Modulo relè 5 V, uno per uscita: D3", "7 × Cavetto jumper 20 cm" + mf}},
        {"groups in phases without outputs", "12", controller::Board::Uno, controller::BoardFeed::Usb,
         {{"", OutputLimit::None}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.volts, "", ""};
        plan.board = c.board;
        plan.boardFeed = c.feed;
        for (const Output& o : c.outputs) {
            Group g{"Lucciola", LedColour::Rosso, "", "10", "1", ""};
            g.always = false;
            g.phases = litIn({"100", nullptr, "100", nullptr});
            g.output = o.pin;
            g.outputLimit = o.driver;
            plan.groups.push_back(g);
        }
        const ShoppingList list = shoppingList(plan, computePlan(plan, ","), ",");
        std::string expected = "LED rosso, 2 V\n";
        for (const auto& l : c.lines)
            expected += l + "\n";
        expected += std::to_string(c.outputs.size() + 1) + " × Fusibile";  // a branch's each, and the main one
        EXPECT_NE(list.text.find(expected), std::string::npos) << list.text;
        if (c.lines.empty()) {
            EXPECT_EQ(list.text.find("Arduino"), std::string::npos) << list.text;
            EXPECT_EQ(list.text.find("jumper"), std::string::npos) << list.text;
        }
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
