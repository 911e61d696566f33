#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"

namespace {

// The worked scene on 12 V, by hand. Each group lit at full brightness:
//   Sole, 80 cm of 5 cm segments: 16 segments x 20 mA          = 320 mA
//   Finestre, yellow 2.1 V: strings 4 + 4 + 2, 2 x 3.6 V / 180 Ohm
//     + 7.8 V / 390 Ohm                                         =  60 mA
//   Fuochi, 3 flickering LEDs x 20 mA, on the rail               =  60 mA
//   Stella cometa, white 3.2 V: 2.4 V / 120 + 5.6 V / 270 Ohm    =  40.74 mA
//   Angelo, 4 pre-wired LEDs x 10 mA                             =  40 mA
//   Centralina, 5 V 50 mA, on the rail                           =  50 mA
// The step-down rail takes 5 V x I / (0.85 x 12 V) = I / 2.04 from the supply.
constexpr double star = 2.4 / 120 + 5.6 / 270;
constexpr double stepDown(double out) { return 5 * out / (0.85 * 12); }
// alba: the controller alone; giorno: the sun too; tramonto: the windows
// and the fires; notte: the windows at 30 %, the fires, the star, the angel.
const double alba = stepDown(0.050);                                // 24.5 mA
const double giorno = 0.320 + stepDown(0.050);                      // 344.5 mA
const double tramonto = 0.060 + stepDown(0.110);                    // 113.9 mA
const double notte = 0.3 * 0.060 + star + 0.040 + stepDown(0.110);  // 152.7 mA
// Weighted by 20, 35, 15 and 30 %: 188.4 mA.
const double average = 0.20 * alba + 0.35 * giorno + 0.15 * tramonto + 0.30 * notte;
// Everything lit at once: 514.7 mA.
const double everything = 0.320 + 0.060 + star + 0.040 + stepDown(0.110);

TEST(PlanCycle, WorkedSceneOnAnAdapter)
{
    const Plan plan = workedScene(SupplyKind::Adapter);
    const PlanResult r = computePlan(plan, ",");
    for (const auto& g : r.groups)
        ASSERT_TRUE(g.possible()) << g.reason;
    const CycleResult& c = r.cycle;
    ASSERT_EQ(c.phases.size(), 4u);
    const double expected[] = {alba, giorno, tramonto, notte};
    const char* currents[] = {"24,5 mA", "345 mA", "114 mA", "153 mA"};
    for (std::size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(c.phases[p].name);
        EXPECT_NEAR(c.phases[p].current, expected[p], 1e-12);
        EXPECT_NEAR(c.phases[p].power, 12 * expected[p], 1e-12);
        EXPECT_EQ(c.phases[p].currentText, currents[p]);
    }
    EXPECT_EQ(c.phases[0].groupsText, "Centralina");
    EXPECT_EQ(c.phases[3].groupsText, "Finestre, Fuochi, Stella cometa, Angelo, Centralina");
    EXPECT_EQ(c.phases[3].groupsOn, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.worst, 1);
    EXPECT_NEAR(c.averageCurrent, average, 1e-12);
    EXPECT_EQ(c.sharesNotice, "");
    // 344.5 / 188.4 = 1.83.
    EXPECT_EQ(c.worstText, "La fase più pesante è il giorno: 345 mA, l'83 % in più della media del ciclo (188 mA).");

    EXPECT_NEAR(r.totals.current, everything, 1e-12);
    EXPECT_EQ(r.totals.groups, 6);
    EXPECT_EQ(r.totals.parts, 4);
    EXPECT_EQ(r.totals.leds, 15);
    // The worst phase with a 20 % margin needs 431 mA: 500 mA. Everything lit
    // at once (515 mA) would have asked for 1 A.
    EXPECT_EQ(r.verdict.neededRatingMa, 500);
    EXPECT_EQ(r.verdict.text, "Serve un alimentatore da 500 mA, il più piccolo comune (il carico è 345 mA, con un margine del 20 %).");

    // The rail carries at most 110 mA (tramonto and notte): 53.9 mA from
    // 12 V, and 12 x 0.0539 - 5 x 0.110 = 0.097 W lost.
    EXPECT_EQ(r.rails.at(0).reason, "");
    EXPECT_NEAR(r.rails.at(0).outputCurrent, 0.110, 1e-12);
    EXPECT_NEAR(r.rails.at(0).inputCurrent, stepDown(0.110), 1e-12);
    EXPECT_NEAR(r.rails.at(0).heatWatts, 12 * stepDown(0.110) - 5 * 0.110, 1e-12);
    EXPECT_FALSE(r.rails.at(0).needsHeatsink);
    EXPECT_EQ(r.rails.at(0).text, "Modulo step-down da 12 V a 5 V, rendimento 85 %: al massimo dà 110 mA e ne prende "
                           "53,9 mA dall'alimentazione; perde 0,0971 W in calore.");

    struct Row {
        const char* output;
        const char* phases;
        const char* current;
        bool over;
        const char* limit;
    };
    const Row rows[] = {
        {"D3", "giorno 100 %", "320 mA", false, "modulo MOSFET, 2 A al massimo"},
        {"D5", "tramonto 100 %, notte 30 %", "60 mA", false, "modulo MOSFET, 2 A al massimo"},
        {"D6", "tramonto 100 %, notte 100 %", "60 mA", true,
         "pin di microcontrollore, 20 mA al massimo: l'uscita ne porta 60 mA, troppi; il pin comandi un modulo "
         "MOSFET o un relè"},
        {"D9", "notte 100 %", "40,7 mA", false, "modulo MOSFET, 2 A al massimo"},
        {"D10", "notte 100 %", "40 mA", false, "relè, 10 A al massimo"},
        {"", "sempre", "50 mA", false, ""},
    };
    ASSERT_EQ(r.controller.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].phases);
        const ControllerRow& row = r.controller[i];
        EXPECT_EQ(row.group, static_cast<int>(i));
        EXPECT_EQ(row.output, rows[i].output);
        EXPECT_EQ(row.phasesText, rows[i].phases);
        EXPECT_EQ(row.currentText, rows[i].current);
        EXPECT_EQ(row.overLimit, rows[i].over);
        EXPECT_EQ(row.limitText, rows[i].limit);
    }

    const std::string list = shoppingList(plan, r, ",").text;
    for (const char* line : {"1 × Striscia LED 12 V, 80 cm (16 segmenti), 20 mA per segmento\n",
                             "3 × LED tremolante, 20 mA, fino a 5,5 V\n", "4 × LED già con resistenza 12 V, 10 mA\n",
                             "1 × Centralina, 50 mA a 5 V\n", "1 × Modulo step-down 5 V\n",
                             "1 × Alimentatore 12 V, da almeno 500 mA\n"})
        EXPECT_NE(list.find(line), std::string::npos) << line << list;
}

