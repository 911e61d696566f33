#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"

namespace {

Supply supply(SupplyKind kind, std::string volts, std::string capacityMah = "", Chemistry chemistry = Chemistry::Alkaline)
{
    return {kind, std::move(volts), "", std::move(capacityMah), chemistry};
}

// The supply with its voltage measured with no load typed.
Supply measured(Supply fed, std::string noLoad)
{
    fed.noLoadVoltage = std::move(noLoad);
    return fed;
}

Plan on(Supply fed, std::vector<Group> groups)
{
    Plan plan;
    plan.supply = std::move(fed);
    plan.groups = std::move(groups);
    return plan;
}

Group leds(LedColour colour, std::string count, std::string ma = "20")
{
    return {"", colour, "", std::move(ma), std::move(count), ""};
}

bool has(const std::vector<std::string>& sentences, const std::string& part)
{
    for (const auto& s : sentences)
        if (s.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(PlanSupply, RangeOfEachKind)
{
    struct Row {
        const char* name;
        Supply supply;
        double low, nominal, high;
        int cells;
        const char* text;
        bool measured = false;
    };
    const double rectified = 12 * std::sqrt(2.0) - 1.4;  // 15.57 V
    const Row rows[] = {
        // 12 V within 5 %.
        {"regulated adapter", supply(SupplyKind::Adapter, "12"), 11.4, 12, 12.6, 0, "da 11,4 a 12,6 V"},
        // 5 % under at its rated load, 50 % over with no load: 18 V.
        {"unregulated adapter", supply(SupplyKind::UnregulatedAdapter, "12"), 11.4, 12, 18, 0, "da 11,4 a 18 V"},
        // What the meter showed with nothing connected.
        {"unregulated adapter, measured", measured(supply(SupplyKind::UnregulatedAdapter, "12"), "14,04 V"), 11.4, 12,
         14.04, 0, "da 11,4 a 14 V", true},
        // Below the label it was not measured with no load: the typical figure stays.
        {"unregulated adapter, measured too low", measured(supply(SupplyKind::UnregulatedAdapter, "12"), "10"), 11.4, 12,
         18, 0, "da 11,4 a 18 V"},
        // Peak 16.97 V less two diodes; 10 % less peak at the rated load: 13.87 V.
        // With no load 12 % more, 13.44 V~: 19.01 - 1.4 = 17.61 V.
        {"transformer 12 V~", supply(SupplyKind::Transformer, "12"), 12 * std::sqrt(2.0) * 0.9 - 1.4, rectified,
         13.44 * std::sqrt(2.0) - 1.4, 0, "da 13,9 a 17,6 V"},
        // 13 V~ measured: 18.38 - 1.4 = 16.98 V.
        {"transformer 12 V~, measured", measured(supply(SupplyKind::Transformer, "12"), "13"),
         12 * std::sqrt(2.0) * 0.9 - 1.4, rectified, 13 * std::sqrt(2.0) - 1.4, 0, "da 13,9 a 17 V", true},
        // 3 cells of 1.6 V fresh, 1.0 V empty.
        {"three alkaline AA", supply(SupplyKind::Battery, "4.5", "2500"), 3.0, 4.5, 4.8, 3, "da 3 a 4,8 V"},
        {"a 9 V block is six cells", supply(SupplyKind::Battery, "9", "500"), 6.0, 9, 9.6, 6, "da 6 a 9,6 V"},
        // 4 V / 1.5 V is 2.67: the nearest whole number of cells, 3.
        {"4 V of alkaline cells is three", supply(SupplyKind::Battery, "4", "2500"), 3.0, 4, 4.8, 3, "da 3 a 4,8 V"},
        // 6 cells of 2.13 V full, 1.75 V empty.
        {"sealed lead 12 V", supply(SupplyKind::Battery, "12", "7000", Chemistry::Lead), 10.5, 12, 12.78, 6,
         "da 10,5 a 12,8 V"},
        // 4 cells of 1.4 V off the charger, 1.0 V empty.
        {"four NiMH AA", supply(SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH), 4.0, 4.8, 5.6, 4, "da 4 a 5,6 V"},
        {"power bank", supply(SupplyKind::PowerBank, "5", "10000"), 4.75, 5, 5.25, 0, "da 4,75 a 5,25 V"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(on(row.supply, {leds(LedColour::Rosso, "1")}), ",");
        EXPECT_TRUE(r.supplyReason.empty()) << r.supplyReason;
        EXPECT_NEAR(r.range.low, row.low, 1e-9);
        EXPECT_NEAR(r.range.nominal, row.nominal, 1e-9);
        EXPECT_NEAR(r.range.high, row.high, 1e-9);
        EXPECT_EQ(r.range.cells, row.cells);
        EXPECT_EQ(r.range.text, row.text);
        // The range line says whether its top was measured or is the typical one.
        EXPECT_EQ(r.range.measured, row.measured);
        EXPECT_EQ(r.range.why.find("come misurata") != std::string::npos, row.measured) << r.range.why;
        EXPECT_EQ(r.range.why.find("«misurata a vuoto»") != std::string::npos,
                  supplyKindInfo(row.supply.kind).noLoad && !row.measured)
            << r.range.why;
        EXPECT_EQ(has(r.supplyNotices, "Tensione misurata a vuoto: 10 V è meno dei 12 V"),
                  row.supply.noLoadVoltage == "10")
            << testing::PrintToString(r.supplyNotices);
        // Every result is worked out at the nominal voltage.
        EXPECT_EQ(r.groups[0].feedVolts, row.nominal);
    }

    // 0.9 V~ rectified is 1.27 - 1.4 V: nothing.
    const PlanResult none = computePlan(on(supply(SupplyKind::Transformer, "0.9"), {leds(LedColour::Rosso, "1")}), ",");
    EXPECT_NE(none.supplyReason.find("non dà tensione"), std::string::npos) << none.supplyReason;
    EXPECT_EQ(none.range.high, 0);

    // Alternating voltage straight on the LEDs: refused, and why.
    Supply bare = supply(SupplyKind::Transformer, "12");
    bare.bridge = false;
    const PlanResult ac = computePlan(on(bare, {leds(LedColour::Rosso, "1")}), ",");
    EXPECT_NE(ac.supplyReason.find("Senza ponte raddrizzatore"), std::string::npos) << ac.supplyReason;
    EXPECT_NE(ac.supplyReason.find("17 di picco"), std::string::npos) << ac.supplyReason;
    EXPECT_FALSE(ac.verdict.ok);
    EXPECT_FALSE(ac.groups[0].possible());
}

TEST(PlanSupply, StringsAtTheSupplysEnds)
{
    struct Row {
        const char* name;
        Plan plan;
        double chosen;
        double nominalMa, lowMa, highMa;
        bool darkLow;
        const char* rangeText;
    };
    Plan rail = on(supply(SupplyKind::Battery, "9", "500"), {leds(LedColour::Rosso, "1")});
    rail.rails = {{RailKind::Linear, "5", "85"}};
    rail.groups[0].rail = 0;
    // Away from the nominal each current follows the LEDs' curve through the
    // typed 3.2 V (2 V red) at the nominal current: V = n Vf(I) + I R, with
    // Vf(I) = 3.2 + 0.095 ln(I / I0) + 11.3 (I - I0) for white and
    // 2 + 0.062 ln(I / I0) + 2.8 (I - I0) for red.
    const Row rows[] = {
        // 68 Ohm: 1.3 V over it at 4.5 V, 19.1 mA. Empty, 3.0 V: the LED drops
        // to 2.82 V and takes 2.59 mA, lit (at a fixed 3.2 V it would be dark);
        // fresh, 4.8 V: 3.26 V on the LED, 22.7 mA.
        {"white LED on three AA", on(supply(SupplyKind::Battery, "4.5", "2500"), {leds(LedColour::Bianco, "1")}), 68,
         1300.0 / 68, 2.5947, 22.6952, false, "2,59–22,7 mA"},
        // Two white, 5.6 V / 20 mA = 280 -> 270 Ohm, 20.7 mA; at 11.4 V 18.8 mA
        // (5.06 V over the resistor), at 12.6 V 22.7 mA.
        {"two white, regulated 12 V", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Bianco, "2")}), 270,
         5600.0 / 270, 18.7555, 22.7318, false, "18,8–22,7 mA"},
        // Measured with no load, 14.04 V: 27.5 mA, 33 % above 20.7 mA (the LEDs rise to 3.3 V each).
        {"two white, unregulated 12 V", on(measured(supply(SupplyKind::UnregulatedAdapter, "12"), "14.04"), {leds(LedColour::Bianco, "2")}),
         270, 5600.0 / 270, 18.7555, 27.5289, false, "18,8–27,5 mA"},
        // The planner sizes the string at 15.57 V: 9.17 V / 20 mA = 458.5 -> 470 Ohm,
        // 19.5 mA; at the rated load 13.87 V, 16.1 mA.
        {"two white, transformer 12 V~", on(measured(supply(SupplyKind::Transformer, "12"), "12"), {leds(LedColour::Bianco, "2")}), 470,
         (12 * std::sqrt(2.0) - 1.4 - 6.4) * 1000 / 470, 16.1399,
         (12 * std::sqrt(2.0) - 1.4 - 6.4) * 1000 / 470, false, "16,1–19,5 mA"},
        // A 7805 holds 5 V down to 7 V in; from an empty block, 6 V, it gives 4 V:
        // on 150 Ohm the red LED takes 13.6 mA at 1.96 V.
        {"red on a 5 V rail from a 9 V block", rail, 150, 20, 13.6116, 20, false, "13,6–20 mA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(row.plan, ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        const StringResult& s = g.kinds[0];
        EXPECT_EQ(s.chosen, row.chosen);
        EXPECT_NEAR(s.current * 1000, row.nominalMa, 1e-9);
        EXPECT_NEAR(s.currentLow * 1000, row.lowMa, 1e-4);
        EXPECT_NEAR(s.currentHigh * 1000, row.highMa, 1e-4);
        EXPECT_EQ(s.darkLow, row.darkLow);
        EXPECT_FALSE(s.overMax);
        EXPECT_EQ(s.rangeText, row.rangeText);
        EXPECT_EQ(g.rangeText, row.rangeText);
        EXPECT_EQ(g.darkLow, row.darkLow);
        EXPECT_EQ(has(g.rangeNotices, "resta spenta"), row.darkLow);
    }

    // The 270 Ohm sized at 12 V on the transformer's 15.57 V: 9.17 V over
    // it, 34.0 mA, 64 % above the 20.7 mA it gives at 12 V.
    const PlanResult ac = computePlan(on(measured(supply(SupplyKind::Transformer, "12"), "12"), {leds(LedColour::Bianco, "2")}), ",");
    EXPECT_NEAR((ac.range.high - 6.4) / 270 * 1000, 33.96, 0.01);
    EXPECT_NEAR((ac.range.high - 6.4) / (12 - 6.4), 1.637, 0.001);

    // The white LED at 3.6 V, spent cells, read off the evening: along its
    // curve it takes 8.71 mA at 3.02 V (a fixed 3.2 V gave 0.4 V / 68 Ohm = 5.9 mA).
    const PlanResult aa = computePlan(rows[0].plan, ",");
    const auto& points = aa.evening.points;
    ASSERT_GE(points.size(), 2u);
    std::size_t i = 1;
    while (i + 1 < points.size() && points[i].volts > 3.6)
        ++i;
    ASSERT_GE(points[i - 1].volts, 3.6);
    ASSERT_LE(points[i].volts, 3.6);
    const double share = (points[i - 1].volts - 3.6) / (points[i - 1].volts - points[i].volts);
    EXPECT_NEAR((points[i - 1].amps + share * (points[i].amps - points[i - 1].amps)) * 1000, 8.7101, 0.01);
}

TEST(PlanSupply, TheHighEndAndTheSafeChoice)
{
    struct Row {
        const char* name;
        Plan plan;
        const char* choice;
        double chosen;
        bool raised, overMax;
        const char* notice;       // in the notices; "" for none of the range's
        const char* rangeNotice;  // in rangeNotices; "" for none
    };
    Group threeInOne = leds(LedColour::Bianco, "3");
    threeInOne.perString = "3";
    const Row rows[] = {
        // Three white typed in one string: 2.4 V / 20 mA = 120 Ohm; at 14.04 V, measured,
        // the LEDs' curve gives 32.4 mA (a fixed 3.2 V: 37 mA). For 20 mA
        // there: 222 -> 270 Ohm, 15.1 mA at 14 V along the curve and 8.89 mA at 12 V.
        {"unregulated 12 V: raised", on(measured(supply(SupplyKind::UnregulatedAdapter, "12"), "14.04"), {threeInOne}),
         "120 Ohm (sicuro fino a 14 V: 270 Ohm)", 270, true, false,
         "A vuoto, 14 V, con 120 Ohm la stringa da 3 LED prenderebbe 32,4 mA, oltre i 30 mA che regge un LED: "
         "si usa 270 Ohm, che lì dà 15,1 mA e a 12 V 8,89 mA.",
         ""},
        // Measured at its label's 12 V~ with no load, the transformer's high
        // end is its nominal, 15.57 V: green at 30 mA,
        // 12.37 V / 30 mA = 412 -> 390 Ohm would give 31.7 mA; 470 Ohm gives 26.3 mA.
        {"transformer: a match past the LED's maximum", on(measured(supply(SupplyKind::Transformer, "12"), "12"),
                                                               {leds(LedColour::Verde, "1", "30")}),
         "390 Ohm (sicuro fino a 15,6 V: 470 Ohm)", 470, true, false, "si usa 470 Ohm, che lì dà 26,3 mA", ""},
        // Not measured, an unregulated 12 V is taken at 18 V with no load: one
        // white LED on 8.8 V / 20 mA = 440 -> 470 Ohm would take 31.1 mA there.
        // For 20 mA there 740 -> 820 Ohm: 17.9 mA at 18 V, 10.7 mA at 12 V.
        {"unregulated 12 V, typical: raised", on(supply(SupplyKind::UnregulatedAdapter, "12"), {leds(LedColour::Bianco, "1")}),
         "470 Ohm (sicuro fino a 18 V: 820 Ohm)", 820, true, false,
         "A vuoto, 18 V, con 470 Ohm la stringa da 1 LED prenderebbe 31,1 mA, oltre i 30 mA che regge un LED: "
         "si usa 820 Ohm, che lì dà 17,9 mA e a 12 V 10,7 mA.",
         "Resistenza da 820 Ohm: scalda (0,262 W alla tensione più alta, 18 V): serve la classe 1 W."},
        // At 12.6 V the same 120 Ohm gives 3.0 V / 120 = 25 mA: within the LED.
        {"regulated 12 V: unchanged", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Bianco, "3")}), "120 Ohm", 120,
         false, false, "", ""},
        // Green at 30 mA: 8.8 V / 30 mA = 293 -> 270 Ohm, 32.6 mA; at 12.6 V
        // 34.7 mA along the curve. For 30 mA there 313 -> 330 Ohm, named but not used.
        {"regulated 12 V at 30 mA: marked only", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Verde, "1", "30")}),
         "270 Ohm", 270, false, true, "", "sicuro fino a 12,6 V con 330 Ohm."},
        // Two white at 25 mA: 2.6 V / 25 mA = 104 -> 100 Ohm; fresh, 9.6 V,
        // 30.6 mA along the curve (32 mA at a fixed 3.2 V). For 25 mA there 128 -> 150 Ohm.
        {"fresh 9 V block: marked only", on(supply(SupplyKind::Battery, "9", "500"), {leds(LedColour::Bianco, "2", "25")}),
         "100 Ohm", 100, false, true, "", "A batteria carica, 9,6 V, la stringa da 2 LED prende 30,6 mA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(row.plan, ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        const StringResult& s = g.kinds[0];
        EXPECT_EQ(s.choiceText, row.choice);
        EXPECT_DOUBLE_EQ(s.chosen, row.chosen);
        EXPECT_EQ(s.raisedForHigh, row.raised);
        EXPECT_EQ(s.overMax, row.overMax);
        EXPECT_EQ(g.overMax, row.overMax);
        if (*row.notice)
            EXPECT_TRUE(has(g.notices, row.notice)) << testing::PrintToString(g.notices);
        else
            EXPECT_TRUE(g.notices.empty()) << g.notices.front();
        if (*row.rangeNotice)
            EXPECT_TRUE(has(g.rangeNotices, row.rangeNotice)) << testing::PrintToString(g.rangeNotices);
        else
            EXPECT_TRUE(g.rangeNotices.empty()) << g.rangeNotices.front();
    }
}

