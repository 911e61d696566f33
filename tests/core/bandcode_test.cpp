#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resistors/bandcode.h"

namespace {

using B = Band;

TEST(BandColours, NamesAndPaintAreTheTableWindows)
{
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        const Band b = static_cast<Band>(d);
        EXPECT_EQ(bandInfo(b).digit, d);
        EXPECT_EQ(bandName(b), bandColourName(d + 2));
        EXPECT_EQ(bandPaint(b).red, bandColour(d + 2)->red);
    }
    EXPECT_EQ(bandName(B::Oro), "oro");
    EXPECT_EQ(bandPaint(B::Oro).green, bandColour(1)->green);
    EXPECT_EQ(bandName(B::Argento), "argento");
}

struct ReadRow {
    const char* name;
    std::vector<Band> bands;
    double ohms;
    double tolerance;
    std::optional<int> tempco;
    std::optional<ESeries> series;
    const char* valueText;
};

TEST(ReadBands, ThreeToSixBands)
{
    const ReadRow rows[] = {
        {"three bands, 20 %", {B::Marrone, B::Nero, B::Arancione}, 10000, 20, {}, ESeries::E6, "10 kOhm"},
        {"four bands", {B::Giallo, B::Viola, B::Rosso, B::Oro}, 4700, 5, {}, ESeries::E6, "4,7 kOhm"},
        {"gold multiplier", {B::Giallo, B::Viola, B::Oro, B::Oro}, 4.7, 5, {}, ESeries::E6, "4,7 Ohm"},
        {"silver multiplier and tolerance", {B::Marrone, B::Nero, B::Argento, B::Argento}, 0.1, 10, {},
         ESeries::E6, "0,1 Ohm"},
        {"five bands, E96", {B::Giallo, B::Viola, B::Verde, B::Marrone, B::Marrone}, 4750, 1, {}, ESeries::E96,
         "4,75 kOhm"},
        {"five bands, 0,1 %", {B::Marrone, B::Nero, B::Nero, B::Rosso, B::Viola}, 10000, 0.1, {}, ESeries::E6,
         "10 kOhm"},
        {"six bands", {B::Marrone, B::Nero, B::Nero, B::Marrone, B::Marrone, B::Marrone}, 1000, 1, 100,
         ESeries::E6, "1 kOhm"},
        {"six bands, black tempco", {B::Rosso, B::Rosso, B::Nero, B::Nero, B::Rosso, B::Nero}, 220, 2, 250,
         ESeries::E6, "220 Ohm"},
        {"no standard value", {B::Giallo, B::Grigio, B::Rosso, B::Oro}, 4800, 5, {}, std::nullopt, "4,8 kOhm"},
        {"past what is sold", {B::Marrone, B::Nero, B::Bianco, B::Oro}, 10e9, 5, {}, std::nullopt, "10000 MOhm"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        const BandParse p = readBands(row.bands, ",");
        ASSERT_TRUE(p.reading) << p.why;
        EXPECT_DOUBLE_EQ(p.reading->ohms, row.ohms);
        EXPECT_EQ(p.reading->tolerance, row.tolerance);
        EXPECT_EQ(p.reading->tempco, row.tempco);
        EXPECT_EQ(p.reading->series, row.series);
        EXPECT_EQ(p.reading->valueText, row.valueText);
    }
}

TEST(ReadBands, BandsThatCannotStandThere)
{
    struct Row {
        const char* name;
        std::vector<Band> bands;
        const char* why;
    };
    const Row rows[] = {
        {"two bands", {B::Marrone, B::Nero}, "Una resistenza ha da 3 a 6 bande."},
        {"gold first", {B::Oro, B::Rosso, B::Viola, B::Giallo}, "La prima banda non può essere oro: è una cifra."},
        {"black first", {B::Nero, B::Marrone, B::Rosso, B::Oro},
         "La prima banda non può essere nera: nessun valore comincia con lo zero."},
        {"silver as a digit", {B::Marrone, B::Nero, B::Argento, B::Rosso, B::Marrone},
         "La terza banda non può essere argento: è una cifra."},
        {"black as a tolerance", {B::Marrone, B::Nero, B::Rosso, B::Nero},
         "La quarta banda non può essere nero: è la tolleranza."},
        {"white as a tempco", {B::Marrone, B::Nero, B::Nero, B::Rosso, B::Marrone, B::Bianco},
         "La sesta banda non può essere bianco: è il coefficiente di temperatura."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BandParse p = readBands(row.bands, ",");
        EXPECT_FALSE(p.reading);
        EXPECT_EQ(p.why, row.why);
    }
}

// Classic confusions: which end comes first, and a colour misread.
TEST(ReadBoth, WhichEndIsTheStandardValue)
{
    struct Row {
        const char* name;
        std::vector<Band> bands;
        std::optional<double> forward;
        std::optional<double> backward;
        const char* verdict;
    };
    const Row rows[] = {
        {"gold at the right end", {B::Giallo, B::Viola, B::Rosso, B::Oro}, 4700, std::nullopt,
         "Si legge solo in questo verso: 4,7 kOhm (serie E6)."},
        {"five bands both ways standard", {B::Marrone, B::Nero, B::Nero, B::Rosso, B::Marrone}, 10000, 120,
         "Nei due versi è un valore standard: 10 kOhm (serie E6) o, dall'altro capo, 120 Ohm (serie E12). "
         "La banda della tolleranza è di solito più staccata dalle altre."},
        {"typed from the wrong end", {B::Marrone, B::Marrone, B::Nero, B::Viola, B::Giallo}, 1.1e9, 4700,
         "Va letta dall'altro capo: 4,7 kOhm (serie E6); in questo verso 1100 MOhm non è un valore standard."},
        {"the other way past what is sold", {B::Giallo, B::Viola, B::Nero, B::Rosso, B::Marrone}, 47000, 1.2e9,
         "È 47 kOhm (serie E6): dall'altro capo sarebbe 1200 MOhm, che non è un valore standard."},
        {"the same both ways", {B::Rosso, B::Nero, B::Rosso}, 2000, 2000,
         "Nei due versi si legge lo stesso valore: 2 kOhm (serie E24)."},
        {"neither way", {B::Giallo, B::Grigio, B::Rosso, B::Marrone}, 4800, 1.2e9,
         "In nessuno dei due versi è un valore standard (E6–E96): controllare i colori."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TwoWays t = readBoth(row.bands, ",");
        EXPECT_EQ(t.forward.reading ? std::optional(t.forward.reading->ohms) : std::nullopt, row.forward);
        EXPECT_EQ(t.backward.reading ? std::optional(t.backward.reading->ohms) : std::nullopt, row.backward);
        EXPECT_EQ(t.verdict, row.verdict);
    }
}

TEST(ReadBoth, ConfusedColoursOfferedAsForse)
{
    // A 100k whose yellow may be the orange of a 10k, and the other way.
    const TwoWays hundredK = readBoth(std::vector{B::Marrone, B::Nero, B::Giallo, B::Oro}, ",");
    std::vector<std::string> texts;
    for (const Maybe& m : hundredK.maybes)
        texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "forse 200 kOhm (prima banda rossa invece che marrone)",
                         "forse 300 kOhm (prima banda arancione invece che marrone)",
                         "forse 10 kOhm (terza banda arancione invece che giallo)",
                         "forse 1 Ohm (terza banda oro invece che giallo)",
                     }));
    // The gold tolerance read as yellow changes no value, and grey read as
    // white gives 920 Ohm, no series value: neither is offered.
    const TwoWays grey = readBoth(std::vector{B::Grigio, B::Rosso, B::Marrone, B::Oro}, ",");
    std::vector<double> values;
    for (const Maybe& m : grey.maybes)
        values.push_back(m.reading.ohms);
    EXPECT_EQ(values, (std::vector<double>{8200, 82000}));
    EXPECT_EQ(grey.maybes.front().position, 3);
    EXPECT_EQ(grey.maybes.front().instead, B::Rosso);
    EXPECT_EQ(grey.maybes.front().was, B::Marrone);

    // Typed from the gold end: the confusions are those of the other end's reading.
    const TwoWays gold = readBoth(std::vector{B::Oro, B::Rosso, B::Viola, B::Giallo}, ",");
    ASSERT_FALSE(gold.maybes.empty());
    EXPECT_TRUE(gold.maybes.front().fromOtherEnd);
    EXPECT_EQ(gold.maybes.front().text, "forse 470 Ohm (dall'altro capo, terza banda marrone invece che rosso)");
}