TEST(PlanCycle, BatteryHoursComeFromTheCyclesAverage)
{
    // 12 V lead battery, 7000 mAh, 6300 usable: the light hardly fades until
    // the strip and the angel go dark below 10.8 V, near the end. The scene
    // empties it at the cycle's average, 188.4 mA, against 514.7 mA with
    // everything lit at once: 2.73 times as long.
    Plan leadPlan = workedScene(SupplyKind::Battery, "7000");
    leadPlan.supply.chemistry = Chemistry::Lead;
    Plan allLit = leadPlan;
    for (Group& g : allLit.groups)
        g.always = true;
    const PlanResult lead = computePlan(leadPlan, ",");
    const PlanResult all = computePlan(allLit, ",");
    ASSERT_TRUE(lead.verdict.hours && all.verdict.hours);
    EXPECT_NEAR(*lead.verdict.hours / *all.verdict.hours, all.totals.current / average, 0.01);
    EXPECT_EQ(lead.verdict.text, "Metà luce dopo circa 33 ore, batteria scarica dopo circa 34 ore: 8 sere da 4 ore.");
    EXPECT_NE(lead.verdict.note.find("media del ciclo"), std::string::npos) << lead.verdict.note;

    // On 3 AA (4.5 V, 2000 mAh) the scene is built from parts that take
    // 4.5 V: a 5 V strip, 30 cm = 6 segments x 60 mA = 360 mA; 5 V pre-wired
    // LEDs; the fires and the controller straight on the batteries, with no
    // rail. Windows: 10 strings of one 2.1 V LED, 2.4 V / 120 Ohm = 20 mA
    // each, 200 mA; star: 5 strings of 1.3 V / 68 Ohm, 95.6 mA.
    Plan aa = workedScene(SupplyKind::Battery, "2000");
    aa.supply.voltage = "4,5";
    aa.rails.clear();
    aa.groups[0].ratedVoltage = "5";
    aa.groups[0].currentMa = "60";
    aa.groups[0].lengthCm = "30";
    aa.groups[4].ratedVoltage = "5";
    aa.groups[2].rail = aa.groups[5].rail = std::nullopt;
    const double starAa = 5 * 1.3 / 68;
    const double phases[] = {0.050, 0.360 + 0.050, 0.200 + 0.060 + 0.050,
                             0.3 * 0.200 + 0.060 + starAa + 0.040 + 0.050};
    // 0.2 x 50 + 0.35 x 410 + 0.15 x 310 + 0.3 x 305.6 = 291.7 mA at 4.5 V.
    const double mean = 0.20 * phases[0] + 0.35 * phases[1] + 0.15 * phases[2] + 0.30 * phases[3];
    // On the batteries, 1600 mAh usable: the 5 V strip and pre-wired LEDs
    // work down to 4.5 V, the first 5 % of the alkaline curve (80 mAh, from
    // 4.8 V). Over the cycle the parts draw 0.35 x 360 + 0.3 x 40 + 0.45 x 60
    // + 50 = 215 mA, the windows (0.15 + 0.3 x 0.3) x 10 strings and the star
    // 0.3 x 5, each along its LED's curve: 302.8 mA at 4.8 V, 291.7 mA at
    // 4.5 V. There the strip, most of the light, goes dark and the light
    // falls to 41 %: half light once 80 mAh are gone, 0.2692 h.
    const ForwardCurve yellow = anchoredCurve(LedColour::Giallo, 2.1, 0.020);
    const ForwardCurve white = anchoredCurve(LedColour::Bianco, 3.2, 1.3 / 68);
    const auto drawn = [&](double v) {
        return 0.215 + 0.24 * 10 * stringAmps(yellow, 1, 120, v) + 0.3 * 5 * stringAmps(white, 1, 68, v);
    };
    // Beside them the cells lose 2 % a year by themselves.
    const double leak = 0.02 / 12 / (30.4 * 24) * 1.6;
    double half = 0;
    for (int k = 0; k < 1000; ++k) {
        const double f = 0.05 * (k + 0.5) / 1000;
        half += 0.080 / 1000 / (drawn(4.8 - 6 * f) + leak * (1 - f));
    }
    const PlanResult r = computePlan(aa, ",");
    for (const auto& g : r.groups)
        ASSERT_TRUE(g.possible()) << g.reason;
    for (std::size_t p = 0; p < 4; ++p)
        EXPECT_NEAR(r.cycle.phases[p].current, phases[p], 1e-12) << p;
    EXPECT_NEAR(r.cycle.averageCurrent, mean, 1e-12);
    ASSERT_TRUE(r.verdict.hours);
    EXPECT_NEAR(*r.verdict.hours, half, 1e-6);
    EXPECT_EQ(r.verdict.text,
              "Metà luce dopo circa 16 minuti, batteria scarica dopo circa 20 ore: non basta per una sera da 4 ore.");
}

