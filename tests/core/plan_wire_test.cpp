#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"

namespace {

// A plan of one group on a regulated adapter, everything lit at once.
Plan oneGroup(std::string supplyVolts, Group group)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, std::move(supplyVolts), "", ""};
    plan.phases.clear();
    plan.groups = {std::move(group)};
    return plan;
}

Group withWire(Group g, std::string metres, std::string section)
{
    g.wireLengthM = std::move(metres);
    g.wireSection = std::move(section);
    return g;
}

TEST(PlanWire, SectionsAsTheyAreTyped)
{
    // AWG n has a diameter of 0.127 mm x 92^((36 - n) / 39): AWG 26 is
    // 0.127 x 92^(10/39) = 0.127 x 3.188 = 0.4049 mm, pi/4 x 0.4049^2 =
    // 0.1287 mm2. Enamelled 0.1 mm is a diameter: pi/4 x 0.01 = 0.00785 mm2.
    struct Case {
        const char* text;
        std::optional<double> mm2;
    };
    const Case cases[] = {
        {"0,14", 0.14},
        {"0.14 mm2", 0.14},
        {" 0,14 mm² ", 0.14},
        {"0,25mmq", 0.25},
        {"AWG 26", 0.1287},
        {"26 AWG", 0.1287},
        {"awg26", 0.1287},
        {"smaltato 0,1 mm", 0.007854},
        {"ø 0,1", 0.007854},
        {"diametro 0.1 mm", 0.007854},
        {"", std::nullopt},
        {"rosso", std::nullopt},
        {"0,5 mm", std::nullopt},      // a section or a diameter: not guessed
        {"0,14 rosso", std::nullopt},  // a section is not read past its unit
        {"0", std::nullopt},
        {"-0,5", std::nullopt},
        {"200 mm²", std::nullopt},
        {"AWG 26,5", std::nullopt},
        {"AWG 50", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mm2 = readWireSection(c.text);
        ASSERT_EQ(mm2.has_value(), c.mm2.has_value());
        if (mm2) {
            EXPECT_NEAR(*mm2, *c.mm2, *c.mm2 * 5e-4);
        }
    }
}

TEST(PlanWire, PresetsAndWhatTheyCarry)
{
    const auto presets = wirePresets();
    ASSERT_FALSE(presets.empty());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(std::string(presets[i].text));
        EXPECT_EQ(readWireSection(presets[i].text), presets[i].mm2) << "a preset reads as the section proposed";
        if (i > 0) {
            EXPECT_GT(presets[i].mm2, presets[i - 1].mm2) << "thinnest first";
        }
    }
    // 4 A/mm2 below 0.5 mm2; from there the cord table, the largest section not above.
    struct Case {
        double mm2;
        double amps;
    };
    for (const Case c : {Case{0.14, 0.56}, Case{0.25, 1}, Case{0.5, 3}, Case{0.75, 6}, Case{1, 10}, Case{2, 16},
                         Case{2.5, 25}, Case{50, 25}}) {
        SCOPED_TRACE(c.mm2);
        EXPECT_DOUBLE_EQ(wireAmpacity(c.mm2), c.amps);
    }
}

