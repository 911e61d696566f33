#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/planner/circuit.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "tests/core/plan_scene.h"

namespace {

using enum CircuitPart;

std::vector<CircuitPart> partsOf(const std::vector<CircuitElement>& circuit)
{
    std::vector<CircuitPart> parts;
    for (const CircuitElement& e : circuit)
        parts.push_back(e.part);
    return parts;
}

const CircuitElement* find(const std::vector<CircuitElement>& circuit, CircuitPart part)
{
    const auto it = std::find_if(circuit.begin(), circuit.end(), [&](const CircuitElement& e) { return e.part == part; });
    return it == circuit.end() ? nullptr : &*it;
}

bool listed(const ShoppingList& list, const std::string& text)
{
    return list.text.find(text) != std::string::npos;
}

Plan oneGroupOn(Supply supply)
{
    Plan plan;
    plan.supply = std::move(supply);
    plan.groups = {{"Capanna", LedColour::Rosso, "", "20", "2", ""}};
    return plan;
}

// Every supply kind draws its own symbol; the rectified ones a bridge and
// a capacitor after it, sized as the list buys them.
TEST(Circuit, EachSupplyKindDrawsItsParts)
{
    struct Row {
        SupplyKind kind;
        Supply supply;
        std::vector<CircuitPart> head;  // up to the main fuse
        const char* source;             // the symbol's label
        int cells;
    };
    const Row rows[] = {
        {SupplyKind::Adapter, {SupplyKind::Adapter, "12", "1000", ""}, {Adapter}, "Alimentatore 12 V", 0},
        {SupplyKind::UnregulatedAdapter, {SupplyKind::UnregulatedAdapter, "12", "1000", ""}, {Adapter},
         "Alimentatore non stabilizzato 12 V", 0},
        {SupplyKind::Battery, {SupplyKind::Battery, "4.5", "", "2500"}, {Battery}, "Batteria 4,5 V", 3},
        {SupplyKind::PowerBank, {SupplyKind::PowerBank, "5", "", "10000"}, {PowerBank}, "Power bank 5 V", 0},
        {SupplyKind::Transformer, {SupplyKind::Transformer, "12", "2000", ""}, {Transformer, Bridge, SmoothingCapacitor},
         "Trasformatore 12 V~", 0},
        {SupplyKind::ElectronicTransformer, {SupplyKind::ElectronicTransformer, "12", "5000", ""},
         {ElectronicTransformer, Bridge, SmoothingCapacitor}, "Trasformatore elettronico 12 V~", 0},
    };
    for (const SupplyKindInfo& kind : supplyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.kind == kind.kind; });
        ASSERT_NE(row, std::end(rows)) << "a supply kind without its row here";
        Plan plan = oneGroupOn(row->supply);
        if (kind.kind == SupplyKind::ElectronicTransformer)
            plan.groups.push_back(part("Faro", GroupKind::FixedLoad, "12", "2000"));  // above its minimum load
        const PlanResult result = computePlan(plan, ",");
        ASSERT_TRUE(result.groups[0].possible()) << result.groups[0].reason;
        const std::vector<CircuitElement> circuit = groupCircuit(plan, result, 0, ",");
        std::vector<CircuitPart> expected = row->head;
        expected.insert(expected.end(), {MainFuse, BranchFuse, Strings, Return});
        EXPECT_EQ(partsOf(circuit), expected);
        EXPECT_EQ(circuit.front().label, row->source);
        EXPECT_EQ(circuit.front().cells, row->cells);
        if (kind.kind == SupplyKind::Battery) {
            EXPECT_EQ(circuit.front().detail, "3 elementi (alcaline), " + result.range.text);
        }