TEST(PlanCycle, PartsWhoseVoltageDoesNotFit)
{
    struct Case {
        const char* name;
        const char* supply;
        Group group;
        const char* reason;  // "" when it fits
        double amps;         // when it fits
    };
    const Case cases[] = {
        {"a 12 V strip on 4.5 V", "4.5", part("", GroupKind::Strip, "12", "20"),
         "Con 4,5 V una striscia da 12 V non si accende: vuole la sua tensione, 12 V (va bene tra 10,8 e 13,2 V).", 0},
        {"a 12 V strip at 13.2 V, the edge", "13.2", part("", GroupKind::Strip, "12", "20"), "", 0.2},
        {"a 12 V strip on 14 V", "14", part("", GroupKind::Strip, "12", "20"),
         "Con 14 V una striscia da 12 V si brucia: vuole la sua tensione, 12 V (va bene tra 10,8 e 13,2 V); "
         "altrimenti va messa sulla seconda linea.", 0},
        // Above their highest, pre-wired and flickering LEDs get a resistor
        // each: 7 V / 10 mA takes 680 Ohm, 6 V / 20 mA 330 Ohm.
        {"5 V pre-wired LEDs on 12 V", "12", part("", GroupKind::PreWired, "5", "10", "4"), "", 4 * 7.0 / 680},
        {"a 5 V controller on 3 AA, the edge", "4,5", part("", GroupKind::FixedLoad, "5", "50"), "", 0.05},
        {"a 5 V relay on 12 V", "12", part("", GroupKind::FixedLoad, "5", "70"),
         "Con 12 V un carico da 5 V si brucia: vuole la sua tensione, 5 V (va bene tra 4,5 e 5,5 V); altrimenti va "
         "messo sulla seconda linea.", 0},
        {"a 12 V pump on 9 V", "9", part("", GroupKind::FixedLoad, "12", "200"),
         "Con 9 V un carico da 12 V non si accende: vuole la sua tensione, 12 V (va bene tra 10,8 e 13,2 V).", 0},
        {"flickering LEDs on 3 AA", "4.5", part("", GroupKind::Flicker, "5.5", "20", "3"), "", 0.06},
        {"flickering LEDs on 9 V", "9", part("", GroupKind::Flicker, "5.5", "20", "3"), "", 3 * 6.0 / 330},
        {"flickering LEDs on one cell", "1.5", part("", GroupKind::Flicker, "5.5", "20"),
         "Con 1,5 V un LED tremolante non si accende: vuole almeno 2 V.", 0},
        {"a strip without its voltage", "12", part("", GroupKind::Strip, "", "20"),
         "Indicare la tensione nominale, quella scritta sull'etichetta.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.supply, "", ""};
        Group g = c.group;
        if (g.kind == GroupKind::Strip) {
            g.lengthCm = "50";
            g.segmentCm = "5";
        }
        plan.groups = {g};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.groups[0].reason, c.reason);
        EXPECT_NEAR(r.totals.current, c.amps, 1e-12);
        EXPECT_EQ(r.totals.parts, c.amps > 0 ? 1 : 0);
    }
}