TEST(PlanWire, DropAndTheCurrentThatResults)
{
    // 3 m of 0.14 mm2, both ways: 2 x 3 x 0.0175 / 0.14 = 0.75 Ohm.
    struct Case {
        const char* name;
        Plan plan;
        double amps;     // through the wire
        double drop;     // volts
        const char* text;
    };
    const Group lantern{"Lanterna", LedColour::Rosso, "", "20", "4", "3"};
    const Case cases[] = {
        // A constant 0.3 A: 0.3 x 0.75 = 0.225 V, 4.5 % of 5 V.
        {"fixed load", oneGroup("5", withWire(part("Pompa", GroupKind::FixedLoad, "5", "300"), "3", "0,14")), 0.3,
         0.225, "3 m di filo 0,14 mm², andata e ritorno 0,75 Ohm: cade 0,225 V (4,5 % di 5 V) a 300 mA."},
        // 20 white LEDs at 15 mA on 5 V, one a string: 1.8 V / 120 Ohm each,
        // 0.3 A in all. Taking 0.225 V from the 1.8 V over each resistor would
        // cost 12.5 %; the current falls, and with it the drop, and each LED
        // along its curve drops a little less than 3.2 V: where the wire's
        // 0.75 Ohm pass what 20 strings take at 5 V less its drop, 270.6 mA
        // and 0.203 V (a fixed 3.2 V would give 0.3 / 1.125 = 266.7 mA).
        {"resistive strings",
         oneGroup("5", withWire(Group{"Stelle", LedColour::Bianco, "", "15", "20", ""}, "3", "0,14 mm²")), 0.2705817,
         0.2029362,
         "3 m di filo 0,14 mm², andata e ritorno 0,75 Ohm: cade 0,203 V (4,06 % di 5 V); la corrente scende da 300 mA a "
         "271 mA."},
        // Red LEDs on 12 V, strings of 3 (6 V over 330 Ohm) and 1 (10 V over
        // 470 Ohm), behind 1000 m of enamelled 0.1 mm: 35 / 0.007854 =
        // 4456 Ohm. 2.77 V reach the LEDs: the longer string takes 1.2 µA,
        // dark, and the short one 2.07 mA at 1.80 V, dropping 9.23 V.
        {"a string the drop puts out", oneGroup("12", withWire(lantern, "1000", "smaltato 0,1 mm")), 0.00207014564,
         9.22526952, nullptr},
        // 1 m of 0.5 mm2 is 0.07 Ohm: 19.99 mA along the LEDs' curve (2.4 V /
        // 120.07 Ohm = 19.988 mA with a fixed forward voltage), still "20 mA",
        // so no fall is told.
        {"a fall too small for three digits",
         oneGroup("12", withWire(Group{"Capanna", LedColour::BiancoCaldo, "", "20", "3", ""}, "1", "0,5 mm²")),
         0.0199916777, 0.0199916777 * 0.07,
         "1 m di filo 0,5 mm², andata e ritorno 0,07 Ohm: cade 1,4 mV (0,0117 % di 12 V) a 20 mA."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult r = computePlan(c.plan, ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        const WireResult& w = g.wire;
        ASSERT_TRUE(w.present);
        EXPECT_NEAR(w.current, c.amps, c.amps * 1e-6);
        EXPECT_NEAR(w.dropVolts, c.drop, c.drop * 1e-6);
        EXPECT_NEAR(w.dropShare, w.dropVolts / readPlanNumber(c.plan.supply.voltage), 1e-12);
        if (c.text) {
            EXPECT_EQ(w.text, c.text);
        }
        EXPECT_EQ(r.totals.current, g.current) << "the totals stay those of ideal wires";
    }
}

TEST(PlanWire, ProposedSectionKeepsWithinTheMargin)
{
    // 0.3 A over 3 m on 5 V. Within 3 % (0.15 V) the wire may have 0.5 Ohm:
    // 6 x 0.0175 / 0.5 = 0.21 mm2, so 0.25 mm2 (0.126 V); within 5 % (0.25 V),
    // 0.126 mm2: 0.14 mm2 (0.225 V), which carries the 0.4 A fuse (0.56 A).
    struct Case {
        const char* margin;
        const char* proposed;
        const char* notice;  // the plan's, "" for none
    };
    const Case cases[] = {
        {"3", "0,25 mm²", ""},
        {"", "0,25 mm²", ""},
        {"5 %", "0,14 mm²", ""},
        {"80", "0,25 mm²", "Caduta massima nei fili: «80» è fuori dai limiti, da 0,1 a 50 %: si usa 3 %."},
        {"tanto", "0,25 mm²", "Caduta massima nei fili: «tanto» non è un numero: si usa 3 %."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        Plan plan = oneGroup("5", withWire(part("Pompa", GroupKind::FixedLoad, "5", "300"), "3", "0,14"));
        plan.wireDropPercent = c.margin;
        const PlanResult r = computePlan(plan, ",");
        const WireResult& w = r.groups[0].wire;
        EXPECT_EQ(w.proposedText, c.proposed);
        EXPECT_EQ(w.overMargin, std::string(c.proposed) != "0,14 mm²");
        const std::vector<std::string> notices = *c.notice ? std::vector<std::string>{c.notice}
                                                           : std::vector<std::string>{};
        EXPECT_EQ(r.supplyNotices, notices);
    }
    // LED strings draw less through a thinner wire, and the proposal counts
    // the current that flows with it, as the drop shown does: 0,14 mm² drops
    // 0,2 V, 4 % (the 0,3 A without the wire would drop 4,5 %), within 4,2 %.
    Plan strings = oneGroup("5", withWire(Group{"Stelle", LedColour::Bianco, "", "15", "20", ""}, "3", "0,14 mm²"));
    strings.wireDropPercent = "4.2";
    const WireResult through = computePlan(strings, ",").groups[0].wire;
    EXPECT_EQ(through.proposedText, "0,14 mm²");
    EXPECT_FALSE(through.overMargin);
    // Without a section the proposal is still made from the length.
    const PlanResult r = computePlan(oneGroup("5", withWire(part("Pompa", GroupKind::FixedLoad, "5", "300"), "3", "")), ",");
    EXPECT_FALSE(r.groups[0].wire.present);
    EXPECT_EQ(r.groups[0].wire.proposedText, "0,25 mm²");
}

TEST(PlanWire, BranchFuse)
{
    // The smallest fuse at or above 1.25 times the load, and not above what
    // the wire carries: 0.25 mm2 carries 1 A.
    struct Case {
        const char* name;
        Group group;
        std::optional<double> amps;
        bool tooThin;
        const char* text;
    };
    const Case cases[] = {
        // 1.25 x 0.3 = 0.375 A: 0.4 A.
        {"0.3 A behind 0.25 mm2", withWire(part("Pompa", GroupKind::FixedLoad, "12", "300"), "1", "0,25"), 0.4, false,
         "Fusibile 0,4 A: il ramo assorbe fino a 300 mA; il filo ne regge 1 A."},
        // 1.25 x 0.32 is 0.4 to the last bit or so: still 0.4 A.
        {"0.32 A, at a fuse's edge", part("Pompa", GroupKind::FixedLoad, "12", "320"), 0.4, false,
         "Fusibile 0,4 A: il ramo assorbe fino a 320 mA."},
        // 1.25 x 0.33 = 0.4125 A: past 0.4 A, so 0.5 A.
        {"0.33 A", part("Pompa", GroupKind::FixedLoad, "12", "330"), 0.5, false,
         "Fusibile 0,5 A: il ramo assorbe fino a 330 mA."},
        // 1.25 x 0.9 = 1.125 A: 1.25 A, above the wire's 1 A. 0.5 mm2 carries
        // 3 A and drops 0.9 x 2 x 0.0175 / 0.5 = 0.063 V, within 3 % of 12 V.
        {"0.9 A behind 0.25 mm2", withWire(part("Pompa", GroupKind::FixedLoad, "12", "900"), "1", "0,25"),
         std::nullopt, true,
         "Nessun fusibile protegge il filo: il ramo assorbe fino a 900 mA e vuole almeno 1,25 A, ma il filo 0,25 mm² "
         "ne regge 1 A; serve un filo più grosso, almeno 0,5 mm²."},
        // One LED at 20 mA: the smallest fuse.
        // One red LED on 12 V: 10 V over 470 Ohm, 21.3 mA. The smallest fuse.
        {"one LED, no wire", Group{"Lume", LedColour::Rosso, "", "20", "1", ""}, 0.1, false,
         "Fusibile 0,1 A: il ramo assorbe fino a 21,3 mA."},
        // 1.25 x 9 = 11.25 A: beyond 10 A.
        {"9 A", part("Motore", GroupKind::FixedLoad, "12", "9000"), std::nullopt, false,
         "Nessun fusibile da 5×20 mm basta: il ramo assorbe fino a 9 A; dividere il gruppo su più rami."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult r = computePlan(oneGroup("12", c.group), ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_EQ(g.fuse.amps, c.amps);
        EXPECT_EQ(g.fuse.wireTooThin, c.tooThin);
        EXPECT_EQ(g.fuse.text, c.text);
    }
}

TEST(PlanWire, MainFuse)
{
    // PWM dims by switching the whole current: a 700 mA load at 30 % averages
    // 210 mA (a 0.315 A fuse) but warms a fuse as 700 x sqrt(0.3) = 383 mA
    // would. Counted at full brightness: 1.25 x 0.7 = 0.875 A, 1 A.
    Plan dimmed;
    dimmed.supply = {SupplyKind::Adapter, "12", "", ""};
    Group pump = part("Pompa", GroupKind::FixedLoad, "12", "700");
    pump.always = false;
    pump.phases = litIn({nullptr, nullptr, nullptr, "30"});
    dimmed.groups = {pump};
    // The cycle's heaviest phase, brightness weighed, is the tramonto's
    // 100 mA; at full brightness the notte's 700 mA is: the fuse follows
    // the notte, and its sentence names it.
    Plan twoPhases = dimmed;
    twoPhases.groups[0].phases = litIn({nullptr, nullptr, nullptr, "10"});
    Group lamp = part("Lampione", GroupKind::FixedLoad, "12", "100");
    lamp.always = false;
    lamp.phases = litIn({nullptr, nullptr, "100", nullptr});
    twoPhases.groups.push_back(lamp);

    Plan battery = exampleScene("12");
    battery.supply = {SupplyKind::Battery, "12", "", "7000"};
    Plan heavy = oneGroup("12", part("Motore", GroupKind::FixedLoad, "12", "9000"));

    struct Case {
        const char* name;
        Plan plan;
        std::optional<double> amps;
        const char* text;
    };
    const Case cases[] = {
        // The worked scene's heaviest phase is the day: the sun's 320 mA and
        // the controller's 50 mA through the step-down rail, 50 x 5 / (0.85 x 12)
        // = 24.5 mA: 344.5 mA, x 1.25 = 0.431 A: 0.5 A.
        {"the worked scene", workedScene(SupplyKind::Adapter), 0.5,
         "Fusibile generale 0,5 A, subito dopo l'alimentatore: il carico arriva a 345 mA durante il giorno, la fase "
         "più pesante con ogni gruppo acceso a piena luce."},
        {"a dimmed load", dimmed, 1,
         "Fusibile generale 1 A, subito dopo l'alimentatore: il carico arriva a 700 mA durante la notte, la fase più "
         "pesante con ogni gruppo acceso a piena luce."},
        {"the heaviest phase at full brightness, not the cycle's", twoPhases, 1,
         "Fusibile generale 1 A, subito dopo l'alimentatore: il carico arriva a 700 mA durante la notte, la fase più "
         "pesante con ogni gruppo acceso a piena luce."},
        // Everything lit at once, 162 mA: x 1.25 = 0.2025 A, 0.25 A.
        {"the example on a battery", battery, 0.25,
         "Fusibile generale 0,25 A, subito dopo la batteria: il carico arriva a 162 mA."},
        {"beyond 10 A", heavy, std::nullopt,
         "Nessun fusibile generale da 5×20 mm basta: il carico arriva a 9 A; dividere la scena su più alimentazioni, "
         "ognuna col suo fusibile."},
        {"nothing to light", Plan{}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult r = computePlan(c.plan, ",");
        EXPECT_EQ(r.mainFuse.amps, c.amps);
        EXPECT_EQ(r.mainFuse.text, c.text);
    }
    EXPECT_TRUE(computePlan(twoPhases, ",").cycle.worstText.starts_with("La fase più pesante è il tramonto: 100 mA"))
        << "the row above differs from the cycle's heaviest phase";
}

TEST(PlanWire, NoticesOfTheWire)
{
    struct Case {
        const char* name;
        Group group;
        std::vector<std::string> notices;
        const char* supply = "12";
    };
    const Group pump = part("Pompa", GroupKind::FixedLoad, "12", "300");
    // 20 m of 0.14 mm2 is 5 Ohm: a 320 mA strip loses 1.6 V, 13 %, and gets
    // 10.4 V, below the 10.8 V it needs. Within 0.36 V the wire may have
    // 1.125 Ohm: 0.7 / 1.125 = 0.62 mm2, so 0.75 mm2.
    Group strip = part("Sole", GroupKind::Strip, "12", "20");
    strip.lengthCm = "80";
    strip.segmentCm = "5";
    const Case cases[] = {
        {"metres said", withWire(pump, "3 metri", "0,25 mm²"), {}},
        {"a length in cm", withWire(pump, "1 cm", "0,25"),
         {"Lunghezza del filo: «1 cm» è stato letto come 1 m; il testo «cm» dopo il numero non conta."}},
        {"a negative length", withWire(pump, "-3", "0,25"),
         {"Lunghezza del filo: -3 m è un valore negativo; si scrive senza il segno meno."}},
        {"a section without a length", withWire(pump, "", "0,25"),
         {"Sezione del filo: senza la lunghezza del filo non si calcola quanto cade."}},
        {"a section that does not read", withWire(pump, "2", "rame"),
         {"Sezione del filo: «rame» non si legge come una sezione: scrivere per esempio 0,14 mm², AWG 26 o ø 0,1 mm "
          "(filo smaltato)."}},
        {"millimetres alone", withWire(pump, "2", "0,5 mm"),
         {"Sezione del filo: «0,5 mm» non dice se è la sezione o il diametro: scrivere per esempio 0,5 mm² per la "
          "sezione, ø 0,5 mm per il diametro."}},
        // AWG 30 is 0.0509 mm2 and carries 0.204 A; 2 m of it are 0.07 / 0.0509 =
        // 1.37 Ohm: 0.3 A drops 0.412 V, 3.4 % of 12 V. The 0.4 A fuse and the
        // 0.36 V of the margin want 0.14 mm2 (0.56 A, 0.5 Ohm).
        {"too thin to carry it", withWire(pump, "2", "AWG 30"),
         {"Filo: il gruppo assorbe 300 mA e il filo AWG 30 (0,0509 mm²) ne regge 204 mA: scalda; serve almeno "
          "0,14 mm².",
          "Filo: cade il 3,4 % della tensione, oltre il 3 % scelto; serve almeno 0,14 mm²."}},
        {"a strip below its window", withWire(strip, "20", "0,14"),
         {"Filo: cade il 13 % della tensione, oltre il 3 % scelto; serve almeno 0,75 mm².",
          "Filo: al gruppo arrivano 10,4 V, sotto i 10,8 V con cui funziona; serve almeno 0,75 mm²."}},
        // 4,5 V is the lowest a 5 V part takes: any wire takes it below, and
        // no section is proposed, thinner or thicker.
        {"a 5 V part at the bottom of its window", withWire(part("Centralina", GroupKind::FixedLoad, "5", "50"), "3", "0,14"),
         {"Filo: al gruppo arrivano 4,46 V, sotto i 4,5 V con cui funziona; nessun filo basta: con 4,5 V il gruppo è "
          "già al limite più basso della sua tensione, serve un'alimentazione più alta, per esempio da 5 V."},
         "4.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanResult r = computePlan(oneGroup(c.supply, c.group), ",");
        ASSERT_TRUE(r.groups[0].possible()) << r.groups[0].reason;
        EXPECT_EQ(r.groups[0].notices, c.notices);
    }
    const PlanResult edge = computePlan(oneGroup("4.5", cases[std::size(cases) - 1].group), ",");
    EXPECT_EQ(edge.groups[0].wire.proposedText, "");
}

}  // namespace
