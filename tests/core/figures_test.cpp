#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/calculator/notice.h"
#include "core/calculator/series.h"
#include "core/shared/figures.h"

namespace {

// Every figure written for a person: three significant digits, the
// separator passed in, a smaller unit where the digits would need an
// exponent, words where they would run past a million.
TEST(Figures, ThreeDigitsAndTheUnitThatNeedsNoExponent)
{
    struct Case {
        const char* name;
        std::string written;
        const char* expected;
    };
    const double fresh = 12 * std::sqrt(2.0) - 1.4;  // a 12 V~ transformer's, worked out
    const Case cases[] = {
        {"a worked-out voltage", figures::volts(fresh, ","), "15,6 V"},
        {"a typed voltage", figures::volts(4.5, ","), "4,5 V"},
        {"a small drop", figures::volts(8.02e-5, ","), "0,0802 mV"},
        {"a drop of a few hundredths", figures::volts(0.0123, ","), "0,0123 V"},
        {"zero volts", figures::volts(0, ","), "0 V"},
        {"the point separator", figures::volts(3.14159, "."), "3.14 V"},
        {"a current below 1 A", figures::amperes(0.0207, ","), "20,7 mA"},
        {"a current that rounds to 1 A", figures::amperes(0.9996, ","), "1 A"},
        {"a current from 1 A", figures::amperes(1.254, ","), "1,25 A"},
        {"a tiny current", figures::amperes(8.024e-6, ","), "8,02 µA"},
        {"zero amperes", figures::amperes(0, ","), "0 mA"},
        {"milliamperes typed", figures::milliamperes(500, ","), "500 mA"},
        {"a resistor", figures::ohms(4700, ","), "4,7 kOhm"},
        {"a large resistor", figures::ohms(1e6, ","), "1 MOhm"},
        {"a wire's resistance", figures::ohms(0.2468, ","), "0,247 Ohm"},
        {"a very short wire", figures::ohms(0.00123, ","), "1,23 mOhm"},
        {"a resistor's power", figures::watts(0.05157, ","), "0,0516 W"},
        {"a faint power", figures::watts(0.0085, ","), "8,5 mW"},
        {"a small share", figures::percentage(0.000514, ","), "0,000514 %"},
        {"hours", figures::hours(8.888, ","), "8,89"},
        {"a whole number keeps its zeros", figures::number(123456, ","), "123000"},
        {"a negative value", figures::number(-0.5, ","), "-0,5"},
        {"a billion, a label's limit", figures::measured(1e9, "mA", ","), "1 miliardo di mA"},
        {"millions", figures::volts(1.5e6, ","), "1,5 milioni di V"},
        {"just under a million rounds to one", figures::number(999999, ","), "1 milione"},
        {"past any scene", figures::volts(-1e308, ","), "meno di -1000 miliardi di V"},
        {"past any scene, upwards", figures::ohms(1e300, ","), "più di 1000 miliardi di MOhm"},
        {"too small to show", figures::volts(4.9e-324, ","), "meno di 0,0001 mV"},
        {"just below zero", figures::volts(-4.9e-324, ","), "appena sotto 0 mV"},
        {"an infinity", figures::volts(std::numeric_limits<double>::infinity(), ","), "infinito V"},
        {"two digits asked", figures::number(8.888, 2, ","), "8,9"},
        {"six digits asked, six decimals at most", figures::number(1.23456789e-3, 6, ","), "0,001235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
    }
}

// The calculator's reading notices speak of what was typed, however far
// from a scene: never with an exponent or a fifteen-digit figure.
TEST(Figures, ReadingNoticesShowNoExponent)
{
    struct Case {
        const char* name;
        SeriesInput input;
        const char* notice;
    };
    const Case cases[] = {
        {"a supply too small to show", {"4.9e-324", "3.2", "0.02", "1"},
         "Con meno di 0,0001 mV non si accende 1 LED da 3,2 V: servono più di 3,2 V, meglio almeno 4 V."},
        {"a supply far below zero", {"-1e308", "3.2", "0.02", "1"},
         "Tensione di alimentazione: meno di -1000 miliardi di V è un valore negativo; si scrive senza il "
         "segno meno. Con meno di -1000 miliardi di V non si accende 1 LED da 3,2 V: servono più di 3,2 V, "
         "meglio almeno 4 V."},
        {"a worked-out supply with many digits", {"3.14159265358979", "3.2", "0.02", "1"},
         "Con 3,14 V non si accende 1 LED da 3,2 V: servono più di 3,2 V, meglio almeno 4 V."},
        {"thousandths that would need an exponent", {"12", "3.2", "1e-9mA", "1"},
         "Corrente LED: «1e-9mA» è stato letto come meno di 0,0001 A."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seriesNotice(c.input, true, ","), c.notice);
    }
}

}  // namespace