// One piece is not "in parallelo"; beside the LEDs with resistors a part
// adds to the power drawn but not to the efficiency's figure, and the
// efficiency's text says whom it covers.
TEST(PlanCycle, PartsBesideTheLedsWithResistors)
{
    struct Case {
        const char* name;
        const char* count;
        const char* wiring;
        const char* note;
        bool relay = false;  // a second part, a 5 V relay
    };
    const Case cases[] = {
        {"one flickering LED", "1", "1 pezzo",
         "Il rendimento (55 %) e la potenza ai LED (1,14 W) contano i soli LED con resistenza; la potenza "
         "assorbita, 2,16 W, anche la parte già pronta, che non dice quanto ne perde."},
        {"two flickering LEDs", "2", "2 in parallelo",
         "Il rendimento (55 %) e la potenza ai LED (1,14 W) contano i soli LED con resistenza; la potenza "
         "assorbita, 2,26 W, anche la parte già pronta, che non dice quanto ne perde."},
        {"a flickering LED and a relay", "1", "1 pezzo",
         "Il rendimento (55 %) e la potenza ai LED (1,14 W) contano i soli LED con resistenza; la potenza "
         "assorbita, 2,51 W, anche le parti già pronte, che non dicono quanto ne perdono.",
         true},
    };
    const PlanResult alone = computePlan(exampleScene("5"), ",");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = exampleScene("5");
        plan.groups.push_back(part("Fuoco", GroupKind::Flicker, "5.5", "20", c.count));
        if (c.relay)
            plan.groups.push_back(part("Relè", GroupKind::FixedLoad, "5", "70"));
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.groups[5].reason, "");
        EXPECT_EQ(r.groups[5].wiringText, c.wiring);
        EXPECT_GT(r.totals.power, alone.totals.power);
        EXPECT_EQ(r.totals.ledPower, alone.totals.ledPower);
        ASSERT_TRUE(r.totals.efficiency && alone.totals.efficiency);
        EXPECT_EQ(*r.totals.efficiency, *alone.totals.efficiency);
        EXPECT_EQ(r.totals.efficiencyText, alone.totals.efficiencyText);
        EXPECT_EQ(r.totals.efficiencyNote, c.note);
    }
    EXPECT_EQ(alone.totals.efficiencyNote, "") << "LEDs with resistors alone: nothing to add";
}