TEST(PlanSupply, TheProposalOnASupplyThatSitsHigh)
{
    struct Row {
        const char* name;
        Plan plan;
        int perString;
        const char* wiring;
    };
    const Row rows[] = {
        // 80 % of 12 V takes three white; their 120 Ohm gives 32.4 mA at 14.04 V (measured)
        // along the LEDs' curve. Two: 5.6 V / 20 mA = 280 -> 270 Ohm, 27.5 mA at
        // 14.04 V, within 30 mA: 2 + 1 (the single one: 440 -> 470 Ohm, 22.9 mA there).
        {"unregulated 12 V: one LED less", on(measured(supply(SupplyKind::UnregulatedAdapter, "12"), "14.04"), {leds(LedColour::Bianco, "3")}),
         2, "2 stringhe: 1 da 2 LED e 1 da 1 LED"},
        // Worked out at 12 V, as every earlier plan: 25 mA at 12.6 V is within.
        {"regulated 12 V: the headroom rule alone", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Bianco, "3")}), 3,
         "1 stringa da 3 LED"},
        // Measured at its label's 12 V~, its high end is its nominal: nothing to take off.
        // Not measured, the transformer is taken at 13.44 V~, 17.61 V, with no
        // load: three white on 15.57 - 9.6 = 5.97 V / 20 mA = 299 -> 270 Ohm
        // take 28.6 mA there along their curve, within 30 mA.
        {"transformer 12 V~, typical: still three", on(supply(SupplyKind::Transformer, "12"), {leds(LedColour::Bianco, "3")}),
         3, "1 stringa da 3 LED"},
        {"transformer 12 V~: the headroom rule alone", on(measured(supply(SupplyKind::Transformer, "12"), "12"),
                                                              {leds(LedColour::Bianco, "3")}),
         3, "1 stringa da 3 LED"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GroupResult g = computePlan(row.plan, ",").groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_EQ(g.perString, row.perString);
        EXPECT_EQ(g.wiringText, row.wiring);
        EXPECT_FALSE(std::any_of(g.kinds.begin(), g.kinds.end(), [](const StringResult& s) { return s.raisedForHigh; }));
        // Proponi collegamento writes the same count.
        EXPECT_EQ(proposedPerString(row.plan.supply, row.plan.groups[0]), row.perString);
    }
}

