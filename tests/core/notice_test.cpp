#include <gtest/gtest.h>

#include <string>

#include "core/shared/module1.h"
#include "core/calculator/notice.h"
#include "core/calculator/series.h"

namespace {

TEST(TextAfterNumber, IsWhatReadNumberLeaves)
{
    struct Case {
        const char* text;
        const char* rest;
    };
    const Case cases[] = {
        {"20mA", "mA"},      {"3,2", ",2"},       {"12 V", "V"},    {" 1.2k", "k"},  {"1 2", ""},
        {"1e3", ""},         {"2 e", "e"},        {"2e-", "e-"},    {"-2 volt", "volt"},
        {"abc", "abc"},      {"", ""},            {"  ", ""},       {".5.5", ".5"},  {"1 E 2 x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textAfterNumber(c.text), c.rest);
    }
}

TEST(LowHeadroom, EightyPercentOfTheSupplyIsTheEdge)
{
    EXPECT_FALSE(lowHeadroom(12, 3 * 3.2)) << "three 3.2 V LEDs on 12 V take just 80 %";
    EXPECT_TRUE(lowHeadroom(12, 9.7));
    EXPECT_TRUE(lowHeadroom(5, 4.5));
    EXPECT_FALSE(lowHeadroom(12, 3.2));
}

class SeriesNoticeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
};

// Each row also checks that the result boxes get exactly what the rules
// give: the notice speaks about a reading, it never changes one.
TEST_F(SeriesNoticeTest, NamesEachMisreadingMostSeriousFirst)
{
    struct Case {
        const char* name;
        SeriesInput input;
        const char* exactText;  // nullptr: no result
        const char* standardText;
        const char* ratingText;
        const char* notice;
    };
    const Case cases[] = {
        {"the defaults", {"12", "3.2", "0.320", "1"}, "27,5", "27 Ohm", "7 W", ""},
        {"units of the box's own", {"12 V", "3.2 volt", "0.020A", "1"}, "440", "470 Ohm", "1/2 W", ""},
        {"three white LEDs on 12 V, just enough headroom", {"12", "3.2", "0.020", "3"}, "119,99", "120 Ohm",
         "1/4 W", ""},
        {"milliampere typed as ampere", {"12", "3.2", "20mA", "1"}, "0,44", "0,44 Ohm", "176",
         "Corrente LED: «20mA» è stato letto come 20 A; 20 mA si scrive 0.020."},
        {"current above 1 A", {"12", "3.2", "20", "1"}, "0,44", "0,44 Ohm", "176",
         "Corrente LED: 20 A sono troppi per un LED; la corrente va in ampere: 20 mA si scrive 0.020."},
        {"millivolt", {"12", "3200 mV", "0.02", "1"}, "-159400", "-159400 Ohm", "-63,76",
         "Tensione LED: «3200 mV» è stato letto come 3200 V; 3200 mV si scrive 3.2. Con 12 V non si accende 1 LED "
         "da 3200 V: servono più di 3200 V, meglio almeno 4000 V."},
        {"too little supply", {"3", "3.2", "0.02", "1"}, "-10,01", "-10 Ohm", "-0,004",
         "Con 3 V non si accende 1 LED da 3,2 V: servono più di 3,2 V, meglio almeno 4 V."},
        {"supply just equal to the LEDs", {"9.6", "3.2", "0.02", "3"}, "-0,01", "-8,88178419700125E-14 Ohm",
         "-3,5527136788005E-17",
         "Con 9,6 V non si accendono 3 LED da 3,2 V: servono più di 9,6 V, meglio almeno 12 V."},
        {"low headroom", {"5", "2.1", "0.02", "2"}, "39,99", "39 Ohm", "1/4 W",
         "Margine scarso: i LED prendono 4,2 V dei 5 V; la luce cambierà con la tensione, per esempio quando la "
         "batteria si scarica."},
        {"comma in the LED voltage", {"12", "3,2", "0.02", "1"}, "450", "470 Ohm", "1/2 W",
         "Tensione LED: «3,2» è stato letto come 3. I decimali si scrivono con il punto, per esempio 3.2."},
        {"comma in the count", {"12", "2", "0.01", "2,9"}, "800", "820 Ohm", "1/4 W",
         "Numero di LED: «2,9» conta come 2 LED: i LED si contano interi."},
        {"comma in the count, one LED", {"12", "2", "0.01", "1,5"}, "1000", "1000 Ohm", "1/4 W",
         "Numero di LED: «1,5» conta come 1 LED: i LED si contano interi."},
        {"fraction in the count", {"12", "2", "0.01", "2.9"}, "800", "820 Ohm", "1/4 W",
         "Numero di LED: «2.9» conta come 2 LED: i LED si contano interi."},
        {"no LED at all", {"12", "3.2", "0.02", "0"}, "600", "560 Ohm", "1/2 W",
         "Numero di LED: «0» conta come 0 LED: la resistenza è calcolata senza nessun LED."},
        {"foreign letters", {"12 Vcc", "3.2", "0.02", "1"}, "440", "470 Ohm", "1/2 W",
         "Tensione di alimentazione: «12 Vcc» è stato letto come 12; il testo «Vcc» dopo il numero non conta."},
        {"a word in the count", {"12", "3.2", "0.02", "3 LED"}, "119,99", "120 Ohm", "1/4 W",
         "Numero di LED: «3 LED» è stato letto come 3; il testo «LED» dopo il numero non conta."},
        {"an empty LED voltage", {"12", "", "0.02", "1"}, "600", "560 Ohm", "1/2 W",
         "Tensione LED: la casella è vuota e vale 0."},
        {"the most serious two of four", {"3 Vcc", "3,2", "20mA", "1"}, "0", "0 Ohm", "1/4 W",
         "Corrente LED: «20mA» è stato letto come 20 A; 20 mA si scrive 0.020. Tensione LED: «3,2» è stato letto "
         "come 3. I decimali si scrivono con il punto, per esempio 3.2."},
        {"comma in the current, no result", {"12", "3.2", "0,02", "1"}, nullptr, nullptr, nullptr,
         "La corrente vale zero: i decimali si scrivono con il punto, per esempio 0.02."},
        {"zero current, no result", {"12", "3.2", "0", "1"}, nullptr, nullptr, nullptr,
         "La corrente vale zero: inserire la corrente del LED in ampere, per esempio 0.020."},
        {"overflow, no result", {"1e999", "3.2", "0.02", "1"}, nullptr, nullptr, nullptr,
         "Valori fuori scala: il risultato non è un numero finito. Controllare i valori inseriti."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = computeSeries(c.input, ",");
        ASSERT_EQ(result.has_value(), c.exactText != nullptr);
        if (result) {
            EXPECT_EQ(result->exactText, c.exactText);
            EXPECT_EQ(result->standardText, c.standardText);
            EXPECT_EQ(result->ratingText, c.ratingText);
        }
        EXPECT_EQ(seriesNotice(c.input, result.has_value(), ","), c.notice);
    }
}

TEST_F(SeriesNoticeTest, WritesReadNumbersWithTheUsersSeparatorAndTypedOnesWithAPoint)
{
    EXPECT_EQ(seriesNotice({"3", "3.2", "0.02", "1"}, true, "."),
              "Con 3 V non si accende 1 LED da 3.2 V: servono più di 3.2 V, meglio almeno 4 V.");
    EXPECT_EQ(seriesNotice({"12", "3.2", "12.5mA", "1"}, true, ","),
              "Corrente LED: «12.5mA» è stato letto come 12,5 A; 12,5 mA si scrive 0.0125.");
}

TEST_F(SeriesNoticeTest, DoesNotEchoALongPaste)
{
    const std::string paste = "1," + std::string(100000, '5');
    const std::string notice = seriesNotice({paste, "3.2", "0.02", "1"}, true, ".");
    EXPECT_FALSE(notice.empty());
    EXPECT_LT(notice.size(), 300u);
}

}  // namespace