        // What the drawing labels is what the list buys.
        const ShoppingList list = shoppingList(plan, result, ",");
        const CircuitElement* fuse = find(circuit, MainFuse);
        ASSERT_NE(fuse, nullptr);
        const std::string generale = "Fusibile generale ";
        ASSERT_EQ(fuse->label.find(generale), 0u) << fuse->label;
        EXPECT_TRUE(listed(list, "Fusibile " + fuse->label.substr(generale.size()) + ",")) << fuse->label;
        if (kind.kind == SupplyKind::Transformer) {
            const std::optional<SmoothingParts> sized = smoothingParts(plan.supply, result);
            ASSERT_TRUE(sized);
            EXPECT_EQ(find(circuit, Bridge)->label, "Ponte raddrizzatore 1 A, 50 V");
            EXPECT_TRUE(listed(list, "Ponte raddrizzatore, 1 A, 50 V"));
            const CircuitElement* capacitor = find(circuit, SmoothingCapacitor);
            EXPECT_TRUE(capacitor->polarised);
            EXPECT_TRUE(listed(list, "Condensatore elettrolitico 220 µF, 25 V")) << list.text;
            EXPECT_EQ(capacitor->label, "Condensatore 220 µF, 25 V");
            EXPECT_EQ(capacitor->detail, "ai capi " + result.range.text);
        }
    }
}

Group onRail(Group g, std::size_t rail = 0)
{
    g.rail = rail;
    return g;
}

Group withWire(Group g)
{
    g.wireLengthM = "3";
    g.wireSection = "0,5";
    return g;
}

// A wire is drawn when it has a length and a section; the second line's
// regulator with its capacitors before the group's fuse, which is sized at
// the line's current, as the wire's drop is at its voltage.
TEST(Circuit, TheWireAndTheSecondLineTakeTheirPlace)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "2000", ""};
    plan.rails = {{RailKind::Linear, "5", "85"}};
    const Group led{"", LedColour::Rosso, "", "20", "1", ""};
    plan.groups = {led, withWire(led), onRail(led), onRail(withWire(led))};
    const PlanResult result = computePlan(plan, ",");
    ASSERT_TRUE(result.rails[0].reason.empty()) << result.rails[0].reason;
    const std::vector<CircuitPart> regulated = {Adapter, MainFuse, RegulatorInput, Regulator, RegulatorOutput, BranchFuse};
    const struct {
        const char* name;
        std::vector<CircuitPart> parts;
    } rows[] = {
        {"on the supply, no wire", {Adapter, MainFuse, BranchFuse, Strings, Return}},
        {"on the supply, a wire", {Adapter, MainFuse, BranchFuse, Wire, Strings, Return}},
        {"on the second line, no wire", {Adapter, MainFuse, RegulatorInput, Regulator, RegulatorOutput, BranchFuse, Strings, Return}},
        {"on the second line, a wire",
         {Adapter, MainFuse, RegulatorInput, Regulator, RegulatorOutput, BranchFuse, Wire, Strings, Return}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(partsOf(groupCircuit(plan, result, i, ",")), rows[i].parts);
    }

    const std::vector<CircuitElement> wired = groupCircuit(plan, result, 3, ",");
    EXPECT_EQ(find(wired, Wire)->label, "Filo 2 × 3 m, 0,5 mm²");
    EXPECT_EQ(find(wired, Wire)->detail, "cade 4,19 mV (0,0839 %)");
    EXPECT_EQ(find(wired, Regulator)->label, "Regolatore lineare 5 V (7805)");
    EXPECT_EQ(find(wired, RegulatorInput)->label, "Condensatore 0,33 µF ceramico, 16 V");
    EXPECT_EQ(find(wired, RegulatorOutput)->label, "Condensatore 0,1 µF ceramico, 6,3 V");
    EXPECT_FALSE(find(wired, RegulatorOutput)->polarised);
    EXPECT_EQ(find(wired, BranchFuse)->label, "Fusibile del gruppo 0,1 A");

    // A page draws what they share once, then each group from its line.
    EXPECT_EQ(partsOf(commonCircuit(plan, result, ",")),
              (std::vector<CircuitPart>{Adapter, MainFuse, ToGroups, RegulatorInput, Regulator, RegulatorOutput, ToGroups,
                                        Return}));
    const std::vector<CircuitElement> fromLine = groupCircuit(plan, result, 3, ",", true);
    EXPECT_EQ(partsOf(fromLine), (std::vector<CircuitPart>{BranchFuse, Wire, Strings, Return}));
    EXPECT_EQ(fromLine.front().detail, "dalla seconda linea, + 5 V");
    EXPECT_EQ(groupCircuit(plan, result, 0, ",", true).front().detail, "dalla linea principale, + 12 V");
    // Two rails: each its regulator and its line, named by its voltage.
    Plan two = plan;
    two.rails.push_back({RailKind::StepDown, "9", "85"});
    two.groups.push_back(onRail(led, 1));
    const PlanResult both = computePlan(two, ",");
    ASSERT_TRUE(both.rails[1].reason.empty()) << both.rails[1].reason;
    EXPECT_EQ(partsOf(commonCircuit(two, both, ",")),
              (std::vector<CircuitPart>{Adapter, MainFuse, ToGroups, RegulatorInput, Regulator, RegulatorOutput, ToGroups,
                                        RegulatorInput, Regulator, RegulatorOutput, ToGroups, Return}));
    EXPECT_EQ(groupCircuit(two, both, 4, ",", true).front().detail, "dalla linea 9 V");
    EXPECT_EQ(groupCircuit(two, both, 4, ",").at(3).label, "Modulo step-down 9 V");
    EXPECT_EQ(commonCircuit(two, both, ",").at(10).label, "Ai gruppi della linea 9 V");
    // A line that feeds only a ready-made part is still drawn with its regulator.
    two.groups.back() = onRail(part("Striscia", GroupKind::Strip, "9", "20"), 1);
    two.groups.back().lengthCm = "50";
    two.groups.back().segmentCm = "5";
    const PlanResult stripped = computePlan(two, ",");
    ASSERT_TRUE(stripped.groups.back().possible()) << stripped.groups.back().reason;
    EXPECT_EQ(commonCircuit(two, stripped, ",").at(10).label, "Ai gruppi della linea 9 V");

    // Without a second line in use the one line is the supply's, not named.
    plan.groups = {led, withWire(led)};
    const PlanResult direct = computePlan(plan, ",");
    EXPECT_EQ(groupCircuit(plan, direct, 1, ",", true).front().detail, "");
    const std::vector<CircuitElement> shared = commonCircuit(plan, direct, ",");
    ASSERT_GE(shared.size(), 2u);
    EXPECT_EQ(shared[shared.size() - 2].label, "Ai gruppi: + 12 V");
    EXPECT_EQ(shared.back().label, "Ritorno al \u2212 di ogni gruppo");
}