TEST(PlanSupply, ScaldaAtTheHighEnd)
{
    struct Row {
        const char* name;
        Plan plan;
        bool hot;
        const char* rating;
        const char* notice;       // in the notices
        const char* rangeNotice;  // in rangeNotices
    };
    const Row rows[] = {
        // One red: 10 V / 20 mA = 500 -> 470 Ohm, 0.213 W, the 1/2 W class (under
        // 0.25 W). At 14.04 V: 25.6 mA along the curve, 0.307 W, past half of 1/2 W.
        {"unregulated 12 V: the next class", on(measured(supply(SupplyKind::UnregulatedAdapter, "12"), "14.04"), {leds(LedColour::Rosso, "1")}),
         true, "1 W", "", "Resistenza da 470 Ohm: scalda (0,307 W alla tensione più alta, 14 V): serve la classe 1 W."},
        // Red at 12.8 mA: 10 V / 12.8 mA = 781 Ohm, 0.128 W, whose class would be
        // 1/2 W; the 820 Ohm bought takes 0.122 W, the 1/4 W class. At 12.6 V,
        // 10.6 V / 820 = 12.9 mA, 0.137 W: past half of 1/4 W, so 1/2 W, and
        // "scalda", which the exact resistance's class would hide.
        {"the chosen resistor's class, not the exact one's",
         on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Rosso, "1", "12.8")}), true, "1/2 W", "",
         "Resistenza da 820 Ohm: scalda (0,137 W alla tensione più alta, 12,6 V): serve la classe 1/2 W."},
        // At 12.6 V: 10.6 V / 470 = 22.6 mA, 0.239 W: still within the class.
        {"regulated 12 V: within its class", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Rosso, "1")}), false,
         "1/2 W", "", ""},
        // Two white on 270 Ohm: 0.116 W, the 1/4 W class (under 0.125 W); at 12.6 V
        // 22.7 mA along the curve, 0.14 W: past half of 1/4 W, so 1/2 W.
        {"regulated 12 V: the next class too", on(supply(SupplyKind::Adapter, "12"), {leds(LedColour::Bianco, "2")}), true,
         "1/2 W", "", "Resistenza da 270 Ohm: scalda (0,14 W alla tensione più alta, 12,6 V): serve la classe 1/2 W."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(row.plan, ",");
        const GroupResult& g = r.groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_EQ(g.kinds[0].hot, row.hot);
        EXPECT_EQ(g.hot, row.hot);
        EXPECT_EQ(g.kinds[0].chosenRating, row.rating);
        EXPECT_NEAR(g.kinds[0].powerHigh, g.kinds[0].currentHigh * g.kinds[0].currentHigh * g.kinds[0].chosen, 1e-15);
        EXPECT_EQ(has(g.notices, "scalda"), *row.notice != 0);
        if (*row.notice) {
            EXPECT_TRUE(has(g.notices, row.notice)) << testing::PrintToString(g.notices);
        }
        EXPECT_EQ(has(g.rangeNotices, "scalda"), *row.rangeNotice != 0);
        if (*row.rangeNotice) {
            EXPECT_TRUE(has(g.rangeNotices, row.rangeNotice)) << testing::PrintToString(g.rangeNotices);
        }
    }
}