TEST(PlanCycle, StripsAreCutAtTheMarks)
{
    struct Case {
        const char* name;
        const char* length;
        const char* segment;
        const char* ma;
        const char* wattsPerMetre;
        const char* reason;
        double amps;
        const char* wiring;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"whole segments", "50", "5", "20", "", "", 0.2, "10 segmenti da 5 cm (50 cm)", {}},
        {"between two marks", "52,5", "5", "20", "", "", 0.2, "10 segmenti da 5 cm (50 cm)",
         {"Lunghezza: 52,5 cm non sono un numero intero di segmenti da 5 cm; la striscia si taglia solo sui segni: "
          "si contano 10 segmenti, 50 cm."}},
        // 4.8 W/m x 1 m / 12 V = 0.4 A, whatever the current per segment says.
        {"watts per metre from the label", "100", "5", "999", "4,8", "", 0.4, "20 segmenti da 5 cm (100 cm)", {}},
        {"shorter than a segment", "3", "5", "20", "", "La striscia è più corta di un segmento (5 cm): si taglia solo sui segni.",
         0, "", {}},
        {"no segment length", "50", "", "20", "", "La lunghezza del segmento deve essere maggiore di zero.", 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group g = part("", GroupKind::Strip, "12", c.ma);
        g.lengthCm = c.length;
        g.segmentCm = c.segment;
        g.wattsPerMetre = c.wattsPerMetre;
        Plan plan;
        plan.supply = {SupplyKind::Adapter, "12", "", ""};
        plan.groups = {g};
        const GroupResult r = computePlan(plan, ",").groups[0];
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_NEAR(r.current, c.amps, 1e-12);
        EXPECT_EQ(r.wiringText, c.wiring);
        EXPECT_EQ(r.notices, c.notices);
    }
}

TEST(PlanCycle, RegulatorsHeatAndHeadroom)
{
    struct Case {
        const char* name;
        const char* supply;
        Rail rail;
        double outMa;  // the rail's groups: a controller of this many mA
        const char* reason;
        double inMa;
        double heat;
        bool heatsink;
    };
    // A 7805 passes its output current and takes 5 mA itself: from 12 V,
    // 180 mA out is 185 mA in and 12 x 0.185 - 5 x 0.180 = 1.32 W of heat.
    const Case cases[] = {
        {"linear, a light load", "12", {RailKind::Linear, "5", "85"}, 50, "", 55, 12 * 0.055 - 5 * 0.050, false},
        {"linear, needs a heat sink", "12", {RailKind::Linear, "5", "85"}, 180, "", 185, 12 * 0.185 - 5 * 0.180, true},
        {"step-down at 90 %", "24", {RailKind::StepDown, "5", "90"}, 180, "", 5 * 180 / (0.9 * 24),
         24 * (5 * 0.180 / (0.9 * 24)) - 5 * 0.180, false},
        {"linear without 2 V to spare", "6", {RailKind::Linear, "5", "85"}, 50,
         "Un regolatore lineare (78xx) vuole all'ingresso almeno 2 V più dell'uscita: per 5 V servono almeno 7 V, "
         "l'alimentazione ne dà 6 V.", 0, 0, false},
        {"a rail above the supply", "4.5", {RailKind::StepDown, "5", "85"}, 50,
         "La seconda linea, 5 V, deve stare sotto l'alimentazione, 4,5 V: un regolatore abbassa la tensione, non la "
         "alza.", 0, 0, false},
        {"no efficiency", "12", {RailKind::StepDown, "5", "0"}, 50,
         "Il rendimento del modulo step-down va scritto in percento, tra 1 e 100 %.", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, c.supply, "", ""};
        plan.rails = {c.rail};
        Group load = part("Centralina", GroupKind::FixedLoad, "5", std::to_string(static_cast<int>(c.outMa)));
        load.rail = 0;
        plan.groups = {load};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_EQ(r.rails.at(0).reason, c.reason);
        if (*c.reason) {
            EXPECT_EQ(r.groups[0].reason, "Il gruppo è sulla seconda linea, che non si può fare: " + std::string(c.reason));
            EXPECT_EQ(r.totals.current, 0);
            EXPECT_EQ(r.rails.at(0).text, "") << "the reason is said once";
            continue;
        }
        EXPECT_NEAR(r.rails.at(0).inputCurrent, c.inMa / 1000, 1e-12);
        EXPECT_NEAR(r.totals.current, c.inMa / 1000, 1e-12) << "the supply carries what the rail takes";
        EXPECT_NEAR(r.rails.at(0).heatWatts, c.heat, 1e-12);
        EXPECT_EQ(r.rails.at(0).needsHeatsink, c.heatsink);
        EXPECT_EQ(r.rails.at(0).text.find("Serve un dissipatore") != std::string::npos, c.heatsink) << r.rails.at(0).text;
    }
}