// Nothing is drawn for a group that cannot be lit or a part bought wired;
// the wiring's description says the circuit after the strings.
TEST(Circuit, OnlyLitStringsHaveACircuit)
{
    Plan plan = oneGroupOn({SupplyKind::Adapter, "12", "", ""});
    plan.groups.push_back({"Cometa", LedColour::Blu, "", "0", "1", ""});
    plan.groups.push_back(part("Striscia", GroupKind::Strip, "12", "20"));
    const PlanResult result = computePlan(plan, ",");
    EXPECT_TRUE(groupCircuit(plan, result, 1, ",").empty());
    EXPECT_TRUE(groupCircuit(plan, result, 2, ",").empty());
    EXPECT_TRUE(circuitWiring(plan, result, 1, ",").circuit.empty());

    const Wiring w = circuitWiring(plan, result, 0, ",");
    EXPECT_EQ(w.rows.size(), 1u);
    EXPECT_EQ(w.description.find(groupWiring(plan.groups[0], result.groups[0], ",").description), 0u);
    EXPECT_NE(w.description.find("Il circuito: alimentatore 12 V ("), std::string::npos) << w.description;
    EXPECT_NE(w.description.find("; le stringhe dette sopra; ritorno al \u2212."), std::string::npos) << w.description;

    // A load beyond every fuse sold keeps the fuse's place and says so.
    Plan heavy = oneGroupOn({SupplyKind::Adapter, "12", "", ""});
    heavy.groups[0].count = "9000";
    const PlanResult heavyResult = computePlan(heavy, ",");
    ASSERT_TRUE(heavyResult.groups[0].possible()) << heavyResult.groups[0].reason;
    const std::vector<CircuitElement> unfused = groupCircuit(heavy, heavyResult, 0, ",");
    EXPECT_EQ(find(unfused, MainFuse)->label, "Fusibile generale: nessuno adatto");
    EXPECT_EQ(find(unfused, BranchFuse)->label, "Fusibile del gruppo: nessuno adatto");

    Plan none = plan;
    none.groups.erase(none.groups.begin());
    EXPECT_TRUE(commonCircuit(none, computePlan(none, ","), ",").empty());
}

}  // namespace
