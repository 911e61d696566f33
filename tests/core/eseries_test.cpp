#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/resistors/eseries.h"
#include "core/shared/module1.h"

namespace {

// The published series, as the standard tables print them.
const std::vector<int> publishedE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                       33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
const std::vector<int> publishedE48 = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                       178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                       316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                       562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
const std::vector<int> publishedE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
const std::vector<int> publishedE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const std::vector<int> publishedE6 = {10, 15, 22, 33, 47, 68};

std::vector<int> mantissas(ESeries s)
{
    const auto m = seriesMantissas(s);
    return {m.begin(), m.end()};
}

TEST(ESeriesTables, MatchThePublishedValues)
{
    EXPECT_EQ(mantissas(ESeries::E6), publishedE6);
    EXPECT_EQ(mantissas(ESeries::E12), publishedE12);
    EXPECT_EQ(mantissas(ESeries::E24), publishedE24);
    EXPECT_EQ(mantissas(ESeries::E48), publishedE48);
    EXPECT_EQ(mantissas(ESeries::E96), publishedE96);
}

TEST(ESeriesTables, E12IsTheCalculatorsTable)
{
    for (int c = 0; c < Module1::baseCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(*Module1::serieE12(c) * 10, mantissas(ESeries::E12)[static_cast<std::size_t>(c)]);
        for (int r = 0; r < Module1::decadeCount; ++r)
            EXPECT_TRUE(inSeries(*Module1::tabella(c, r), ESeries::E12)) << r;
    }
}

TEST(ESeriesMembership, SmallestSeriesOfAValue)
{
    struct Row {
        const char* name;
        double ohms;
        std::optional<ESeries> series;
    };
    const Row rows[] = {
        {"E6 in the first decade", 4.7, ESeries::E6},
        {"E6 as the product the table holds", 220.00000000000003, ESeries::E6},
        {"E12 only", 8200, ESeries::E12},
        {"E24 only", 5100, ESeries::E24},
        {"E48", 4870, ESeries::E48},
        {"E96 only", 4750, ESeries::E96},
        {"E96 below one ohm", 0.475, ESeries::E96},
        {"a thousand is 10 of every series", 1000, ESeries::E6},
        {"in none", 4800, std::nullopt},
        {"more digits than E96 writes", 4751, std::nullopt},
        {"zero", 0, std::nullopt},
        {"negative", -4700, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(smallestSeries(row.ohms), row.series);
    }
}

TEST(ESeriesValues, ARangeOfDecades)
{
    const auto e6 = seriesValues(ESeries::E6, 10, 1e6);
    ASSERT_EQ(e6.size(), 31u);
    EXPECT_EQ(e6.front(), 10);
    EXPECT_EQ(e6[1], 15);
    EXPECT_EQ(e6[14], 2200) << "written as the decimal number, not a chain of products";
    EXPECT_EQ(e6.back(), 1e6);
    EXPECT_TRUE(std::is_sorted(e6.begin(), e6.end()));
    EXPECT_EQ(seriesValues(ESeries::E96, 100, 999).size(), 96u);
    EXPECT_TRUE(seriesValues(ESeries::E12, 0, 100).empty());
}

}  // namespace
