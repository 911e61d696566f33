/*
 * Checks a table of products of 12 series values and 8 decade factors, whose accessors give an
 * empty result when an index has no value. The table is static state that the fixture fills once,
 * before the tests read it. Doubles are compared exactly, because the rounding residue of a
 * multiplication is part of the expected content.
 */
#include <gtest/gtest.h>

#include "core/shared/module1.h"

namespace {

class Module1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
};

TEST_F(Module1Test, HoldsTheRawProducts)
{
    EXPECT_EQ(Module1::tabella(0, 0), 1.0);
    EXPECT_EQ(Module1::tabella(11, 7), 82000000.0);
    // The products are kept as the multiplication gives them, not as decimals.
    EXPECT_EQ(Module1::tabella(4, 2), 220.00000000000003);
    // A table rounded to decimals would hold 220.0, a different double, and fail here.
    EXPECT_NE(Module1::tabella(4, 2), 220.0);
    EXPECT_EQ(Module1::tabella(11, 2), 819.9999999999999);
    EXPECT_EQ(Module1::tabella(4, 5), 220000.00000000003);
    EXPECT_EQ(Module1::tabella(11, 5), 819999.9999999999);
    EXPECT_EQ(Module1::tabella(11, 6), 8199999.999999999);
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c)
            EXPECT_EQ(Module1::tabella(c, r), *Module1::serieE12(c) * *Module1::decadi(r)) << c << "," << r;
}

TEST_F(Module1Test, DecadeOuterBaseInnerIsStrictlyAscending)
{
    double previous = 0;
    int count = 0;
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c) {
            // Strict ascent also covers the step between decades: the last product of one must
            // stay below the first of the next.
            const double v = *Module1::tabella(c, r);
            EXPECT_GT(v, previous) << c << "," << r;
            previous = v;
            ++count;
        }
    EXPECT_EQ(count, 96);
    EXPECT_EQ(previous, 82000000.0);
}

TEST_F(Module1Test, SpareAndOutOfRangeSlotsAreEmpty)
{
    for (int r = 0; r <= Module1::decadeCount; ++r)
        EXPECT_FALSE(Module1::tabella(12, r)) << r;
    for (int c = 0; c <= Module1::baseCount; ++c)
        EXPECT_FALSE(Module1::tabella(c, 8)) << c;
    EXPECT_FALSE(Module1::serieE12(12));
    EXPECT_FALSE(Module1::decadi(8));
    EXPECT_FALSE(Module1::tabella(-1, 0));
    EXPECT_FALSE(Module1::tabella(0, 99));
}

TEST_F(Module1Test, SecondFillChangesNothing)
{
    // The values are read after both calls, so neither may alter a filled entry.
    Module1::startupFill();
    Module1::res();
    EXPECT_EQ(Module1::tabella(4, 2), 220.00000000000003);
    EXPECT_EQ(Module1::serieE12(8), 4.7);
}

}  // namespace
