#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/planner/ledcurve.h"
#include "core/planner/plan.h"

namespace {

// The typical curves of ledcurve.cpp (estimates: see there), volts at 1, 5,
// 10 and 20 mA; each shape, moved through its 20 mA figure, must give every
// one within 5 %.
TEST(LedCurve, EachColourFollowsItsTypicalPoints)
{
    struct Row {
        const char* name;
        LedColour colour;
        double volts[4];
    };
    const double ma[4] = {1, 5, 10, 20};
    const Row rows[] = {
        {"red AlGaInP, estimate", LedColour::Rosso, {1.76, 1.87, 1.93, 2.00}},
        {"orange AlGaInP, estimate", LedColour::Arancione, {1.76, 1.87, 1.93, 2.00}},
        {"yellow AlGaInP, estimate", LedColour::Giallo, {1.85, 1.96, 2.03, 2.10}},
        {"green InGaN, estimate", LedColour::Verde, {2.55, 2.84, 3.00, 3.20}},
        {"blue InGaN, estimate", LedColour::Blu, {2.65, 2.89, 3.03, 3.20}},
        {"white, blue chip and phosphor, estimate", LedColour::Bianco, {2.70, 2.90, 3.02, 3.20}},
        {"warm white, the same chip, estimate", LedColour::BiancoCaldo, {2.70, 2.90, 3.02, 3.20}},
        {"near UV InGaN, estimate", LedColour::UV, {2.95, 3.12, 3.24, 3.40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ForwardCurve curve = anchoredCurve(row.colour, row.volts[3], 0.020);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(ma[i]);
            EXPECT_NEAR(curve.at(ma[i] / 1000), row.volts[i], row.volts[i] * 0.05);
        }
        // And a 1 mA LED sits well below its 20 mA figure, as a meter shows.
        EXPECT_LT(curve.at(0.001), row.volts[3] - 0.2);
    }
    // Every colour has its row, in order; altro has no curve.
    ASSERT_EQ(ledCurveShapes().size(), ledColours().size());
    for (const LedColourInfo& c : ledColours())
        EXPECT_EQ(ledCurveOf(c.colour).colour, c.colour);
    EXPECT_EQ(ledCurveOf(LedColour::Altro).slope, 0);
}

// The public bench readings cited in ledcurve.cpp (3 and 5 mm LEDs through
// 998 Ohm on 5,22 V): each colour's shape, through its typical 20 mA
// figure, within 5 % of the voltage read at the current read. The 2 V
// green is the older chip and follows the yellow's shape; with InGaN's it
// would be 15 % low.
TEST(LedCurve, AMetersReadingsAtAFewMilliamps)
{
    struct Row {
        const char* name;
        LedColour colour;
        double typical;  // volts at 20 mA
        double ma, volts;
    };
    const Row rows[] = {
        {"red", LedColour::Rosso, 2.0, 3.30, 1.90},
        {"yellow", LedColour::Giallo, 2.1, 3.28, 1.92},
        {"a green of the 2 V kind", LedColour::Verde, 2.1, 3.26, 1.94},
        {"blue", LedColour::Blu, 3.2, 2.51, 2.68},
        {"white, 5 mm", LedColour::Bianco, 3.2, 2.49, 2.70},
        {"white, 3 mm", LedColour::Bianco, 3.2, 2.49, 2.72},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ForwardCurve curve = anchoredCurve(row.colour, row.typical, 0.020);
        EXPECT_NEAR(curve.at(row.ma / 1000), row.volts, row.volts * 0.05);
    }
    // The shape changes with the typed voltage only for green.
    EXPECT_EQ(anchoredCurve(LedColour::Verde, 2.1, 0.02).slope, ledCurveOf(LedColour::Giallo).slope);
    EXPECT_EQ(anchoredCurve(LedColour::Verde, 3.0, 0.02).slope, ledCurveOf(LedColour::Verde).slope);
    EXPECT_EQ(anchoredCurve(LedColour::Blu, 2.1, 0.02).slope, ledCurveOf(LedColour::Blu).slope);
}

// A curve moved through a typed point passes through it, whatever the
// current it was typed at.
TEST(LedCurve, AnchoredAtTheTypedPoint)
{
    for (const double amps : {0.002, 0.015, 0.020, 0.030}) {
        SCOPED_TRACE(amps);
        const ForwardCurve c = anchoredCurve(LedColour::Bianco, 3.05, amps);
        EXPECT_DOUBLE_EQ(c.at(amps), 3.05);
        EXPECT_NEAR(stringAmps(c, 1, 100, 3.05 + 100 * amps), amps, amps * 1e-12);
        EXPECT_NEAR(stringAmps(c, 3, 100, 3 * 3.05 + 100 * amps), amps, amps * 1e-12);
    }
}

TEST(LedCurve, AStringWithItsResistorAtAnyVoltage)
{
    struct Row {
        const char* name;
        ForwardCurve curve;
        int leds;
        double ohms, supply;
        double amps;  // 0 where only the equation is checked
    };
    const ForwardCurve white = anchoredCurve(LedColour::Bianco, 3.2, 0.020);
    const ForwardCurve flat = anchoredCurve(LedColour::Altro, 3.2, 0.020);
    const Row rows[] = {
        // Three spent AA cells: the LED drops to 2.82 V and takes 2.6 mA;
        // at a fixed 3.2 V it would be dark.
        {"white, 68 Ohm, 3 V", anchoredCurve(LedColour::Bianco, 3.2, 1.3 / 68), 1, 68, 3.0, 0.0025947},
        {"white, 68 Ohm, 3.3 V", white, 1, 68, 3.3, 0},
        {"two white, 270 Ohm, 14 V", white, 2, 270, 14.04, 0},
        {"white far below its knee", white, 1, 1000, 1.5, 0},
        {"a thousand volts", white, 1, 10, 1000, 0},
        {"the largest resistor", white, 1, 82e6, 12, 0},
        // No curve: the straight line, and nothing below the LEDs' voltage.
        {"altro, above", flat, 2, 100, 8.4, 0.020},
        {"altro, below", flat, 2, 100, 6.0, 0},
        {"no supply", white, 1, 68, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double i = stringAmps(row.curve, row.leds, row.ohms, row.supply);
        ASSERT_TRUE(std::isfinite(i) && i >= 0) << i;
        if (row.amps > 0 || row.curve.slope == 0 || row.supply <= 0) {
            EXPECT_NEAR(i, row.amps, 1e-7);
        }
        if (row.curve.slope > 0 && row.supply > 0) {
            ASSERT_GT(i, 0);
            EXPECT_NEAR(row.leds * row.curve.at(i) + i * row.ohms, row.supply, row.supply * 1e-12);
        }
        // More voltage, more current.
        EXPECT_GE(stringAmps(row.curve, row.leds, row.ohms, row.supply * 1.01 + 0.01), i);
    }
}

// Down a battery's evening each solve starts from the one before: the
// answers are the fresh ones, steps large and small, and a voltage that
// rises again starts afresh.
TEST(LedCurve, AStringDownAFallingVoltageAnswersAsAfresh)
{
    struct Row {
        const char* name;
        int leds;
        double ohms;
        std::vector<double> volts;
    };
    const ForwardCurve white = anchoredCurve(LedColour::Bianco, 3.2, 0.020);
    const Row rows[] = {
        {"one LED, small steps", 1, 68, {4.6, 4.59, 4.58, 4.58, 4.579999999999, 4.5}},
        {"three LEDs past their knee", 3, 150, {13.8, 12, 9.9, 9.6, 8.1, 6}},
        {"a large step and back up", 2, 270, {14, 7, 7.5, 6.9}},
        {"down to nothing", 1, 1000, {5, 1.5, 0, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StringSolver solver(white, row.leds, row.ohms);
        for (const double v : row.volts) {
            SCOPED_TRACE(v);
            const double fresh = stringAmps(white, row.leds, row.ohms, v);
            EXPECT_NEAR(solver.amps(v), fresh, fresh * 1e-14);
        }
    }
}

}  // namespace