TEST(PlanSupply, PartsOutsideTheirWindowAtAnEnd)
{
    // A 12 V strip works from 10.8 to 13.2 V.
    Group strip = part("Sole", GroupKind::Strip, "12", "20");
    strip.lengthCm = "50";
    strip.segmentCm = "5";
    struct Row {
        const char* name;
        Supply supply;
        bool darkLow, overMax;
        const char* rangeText;
    };
    const Row rows[] = {
        {"regulated: inside", supply(SupplyKind::Adapter, "12"), false, false, "200 mA"},
        {"lead battery: dark at 10.5 V", supply(SupplyKind::Battery, "12", "7000", Chemistry::Lead), true, false,
         "0–200 mA"},
        {"unregulated: burns at 18 V", supply(SupplyKind::UnregulatedAdapter, "12"), false, true, "200 mA, brucia a 18 V"},
        {"unregulated measured at 13 V: inside", measured(supply(SupplyKind::UnregulatedAdapter, "12"), "13"), false,
         false, "200 mA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GroupResult g = computePlan(on(row.supply, {strip}), ",").groups[0];
        ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_EQ(g.darkLow, row.darkLow);
        EXPECT_EQ(g.overMax, row.overMax);
        EXPECT_EQ(g.rangeText, row.rangeText);
        EXPECT_EQ(g.rangeNotices.size(), std::size_t(row.darkLow) + std::size_t(row.overMax));
    }
}

// A part past its maximum at the fresh end is marked, but the evening
// counts what it draws as the totals do: two flickering LEDs rated 5,5 V on
// NiMH cells that start at 5,6 V draw their 40 mA from the first hour.
// Cells stay at that end for little of the evening, so they get no resistor
// of their own; the notice says so and names the one that would keep them
// safe there: 2,6 V / 20 mA = 130 Ohm, 150 from the table.
TEST(PlanSupply, AnEveningCountsAPartPastItsMaximum)
{
    Plan plan = on(supply(SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH),
                   {part("Fuochi", GroupKind::Flicker, "5.5", "20", "2")});
    const PlanResult r = computePlan(plan, ",");
    const GroupResult& g = r.groups[0];
    ASSERT_TRUE(g.possible()) << g.reason;
    EXPECT_TRUE(g.overMax);
    EXPECT_FALSE(g.pieceResistor);
    ASSERT_EQ(g.rangeNotices.size(), 1u);
    EXPECT_EQ(g.rangeNotices[0],
              "A batteria carica, 5,6 V, un LED tremolante si brucia: regge al massimo 5,5 V. Alla tensione "
              "dell'etichetta non serve una resistenza; per stare sicuri anche a 5,6 V, ogni pezzo può averne una da "
              "150 Ohm, oppure un alimentatore stabilizzato o la seconda linea.");
    ASSERT_TRUE(r.evening.present);
    ASSERT_FALSE(r.evening.points.empty());
    EXPECT_NEAR(r.evening.points.front().amps, r.totals.current, 1e-12);
    EXPECT_NEAR(r.totals.current, 0.04, 1e-12);
    EXPECT_EQ(r.evening.text.find("non assorbe"), std::string::npos) << r.evening.text;
    EXPECT_TRUE(r.evening.halfLightHours || r.evening.outHours) << r.evening.text;
}

TEST(PlanSupply, PowerBankKeepOn)
{
    Group few = part("Lucciole", GroupKind::PreWired, "5", "10", "2");   // 20 mA
    Group many = part("Stelle", GroupKind::PreWired, "5", "10", "8");    // 80 mA
    many.always = false;
    many.phases = litIn({nullptr, "100", "100", "100"});
    struct Row {
        const char* name;
        std::vector<Group> groups;
        const char* warning;  // the whole text, or its start; "" for none
        const char* keepOnMa = "";  // as typed
    };
    const Row rows[] = {
        // 5 V / 50 mA = 100 Ohm, 0.25 W: the 1 W class, at least twice the power.
        {"20 mA: it switches itself off", {few},
         "La scena assorbe 20 mA, meno dei 50 mA che tengono acceso un power bank: dopo alcuni secondi si spegne da "
         "solo. Serve un power bank con la modalità per piccoli carichi (sempre acceso), oppure un carico che lo tenga "
         "acceso: una resistenza da 100 Ohm 1 W tra il + e il − dei 5 V assorbe 50 mA (e accorcia la durata)."},
        {"100 mA: it stays on", {part("Stelle", GroupKind::PreWired, "5", "10", "10")}, ""},
        // Alba lights only the 20 mA group.
        {"a light phase in a 100 mA scene", {few, many}, "Nella fase «alba» la scena assorbe 20 mA"},
        // Its keep-on current typed, 120 mA: 5 V / 120 mA = 41.7 -> 39 Ohm, 128 mA, 0.641 W, the 2 W class.
        {"100 mA, on a bank that wants 120", {part("Stelle", GroupKind::PreWired, "5", "10", "10")},
         "La scena assorbe 100 mA, meno dei 120 mA che tengono acceso un power bank: dopo alcuni secondi si spegne da "
         "solo. Serve un power bank con la modalità per piccoli carichi (sempre acceso), oppure un carico che lo tenga "
         "acceso: una resistenza da 39 Ohm 2 W tra il + e il − dei 5 V assorbe 128 mA (e accorcia la durata).",
         "120 mA"},
        // A keep-on current that is not one counts as 50 mA.
        {"100 mA, a keep-on current of nothing", {part("Stelle", GroupKind::PreWired, "5", "10", "10")}, "", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Supply bank = supply(SupplyKind::PowerBank, "5", "10000");
        bank.keepOnMa = row.keepOnMa;
        const PlanResult r = computePlan(on(bank, row.groups), ",");
        EXPECT_EQ(has(r.supplyNotices, "si contano 50 mA"), std::string(row.keepOnMa) == "0")
            << testing::PrintToString(r.supplyNotices);
        if (*row.warning)
            EXPECT_EQ(r.verdict.warning.rfind(row.warning, 0), 0u) << r.verdict.warning;
        else
            EXPECT_EQ(r.verdict.warning, "");
        EXPECT_EQ(r.verdict.ok, !*row.warning);
        // Its hours hold only if it stays on.
        EXPECT_EQ(r.verdict.text.starts_with("Se resta acceso: luce piena per"), *row.warning != 0) << r.verdict.text;
    }
}

TEST(PlanSupply, TheEveningsHalfLight)
{
    struct Row {
        const char* name;
        Plan plan;
        double half, out, evenings;
        const char* text;
    };
    Plan bank = on(supply(SupplyKind::PowerBank, "5", "10000"), {part("Centralina", GroupKind::FixedLoad, "5", "100")});
    const Row rows[] = {
        // 10000 mAh x 0.63 = 6300 mAh at a steady 100 mA: 63 h, then off.
        {"power bank, a fixed 100 mA", bank, 63, 63, 15, "Luce piena per circa 63 ore, poi il power bank si spegne: 15 sere da 4 ore."},
        // 2500 mAh x 0.8 = 2 Ah; fresh, 4.8 V, 22.7 mA on 68 Ohm. Along the
        // white curve the current solves v = Vf(I) + 68 I: half light, 11.3 mA,
        // at 3.83 V (1.28 V a cell, 0.53 of the charge). The sum of C df /
        // (I + what the cells lose by themselves, 2 % a year), taken in
        // 200000 steps, gives 70.31 h. At 3 V, empty, the LED still takes
        // 2.59 mA, above 5 %: the battery ends first, at 210.81 h.
        {"white LED on three AA", on(supply(SupplyKind::Battery, "4.5", "2500"), {leds(LedColour::Bianco, "1")}), 70.315,
         210.81, 17, "Metà luce dopo circa 70 ore, batteria scarica dopo circa 210 ore: 17 sere da 4 ore."},
        // Two white LEDs a string on five alkaline cells, 8 V fresh: their
        // 6,4 V is more than the 5 V the cells end at, so the light goes out
        // (under 5 % of the start) long before the cells are empty.
        {"two white LEDs a string on five AA: out before empty",
         on(supply(SupplyKind::Battery, "7.5", "2000"), {Group{"", LedColour::Bianco, "", "20", "2", "2"}}), 29.178,
         225.489, 7, "Metà luce dopo circa 29 ore, spenta dopo circa 230 ore: 7 sere da 4 ore."},
        // One red LED at 2 mA on four NiMH cells, 1.8 Ah usable: 2.8 V / 2 mA =
        // 1400 -> 1500 Ohm, 2.39 mA fresh at 5.6 V, 1.35 mA empty at 4 V, above
        // half. Over a month and more the cells' own 20 % a month counts: the
        // same sum with it gives 862.4 h, without it 961.0 h.
        {"red LED at 2 mA on NiMH, a month and more", on(supply(SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH),
                                                         {leds(LedColour::Rosso, "1", "2")}),
         862.43, 862.43, 215, "Luce sopra la metà per circa 860 ore, fino a batteria scarica: 215 sere da 4 ore."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(row.plan, ",");
        const EveningResult& e = r.evening;
        ASSERT_TRUE(e.present);
        ASSERT_TRUE(e.halfLightHours && e.outHours && e.evenings);
        // The run takes the current as straight over each of its steps.
        EXPECT_NEAR(*e.halfLightHours, row.half, 0.01);
        EXPECT_NEAR(*e.outHours, row.out, 0.01);
        EXPECT_EQ(*e.evenings, row.evenings);
        EXPECT_EQ(e.text, row.text);
        EXPECT_EQ(r.verdict.text, row.text);
        EXPECT_EQ(r.verdict.hours, e.halfLightHours);
        EXPECT_NE(e.note.find("Stima"), std::string::npos);
        // Cells lose charge by themselves, and the note says how fast.
        EXPECT_EQ(e.note.find(" da sol") != std::string::npos, row.plan.supply.kind == SupplyKind::Battery) << e.note;
        ASSERT_LE(e.points.size(), eveningPoints);
        EXPECT_EQ(e.points.front().hours, 0);
        EXPECT_EQ(e.points.front().light, 1);
        EXPECT_NEAR(e.points.back().hours, row.out, 0.01);
    }
}

// A step-down module takes from the battery in proportion to what it gives:
// the worked scene's 5 V groups split over two like lines draw, phase by
// phase and along the whole evening, what they draw on one.
TEST(PlanSupply, TwoLikeLinesGiveTheEveningOfOne)
{
    const Plan one = workedScene(SupplyKind::Battery, "7000");
    Plan two = one;
    two.rails.push_back(one.rails[0]);
    two.groups[5].rail = 1;
    const PlanResult a = computePlan(one, ",");
    const PlanResult b = computePlan(two, ",");
    ASSERT_EQ(b.rails.size(), 2u);
    EXPECT_NEAR(b.rails[0].outputCurrent + b.rails[1].outputCurrent, a.rails[0].outputCurrent, 1e-12);
    EXPECT_NEAR(b.totals.current, a.totals.current, 1e-12);
    ASSERT_EQ(b.cycle.phases.size(), a.cycle.phases.size());
    for (std::size_t p = 0; p < a.cycle.phases.size(); ++p)
        EXPECT_NEAR(b.cycle.phases[p].current, a.cycle.phases[p].current, 1e-12) << a.cycle.phases[p].name;
    ASSERT_TRUE(a.evening.present && b.evening.present);
    ASSERT_TRUE(a.evening.halfLightHours && b.evening.halfLightHours);
    EXPECT_NEAR(*b.evening.halfLightHours, *a.evening.halfLightHours, 1e-6);
    ASSERT_EQ(b.evening.points.size(), a.evening.points.size());
    for (std::size_t i = 0; i < a.evening.points.size(); ++i)
        EXPECT_NEAR(b.evening.points[i].amps, a.evening.points[i].amps, 1e-9) << a.evening.points[i].volts << " V";
}

// Absurd figures give an evening with no infinity or NaN, within its points.
TEST(PlanSupply, TheEveningStaysFinite)
{
    struct Row {
        const char* name;
        Plan plan;
        bool present;
    };
    Plan lead = workedScene(SupplyKind::Battery, "7000");
    lead.supply.chemistry = Chemistry::Lead;
    Plan nimh = exampleScene("4.8");
    nimh.supply = supply(SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH);
    const Row rows[] = {
        {"no capacity", on(supply(SupplyKind::Battery, "4.5", "0"), {leds(LedColour::Bianco, "1")}), false},
        {"the largest capacity", on(supply(SupplyKind::Battery, "4.5", "1e9"), {leds(LedColour::Bianco, "1")}), true},
        {"the largest power bank", on(supply(SupplyKind::PowerBank, "5", "1e9"), {leds(LedColour::Rosso, "1")}), true},
        {"a load of almost nothing",
         on(supply(SupplyKind::Battery, "4.5", "2500"), {part("", GroupKind::FixedLoad, "4.5", "1e-300")}), true},
        {"a tiny capacity", on(supply(SupplyKind::Battery, "12", "1e-300", Chemistry::Lead), exampleScene("12").groups),
         true},
        {"phases, parts and a rail on lead", lead, true},
        {"the example on NiMH", nimh, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanResult r = computePlan(row.plan, ",");
        const EveningResult& e = r.evening;
        EXPECT_EQ(e.present, row.present);
        EXPECT_FALSE(r.verdict.text.empty());
        EXPECT_LE(e.points.size(), eveningPoints);
        double before = 0;
        for (const EveningPoint& p : e.points) {
            EXPECT_TRUE(std::isfinite(p.hours) && std::isfinite(p.volts) && std::isfinite(p.amps) &&
                        std::isfinite(p.light));
            EXPECT_GE(p.hours, before);
            before = p.hours;
        }
        for (const auto& x : {e.halfLightHours, e.outHours, e.evenings, r.verdict.hours})
            if (x) {
                EXPECT_TRUE(std::isfinite(*x));
            }
    }
}

TEST(PlanSupply, ChemistriesAndBatteryPresets)
{
    for (const ChemistryInfo& c : chemistries()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(&chemistryInfo(c.chemistry), &c);
        ASSERT_GE(c.curve.size(), 2u);
        EXPECT_EQ(c.curve.front().used, 0);
        EXPECT_EQ(c.curve.back().used, 1);
        for (std::size_t i = 1; i < c.curve.size(); ++i) {
            // The evening walks the curve piece by piece, voltage falling.
            EXPECT_GT(c.curve[i].used, c.curve[i - 1].used);
            EXPECT_LT(c.curve[i].volts, c.curve[i - 1].volts);
        }
        EXPECT_GT(c.usableShare, 0);
        EXPECT_LE(c.usableShare, 1);
        EXPECT_FALSE(c.source.empty());
    }
    for (const SupplyPreset& p : supplyPresets()) {
        if (p.kind != SupplyKind::Battery)
            continue;
        SCOPED_TRACE(p.name);
        // Each battery preset says its chemistry, and an earlier file's
        // battery of the same voltage is read as the same.
        EXPECT_EQ(p.chemistry, p.chemistry == Chemistry::NiMH ? Chemistry::NiMH : likelyChemistry(p.voltage));
    }
}

}  // namespace

namespace {

// An electronic transformer for halogen lamps starts only above its minimum
// load: LEDs alone are far below it.
TEST(PlanSupply, TheElectronicTransformersMinimumLoad)
{
    struct Row {
        const char* name;
        std::vector<Group> groups;
        const char* minimumW;  // as typed
        const char* warning;   // its start; "" for none
    };
    // 12 V~ through a fast bridge: 15.57 V. Five white LEDs at 20 mA draw
    // about 40 mA, 0.6 W.
    const Group stars = leds(LedColour::Bianco, "5");
    // A 15 V load of 1.5 A: 23.4 W at 15.57 V, above 20 W.
    const Group lamp = part("Lampada", GroupKind::FixedLoad, "15", "1500");
    const Row rows[] = {
        {"LEDs alone", {stars}, "", "La scena assorbe "},
        {"with a load above 20 W", {stars, lamp}, "", ""},
        {"a label that says 0,5 W", {stars}, "0,5 W", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Supply electronic = supply(SupplyKind::ElectronicTransformer, "12");
        electronic.minimumLoadW = row.minimumW;
        const PlanResult r = computePlan(on(electronic, row.groups), ",");
        ASSERT_TRUE(r.supplyReason.empty()) << r.supplyReason;
        for (const GroupResult& g : r.groups)
            ASSERT_TRUE(g.possible()) << g.reason;
        EXPECT_NEAR(r.range.nominal, 12 * std::sqrt(2.0) - 1.4, 1e-9);
        EXPECT_EQ(r.range.high, r.range.nominal) << "it does not rise with little load";
        EXPECT_NE(r.range.why.find("non parte"), std::string::npos) << r.range.why;
        EXPECT_EQ(r.verdict.warning.rfind(row.warning, 0), 0u) << r.verdict.warning;
        EXPECT_EQ(r.verdict.warning.empty(), !*row.warning);
        if (*row.warning) {
            EXPECT_NE(r.verdict.warning.find("meno dei 20 W di carico minimo"), std::string::npos) << r.verdict.warning;
            EXPECT_NE(r.verdict.warning.find("i LED da soli non lo fanno partire"), std::string::npos);
            EXPECT_EQ(r.verdict.text.rfind("Se parte: ", 0), 0u) << r.verdict.text;
        }
        if (*row.warning) {
            EXPECT_FALSE(r.verdict.ok);
        }
    }
    // Without its bridge it feeds no LED either.
    Supply bare = supply(SupplyKind::ElectronicTransformer, "12");
    bare.bridge = false;
    EXPECT_NE(computePlan(on(bare, {stars}), ",").supplyReason.find("Senza ponte raddrizzatore"), std::string::npos);
}

}  // namespace