TEST(BandCodes, EveryE24AndE96ValueRoundTrips)
{
    for (double v : seriesValues(ESeries::E24, 0.1, 10e6)) {
        SCOPED_TRACE(v);
        const auto four = fourBandCode(v);
        ASSERT_TRUE(four);
        const auto p = readBands(*four, ",");
        ASSERT_TRUE(p.reading);
        EXPECT_DOUBLE_EQ(p.reading->ohms, v);
        EXPECT_EQ(p.reading->tolerance, 5);
    }
    for (double v : seriesValues(ESeries::E96, 1, 10e6)) {
        SCOPED_TRACE(v);
        const auto five = fiveBandCode(v);
        ASSERT_TRUE(five);
        const auto p = readBands(*five, ",");
        ASSERT_TRUE(p.reading);
        EXPECT_DOUBLE_EQ(p.reading->ohms, v);
        EXPECT_EQ(p.reading->tolerance, 1);
    }
}

TEST(BandCodes, Table)
{
    struct Row {
        const char* name;
        double ohms;
        const char* four;  // "" when there is none
        const char* five;
    };
    const Row rows[] = {
        {"4,7 kOhm", 4700, "giallo, viola, rosso, oro", "giallo, viola, nero, marrone, marrone"},
        {"1 Ohm", 1, "marrone, nero, oro, oro", "marrone, nero, nero, argento, marrone"},
        {"0,47 Ohm", 0.47, "giallo, viola, argento, oro", ""},
        {"1 MOhm", 1e6, "marrone, nero, verde, oro", "marrone, nero, nero, giallo, marrone"},
        {"4,75 kOhm needs three digits", 4750, "", "giallo, viola, verde, marrone, marrone"},
        {"four digits fit neither", 4751, "", ""},
        {"past white", 1e12, "", ""},
        {"zero", 0, "", ""},
    };
    const auto text = [](const std::optional<std::vector<Band>>& b) { return b ? bandsText(*b) : std::string(); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(text(fourBandCode(row.ohms)), row.four);
        EXPECT_EQ(text(fiveBandCode(row.ohms)), row.five);
    }
}

}  // namespace
