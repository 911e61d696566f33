/*
 * Checks the sizing of an LED series resistor from typed texts to result texts. Rows with known
 * answers pin whole results, and further rows and a sweep then probe the edges of the ten percent
 * windows that pick a standard value. The sweep compares computeSeries with lastWindowHolding, a
 * second statement of the rule kept here for that purpose. Both work on the table in
 * Module1::values, which the fixture fills first. The power classes need no table and are tested
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/shared/module1.h"
#include "core/shared/numtext.h"
#include "core/calculator/series.h"

namespace {

class SeriesTest : public ::testing::Test {
protected:
    // Runs once, before the fixture's first test. The table has to be filled by then, because the
    // sweep over the window edges takes its cases from it.
    static void SetUpTestSuite() { Module1::startupFill(); }
};

struct Row {
    const char* name;
    SeriesInput input;
    double resistance;
    const char* exactText;
    const char* standardText;
    bool matched;
    double power;
    const char* ratingText;
};

TEST_F(SeriesTest, WorkedRows)
{
    // The first row works out as (12 - 3.2) / 0.32 = 27.5 Ohm and 27.5 x 0.32 x 0.32 = 2.816 W; 27
    // is chosen because its window runs from 24.3 to 29.7. The exact text is cut downwards, so
    // -10.000000000000009 becomes -10.01. A count of 2.9 is used as 2, giving (12 - 4) / 0.01 =
    // 800.
    const Row rows[] = {
        {"defaults", {"12", "3.2", "0.320", "1"}, 27.5, "27.5", "27 Ohm", true, 2.816, "7 W"},
        {"20 mA", {"12", "3.2", "0.020", "1"}, 440, "440", "470 Ohm", true, 0.176, "1/2 W"},
        {"three LEDs, cut not rounded", {"12", "3.2", "0.020", "3"}, 119.99999999999993, "119.99", "120 Ohm", true,
         0.048, "1/4 W"},
        {"24 V, cut not rounded", {"24", "3.2", "0.02", "3"}, 719.9999999999999, "719.99", "680 Ohm", true, 0.288,
         "1 W"},
        {"fractional count rounds down", {"12", "2", "0.01", "2.9"}, 800, "800", "820 Ohm", true, 0.08, "1/4 W"},
        {"mains, bare power", {"230", "2", "0.02", "1"}, 11400, "11400", "12000 Ohm", true, 4.5600000000000005,
         "4.56"},
        {"supply too low", {"3", "3.2", "0.02", "1"}, -10.000000000000009, "-10.01", "-10 Ohm", false,
         -0.004000000000000004, "-0.004"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = computeSeries(row.input, ".");
        ASSERT_TRUE(r);
        // Compared exactly, because 119.99999999999993 and 120 give different texts once cut to
        // hundredths. A formula that is equal on paper but rounds differently would fail here.
        EXPECT_EQ(r->resistance, row.resistance);
        EXPECT_EQ(r->exactText, row.exactText);
        EXPECT_EQ(r->standardText, row.standardText);
        EXPECT_EQ(r->matched, row.matched);
        EXPECT_DOUBLE_EQ(r->power, row.power);
        EXPECT_EQ(r->ratingText, row.ratingText);
    }
}

TEST_F(SeriesTest, TextsUseTheGivenSeparator)
{
    const auto r = computeSeries({"12", "3.2", "0.320", "1"}, ",");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->exactText, "27,5");
    EXPECT_EQ(r->standardText, "27 Ohm");
    EXPECT_EQ(r->dissipationText, "Potenza dissipata: 2,816 W");
    const auto bare = computeSeries({"230", "2", "0.02", "1"}, ",");
    EXPECT_EQ(bare->ratingText, "4,56");
    EXPECT_EQ(bare->dissipationText, "Potenza dissipata: 4,56 W");
    EXPECT_EQ(computeSeries({"12", "3.2", "0.320", "1"}, ".")->dissipationText, "Potenza dissipata: 2.816 W");
}

struct Boundary {
    const char* name;
    const char* resistance;  // arrives unchanged: supply R, no LEDs, 1 A
    const char* standardText;
    bool matched;
};

TEST_F(SeriesTest, MatchWindowBoundaries)
{
    // 1.1 lies in the window of 1, which ends at 1.1, and in that of 1.2, which starts at 1.08.
    // 1.33 lies in none: 1.2 reaches to 1.32 and 1.5 starts at 1.35. Without a match the text
    // shows the calculated resistance.
    const Boundary cases[] = {
        {"two windows: the larger wins", "1.1", "1.2 Ohm", true},
        {"where 18 and 22 meet", "19.8", "18 Ohm", true},
        {"upper bound included", "29.7", "27 Ohm", true},
        {"below the first value", "0.95", "1 Ohm", true},
        {"lower bound excluded", "0.9", "0.9 Ohm", false},
        {"gap near 1.33", "1.33", "1.33 Ohm", false},
        {"edge of 1.2 computed as v + v*0.1", "1.32", "1.32 Ohm", false},
        {"gap near 2.425", "2.425", "2.425 Ohm", false},
        {"gap in a higher decade", "13300", "13300 Ohm", false},
        {"top of the scan", "90200000", "82000000 Ohm", true},
        {"above the scan", "90200001", "90200001 Ohm", false},
        {"decade the grid does not show", "47000000", "47000000 Ohm", true},
        {"zero", "0", "0 Ohm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = computeSeries({c.resistance, "0", "1", "0"}, ".");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->standardText, c.standardText);
        EXPECT_EQ(r->matched, c.matched);
        // An unmatched result holds 0 here, although its text still shows a number.
        EXPECT_EQ(r->standardValue, c.matched ? readNumber(c.standardText) : 0) << "the value the window draws";
    }
    EXPECT_EQ(computeSeries({"220", "0", "1", "0"}, ".")->standardValue, 220.00000000000003) << "as the table holds it";
}

// The match rule as stated: every window holding R matches, the last one wins.
std::optional<double> lastWindowHolding(double R)
{
    std::optional<double> best;
    for (const double v : Module1::values)
        if (v - v * 0.1 < R && R <= v + v * 0.1)
            best = v;
    return best;
}

TEST_F(SeriesTest, EveryWindowEdgeAndTheNeighbouringDoubles)
{
    for (const double v : Module1::values) {
        // Trying the doubles just below and just above each point tells an excluded bound from an
        // included one.
        for (const double edge : {v - v * 0.1, v + v * 0.1, v}) {
            for (const double R : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e300)}) {
                // The shortest text that restores a double needs at most 24 characters, so 32
                // leave room for the terminator.
                char text[32];
                *std::to_chars(text, text + sizeof text - 1, R).ptr = '\0';  // reads back as the same double
                SCOPED_TRACE(text);
                const auto r = computeSeries({text, "0", "1", "0"}, ".");
                ASSERT_TRUE(r);
                ASSERT_EQ(r->resistance, R);
                const auto expected = lastWindowHolding(R);
                EXPECT_EQ(r->matched, expected.has_value());
                EXPECT_EQ(r->standardValue, expected.value_or(0));
                EXPECT_EQ(r->standardText, displayText(expected.value_or(R), ".") + " Ohm");
            }
        }
    }
}

TEST(PowerRating, ClassBounds)
{
    struct Case {
        double power;
        const char* text;
    };
    // Each named class is twice the bound it must stay below: under 0.125 W gives 1/4 W, and 0.125
    // W itself already moves up to 1/2 W. From 3.5 W, and for negative power, the bare number is
    // returned. -0.0 compares equal to zero, so it stays in the lowest class.
    const Case cases[] = {
        {0, "1/4 W"},
        {std::nextafter(0.125, 0.0), "1/4 W"},
        {0.125, "1/2 W"},
        {std::nextafter(0.25, 0.0), "1/2 W"},
        {0.25, "1 W"},
        {std::nextafter(0.5, 0.0), "1 W"},
        {0.5, "2 W"},
        {std::nextafter(1.0, 0.0), "2 W"},
        {1, "3 W"},
        {std::nextafter(1.5, 0.0), "3 W"},
        {1.5, "5 W"},
        {std::nextafter(2.5, 0.0), "5 W"},
        {2.5, "7 W"},
        {std::nextafter(3.5, 0.0), "7 W"},
        {3.5, "3,5"},
        {-0.004, "-0,004"},
        {-0.0, "1/4 W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(powerRating(c.power, ","), c.text);
    }
}

TEST_F(SeriesTest, NoResultWhenAnyStepIsNotFinite)
{
    struct Case {
        const char* name;
        SeriesInput input;
    };
    // 1e307 is finite, but multiplied by 100 for the hundredths it exceeds the largest double,
    // about 1.8e308. In the power row the resistance is 1e10 and the squared current 1e300, both
    // finite, while their product is not. Zero over zero gives NaN, not infinity, so both have to
    // be caught.
    const Case cases[] = {
        {"zero current", {"12", "3.2", "0", "1"}},
        {"Italian decimal comma", {"12", "3.2", "0,02", "1"}},
        {"empty current", {"12", "3.2", "", "1"}},
        {"zero over zero", {"0", "0", "0", "0"}},
        {"supply overflows", {"1e999", "3.2", "0.02", "1"}},
        {"hundredths overflow", {"1e307", "0", "1", "0"}},
        {"square of the current overflows", {"12", "3.2", "1e200", "1"}},
        {"power overflows", {"1e160", "0", "1e150", "0"}},
        {"infinite count times zero volts", {"12", "0", "0.02", "1e999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(computeSeries(c.input, "."));
    }
    // The square of 1e-200 underflows to 0, so the power is 0, and the resistance of 8.8e200 is
    // still finite.
    EXPECT_TRUE(computeSeries({"12", "3.2", "1e-200", "1"}, ".")) << "a tiny current still has a finite answer";
}

}  // namespace