// A 12 V~ transformer (15,6 V after its bridge) feeding a 5 V line for the
// fire through a 7805 and a 12 V line for the strip through a step-down,
// and a third line it cannot make. Each line's group is lit as on a
// regulated supply of that voltage; each regulator heats by its own rule;
// the supply carries the star directly and what each regulator takes.
TEST(PlanCycle, LinesAtDifferentVoltagesEachWithItsRegulator)
{
    Plan plan;
    plan.supply = {SupplyKind::Transformer, "12", "2000", ""};
    plan.phases.clear();
    plan.rails = {{RailKind::Linear, "5", ""}, {RailKind::StepDown, "12", "85"}, {RailKind::Linear, "15", ""}};
    Group fire{"Fuoco", LedColour::Rosso, "", "20", "4", ""};
    fire.rail = 0;
    fire.output = "D3";
    Group strip = part("Striscia", GroupKind::Strip, "12", "20");
    strip.lengthCm = "50";
    strip.segmentCm = "5";
    strip.rail = 1;
    strip.output = "D5";
    Group star{"Stella", LedColour::Bianco, "", "20", "3", ""};
    Group board = part("Centralina", GroupKind::FixedLoad, "12", "50");
    board.rail = 2;
    plan.groups = {fire, strip, star, board};
    const PlanResult r = computePlan(plan, ",");
    const double in = 12 * std::sqrt(2.0) - 1.4;
    ASSERT_NEAR(r.range.nominal, in, 1e-12);
    ASSERT_EQ(r.rails.size(), 3u);

    // Each group as the same group alone on a regulated supply at its line's voltage.
    struct Fed {
        std::size_t group;
        const char* volts;
        const char* feedName;
    };
    for (const Fed& f : {Fed{0, "5", "linea 5 V"}, Fed{1, "12", "linea 12 V"}, Fed{2, "", ""}}) {
        SCOPED_TRACE(plan.groups[f.group].name);
        const GroupResult& g = r.groups[f.group];
        ASSERT_TRUE(g.possible()) << g.reason;
        Plan alone;
        alone.supply = *f.volts ? Supply{SupplyKind::Adapter, f.volts, "", ""} : plan.supply;
        alone.groups = {plan.groups[f.group]};
        alone.groups[0].rail.reset();
        const PlanResult aloneResult = computePlan(alone, ",");
        const GroupResult& a = aloneResult.groups[0];
        EXPECT_EQ(g.feedVolts, *f.volts ? readPlanNumber(f.volts) : in);
        EXPECT_EQ(g.feedName, f.feedName);
        EXPECT_EQ(g.current, a.current);
        EXPECT_EQ(g.choiceText, a.choiceText);
        EXPECT_EQ(g.wiringText, a.wiringText);
        EXPECT_EQ(railFeeding(plan, r, f.group), *f.volts ? &r.rails[f.group] : nullptr);
    }
    const double fireAmps = r.groups[0].current, stripAmps = 0.200;
    EXPECT_NEAR(r.groups[1].current, stripAmps, 1e-12);

    const RailResult& five = r.rails[0];
    EXPECT_EQ(five.name, "Linea 5 V");
    EXPECT_EQ(five.kind, RailKind::Linear);
    EXPECT_NEAR(five.outputCurrent, fireAmps, 1e-12);
    EXPECT_NEAR(five.inputCurrent, fireAmps + 0.005, 1e-12);
    EXPECT_NEAR(five.heatWatts, in * (fireAmps + 0.005) - 5 * fireAmps, 1e-12);
    EXPECT_FALSE(five.needsHeatsink);
    EXPECT_EQ(five.text.rfind("Linea 5 V, regolatore lineare da 15,6 V a 5 V: al massimo dà ", 0), 0u) << five.text;

    const RailResult& twelve = r.rails[1];
    EXPECT_EQ(twelve.name, "Linea 12 V");
    EXPECT_NEAR(twelve.inputCurrent, 12 * stripAmps / (0.85 * in), 1e-12);
    EXPECT_NEAR(twelve.heatWatts, 12 * stripAmps / 0.85 - 12 * stripAmps, 1e-12);
    EXPECT_EQ(twelve.text.rfind("Linea 12 V, modulo step-down da 15,6 V a 12 V, rendimento 85 %", 0), 0u)
        << twelve.text;
    // The transformer's low end, 14 V, is still 1,5 V above the strip's line.
    EXPECT_FALSE(r.groups[1].rangeMarked()) << r.groups[1].rangeText;

    const std::string why = "un regolatore lineare (78xx) vuole all'ingresso almeno 2 V più dell'uscita: per 15 V "
                            "servono almeno 17 V, l'alimentazione ne dà 15,6 V.";
    EXPECT_EQ(r.rails[2].reason, "Linea 15 V: " + why);
    EXPECT_EQ(r.groups[3].reason, "Il gruppo è sulla linea 15 V, che non si può fare: " + why);

    EXPECT_NEAR(r.totals.current, r.groups[2].current + five.inputCurrent + twelve.inputCurrent, 1e-12);
    const std::string list = shoppingList(plan, r, ",").text;
    for (const char* row : {"1 × Regolatore lineare 5 V (7805)\n", "1 × Modulo step-down 12 V\n",
                            "1 × Condensatore 0,1 µF, ceramico, 6,3 V, all'uscita del regolatore\n",
                            "1 × Condensatore 100 µF, elettrolitico, 16 V, all'uscita del regolatore\n"})
        EXPECT_NE(list.find(row), std::string::npos) << row << list;
    EXPECT_EQ(list.find("15 V (7815)"), std::string::npos) << "a line that cannot be made is not bought";
    // The controller drives each group at the voltage of what feeds it.
    const controller::ControllerInput input = controller::controllerInput(plan, r);
    ASSERT_EQ(input.groups.size(), 2u);
    EXPECT_EQ(input.groups[0].feedVolts, 5);
    EXPECT_EQ(input.groups[1].feedVolts, 12);
}

