#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/resistors/smdcode.h"

namespace {

TEST(SmdCode, Table)
{
    struct Row {
        const char* code;
        double ohms;
        SmdKind kind;
        const char* text;
    };
    const Row rows[] = {
        {"472", 4700, SmdKind::ThreeDigits, "4,7 kOhm, codice a tre cifre, serie E6"},
        {"101", 100, SmdKind::ThreeDigits, "100 Ohm, codice a tre cifre, serie E6"},
        {"510", 51, SmdKind::ThreeDigits, "51 Ohm, codice a tre cifre, serie E24"},
        {"4702", 47000, SmdKind::FourDigits, "47 kOhm, codice a quattro cifre, serie E6"},
        {"4751", 4750, SmdKind::FourDigits, "4,75 kOhm, codice a quattro cifre, serie E96"},
        {"4R7", 4.7, SmdKind::RNotation, "4,7 Ohm, R al posto della virgola, serie E6"},
        {"0R1", 0.1, SmdKind::RNotation, "0,1 Ohm, R al posto della virgola, serie E6"},
        {"R47", 0.47, SmdKind::RNotation, "0,47 Ohm, R al posto della virgola, serie E6"},
        {"47R", 47, SmdKind::RNotation, "47 Ohm, R al posto della virgola, serie E6"},
        {"10R0", 10, SmdKind::RNotation, "10 Ohm, R al posto della virgola, serie E6"},
        {"01C", 10000, SmdKind::Eia96, "10 kOhm, codice EIA-96, serie E6"},
        {"68X", 49.9, SmdKind::Eia96, "49,9 Ohm, codice EIA-96, serie E96"},
        {"96F", 97.6e6, SmdKind::Eia96, "97,6 MOhm, codice EIA-96, serie E96"},
        {"01z", 0.1, SmdKind::Eia96, "0,1 Ohm, codice EIA-96, serie E6"},
        {" 4r7 ", 4.7, SmdKind::RNotation, "4,7 Ohm, R al posto della virgola, serie E6"},
        {"000", 0, SmdKind::ThreeDigits, "0 Ohm: un ponticello"},
        {"473", 47000, SmdKind::ThreeDigits, "47 kOhm, codice a tre cifre, serie E6"},
        {"482", 4800, SmdKind::ThreeDigits, "4,8 kOhm, codice a tre cifre, fuori dalle serie E6–E96"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const SmdParse p = readSmdCode(row.code, ",");
        ASSERT_TRUE(p.reading) << p.why;
        EXPECT_NEAR(p.reading->ohms, row.ohms, 1e-12 * row.ohms);
        EXPECT_EQ(p.reading->kind, row.kind);
        EXPECT_EQ(p.reading->text, row.text);
    }
}

TEST(SmdCode, NotCodes)
{
    struct Row {
        const char* name;
        const char* code;
        const char* why;  // "" for the general explanation
    };
    const Row rows[] = {
        {"empty", "", ""},
        {"five digits", "47021", ""},
        {"two digits", "47", ""},
        {"two Rs", "4RR", ""},
        {"letter first", "C01", ""},
        {"EIA-96 index 97", "97A", "Un codice EIA-96 va da 01 a 96."},
        {"EIA-96 index 00", "00A", "Un codice EIA-96 va da 01 a 96."},
        {"no multiplier letter", "01Q", "La lettera Q non è un moltiplicatore EIA-96 (Z, Y, X, A ... F)."},
    };
    const std::string general = readSmdCode("", ",").why;
    EXPECT_FALSE(general.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SmdParse p = readSmdCode(row.code, ",");
        EXPECT_FALSE(p.reading);
        EXPECT_EQ(p.why, *row.why ? std::string(row.why) : general);
    }
}

// All 96 codes: 01 is 100, 96 is 976, each the E96 value of its index.
TEST(SmdCode, EveryEia96Code)
{
    const int e96[96] = {
        100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
        162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
        261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
        422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
        681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
    for (int i = 1; i <= 96; ++i) {
        const std::string code = (i < 10 ? "0" : "") + std::to_string(i) + "A";
        SCOPED_TRACE(code);
        const SmdParse p = readSmdCode(code, ",");
        ASSERT_TRUE(p.reading);
        EXPECT_EQ(p.reading->ohms, e96[i - 1]);
        EXPECT_EQ(p.reading->kind, SmdKind::Eia96);
        EXPECT_TRUE(p.reading->series);
    }
}

TEST(SmdCode, EveryMultiplierLetter)
{
    struct Row {
        char letter;
        double factor;
    };
    // R is the decimal point's letter before it is EIA-96's 0,01: 01R is 1 Ohm either way.
    const Row rows[] = {{'Z', 0.001}, {'Y', 0.01}, {'R', 0.01}, {'X', 0.1}, {'S', 0.1}, {'A', 1},
                        {'B', 10},    {'H', 10},   {'C', 100},  {'D', 1e3}, {'E', 1e4}, {'F', 1e5}};
    ASSERT_EQ(eia96Letters().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].letter);
        EXPECT_EQ(eia96Letters()[i].letter, rows[i].letter);
        const SmdParse p = readSmdCode(std::string("01") + rows[i].letter, ",");
        ASSERT_TRUE(p.reading);
        EXPECT_NEAR(p.reading->ohms, 100 * rows[i].factor, 1e-12);
    }
}

}  // namespace