// Two lines alike are bought together and named apart.
TEST(PlanCycle, TwoLinesOfOneVoltage)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.rails = {{RailKind::Linear, "5", ""}, {RailKind::Linear, "5,0", ""}};
    const PlanResult r = computePlan(plan, ",");
    EXPECT_EQ(r.rails[0].name, "Linea 1, 5 V");
    EXPECT_EQ(r.rails[1].name, "Linea 2, 5 V");
    EXPECT_NE(shoppingList(plan, r, ",").text.find("2 × Regolatore lineare 5 V (7805)\n"), std::string::npos);
}

// A line taken away puts its groups back on the supply, and says so; those
// on the lines after it follow their line. A group left on a line the plan
// has not (a plan built by hand) is refused, never fed by something else.
TEST(PlanCycle, TakingALineAwayPutsItsGroupsBackOnTheSupply)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "24", "", ""};
    plan.rails = {{RailKind::Linear, "5", ""}, {RailKind::StepDown, "12", "85"}, {RailKind::StepDown, "9", "85"}};
    for (const char* name : {"Fuoco", "Striscia", "Mulino", "Stella", "", "Pozzo", "Forno"})
        plan.groups.push_back({name, LedColour::Rosso, "", "20", "2", ""});
    const std::vector<std::optional<std::size_t>> feeds = {0, 1, 2, std::nullopt, 1, 1, 1};
    for (std::size_t i = 0; i < feeds.size(); ++i)
        plan.groups[i].rail = feeds[i];

    EXPECT_EQ(railRemovalText(plan, 0, ","), "Linea 5 V tolta: «Fuoco» torna sull'alimentazione.");
    EXPECT_EQ(railRemovalText(plan, 1, ","),
              "Linea 12 V tolta: «Striscia», il gruppo 5, «Pozzo» e «Forno» tornano sull'alimentazione.");
    Plan five = plan;
    five.groups[3].rail = 1;
    EXPECT_EQ(railRemovalText(five, 1, ","),
              "Linea 12 V tolta: «Striscia», «Stella», il gruppo 5 e altri 2 tornano sull'alimentazione.");
    plan.groups[6].rail.reset();
    EXPECT_EQ(railRemovalText(plan, 2, ","), "Linea 9 V tolta: «Mulino» torna sull'alimentazione.");

    Plan after = plan;
    EXPECT_EQ(removeRail(after, 1), (std::vector<std::size_t>{1, 4, 5}));
    ASSERT_EQ(after.rails.size(), 2u);
    EXPECT_EQ(after.rails[1].voltage, "9");
    const std::vector<std::optional<std::size_t>> now = {0, std::nullopt, 1, std::nullopt, std::nullopt,
                                                         std::nullopt, std::nullopt};
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(after.groups[i].rail, now[i]) << plan.groups[i].name;
    const PlanResult r = computePlan(after, ",");
    EXPECT_EQ(r.groups[2].feedVolts, 9) << "the mill stays on its 9 V line";
    EXPECT_EQ(r.groups[1].feedVolts, 24);
    EXPECT_EQ(r.totals.impossible, 0);

    Plan dangling = after;
    dangling.groups[3].rail = 2;
    EXPECT_EQ(computePlan(dangling, ",").groups[3].reason, "Il gruppo è sulla linea 3, ma il progetto ne ha 2.");
    dangling.rails.clear();
    EXPECT_EQ(computePlan(dangling, ",").groups[0].reason, "Il gruppo è sulla linea 1, ma il progetto non ha linee.");
}

TEST(PlanCycle, SharesThatDoNotAddUp)
{
    // One group of 100 mA lit only at night; the night's share over the total.
    struct Case {
        const char* name;
        std::vector<const char*> shares;  // alba, giorno, tramonto, notte
        double average;                   // amperes
        const char* notice;
    };
    const Case cases[] = {
        {"100 %", {"20", "35", "15", "30"}, 0.1 * 0.30, ""},
        {"within half a percent", {"20", "35", "15", "30,4"}, 0.1 * 30.4 / 100.4, ""},
        {"90 %", {"20", "35", "15", "20"}, 0.1 * 20 / 90,
         "Le fasi sommano 90 %, non 100 %: ogni fase conta per la quota scritta, e la media del ciclo la divide per il "
         "totale, 90 %."},
        {"a share that is no number", {"20", "35", "15", "trenta"}, 0,
         "Le fasi sommano 70 %, non 100 %: ogni fase conta per la quota scritta, e la media del ciclo la divide per il "
         "totale, 70 %. La quota di «notte», «trenta», non è una quota valida: conta 0 %."},
        {"nothing at all", {"0", "0", "0", "0"}, 0.1 / 4,
         "Le fasi sommano 0 %: la media del ciclo conta ogni fase allo stesso modo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, "12", "", ""};
        for (std::size_t i = 0; i < 4; ++i)
            plan.phases[i].sharePercent = c.shares[i];
        Group g = part("Pompa", GroupKind::FixedLoad, "12", "100");
        g.always = false;
        g.phases = litIn({nullptr, nullptr, nullptr, "100"});
        plan.groups = {g};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_NEAR(r.cycle.averageCurrent, c.average, 1e-12);
        EXPECT_EQ(r.cycle.sharesNotice, c.notice);
        EXPECT_EQ(r.cycle.worst, 3);
    }
}

TEST(PlanCycle, BrightnessIsReadAndHeldToItsRange)
{
    struct Case {
        const char* typed;
        double share;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"30", 0.30, ""},
        {"30 %", 0.30, ""},
        {"12,5", 0.125, ""},
        {"", 1, ""},
        {"150", 1, "Luminosità (notte): «150» è più di 100 %: si usa 100 %."},
        {"0", 0.01, "Luminosità (notte): «0» è meno di 1 %: si usa 1 %; per spegnerlo in questa fase, toglierlo dalla "
                    "fase."},
        {"metà", 1, "Luminosità (notte): «metà» non è un numero: si usa 100 %."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Plan plan;
        plan.supply = {SupplyKind::Adapter, "12", "", ""};
        Group g = part("Pompa", GroupKind::FixedLoad, "12", "100");
        g.always = false;
        g.phases = litIn({nullptr, nullptr, nullptr, c.typed});
        plan.groups = {g};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_NEAR(r.cycle.phases[3].current, 0.1 * c.share, 1e-12);
        EXPECT_EQ(r.controller[0].currentText, "100 mA") << "an output carries the full current when lit";
        const std::vector<std::string> notices = *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
        EXPECT_EQ(r.groups[0].notices, notices);
    }
}

TEST(PlanCycle, PresetsHaveTheirFiguresAndFit)
{
    for (const auto& preset : partPresets()) {
        SCOPED_TRACE(preset.name);
        const Group g = presetGroup(preset);
        EXPECT_EQ(g.kind, preset.kind);
        EXPECT_FALSE(preset.source.empty());
        EXPECT_EQ(preset.kind == GroupKind::Strip, !preset.segmentCm.empty());
        Plan plan;
        // Each works on the voltage of its label (a flickering LED on 5 V).
        plan.supply = {SupplyKind::Adapter, preset.kind == GroupKind::Flicker ? "5" : std::string(preset.ratedVoltage), "", ""};
        plan.groups = {g};
        const PlanResult r = computePlan(plan, ",");
        EXPECT_TRUE(r.groups[0].possible()) << r.groups[0].reason;
        EXPECT_GT(r.totals.current, 0);
    }
}

}  // namespace
